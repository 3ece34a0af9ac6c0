/*
 * Lists layout problems under a root widget as readable lines: text that its control cannot show
 * whole, widgets reaching past their parent, plain label texts running into each other, and input
 * controls overlapping. LayoutProblems walks every visible child, skipping windows and the inner
 * parts of composite controls. TextCut picks the measure for each kind of control, and each
 * measure returns a Fit of the pixels the text needs and the pixels it has. Rooms come from the
 * widget's style rectangles and its font, so results follow the active style.
 */
#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The room a text has and what it needs, both in pixels.
struct Fit {
    // A default Fit has both sizes zero and is never cut; measures that only care about width give
    // both heights as zero.
    QSize needed, room;
    bool Cut() const { return needed.width() > room.width() || needed.height() > room.height(); }
};

// What a QLineEdit keeps free on each side of its text, inside its contents.
constexpr int LineEditMargin = 2;
// The least room between two texts drawn side by side.
constexpr int TextGap = 2;
// What a combo's text keeps free on each side of its edit field: the
// style's one pixel, or the line edit's margin when it is editable.
constexpr int ComboTextMargin = 1;

// The kinds of widget a user acts on; these are checked for overlap and mark the bounds of
// composite controls.
bool TakesInput(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

// A part of a control made of parts (a combo's edit, a list's scroll bars)
// belongs to that control and is checked with it.
bool InsideAControl(const QWidget* w, const QWidget* root) {
    // The walk stops at root, so children of an input control serving as root are still checked.
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
        if (TakesInput(p))
            return true;
    return false;
}

QString Name(const QWidget* w) {
    // Unnamed widgets are reported by class name.
    return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
}

QString Shown(const QString& text) {
    QString one = text;
    // Multi-line text is reported on one line.
    one.replace('\n', ' ');
    return one;
}

// The room a label's text has, and what the text needs.
Fit LabelFit(const QLabel* label) {
    // A label showing a picture or nothing has no text to cut.
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return {};
    QRect room = label->contentsRect();
    room.adjust(label->margin(), label->margin(), -label->margin(), -label->margin());
    // AutoText counts as rich when Qt::mightBeRichText says it may be, the same test QLabel
    // applies.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    QSize needed;
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        // A zero document margin makes the measure cover the text alone.
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(room.width());
        needed = QSize(qCeil(document.idealWidth()), qCeil(document.size().height()));
    } else {
        const QFontMetrics metrics = label->fontMetrics();
        const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // Unwrapped text gets a 100000-pixel box, so its bounding rectangle is its one-line size;
        // wrapped text gets the room's width, so mostly its height can overflow.
        needed = metrics.boundingRect(QRect(0, 0, label->wordWrap() ? room.width() : 100000, 100000), flags,
                                      label->text())
                     .size();
    }
    return {needed, room.size()};
}

QSize CaptionSize(const QWidget* w, const QString& text) {
    // TextShowMnemonic measures "&Apply" without the ampersand, as it is drawn.
    return w->fontMetrics().size(Qt::TextShowMnemonic, text);
}

Fit ButtonFit(const QAbstractButton* button) {
    if (button->text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect room;
    QSize needed = CaptionSize(button, button->text());
    // Check boxes and radio buttons are measured against the style's contents area beside the
    // indicator.
    if (qobject_cast<const QCheckBox*>(button)) {
        room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
    } else if (qobject_cast<const QRadioButton*>(button)) {
        room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    } else if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        // An icon-only tool button that has an icon draws no caption.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return {};
        // The room is the tool button's rectangle, 3 pixels in from each edge.
        room = button->rect().adjusted(3, 3, -3, -3);
    } else {
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // A push button's icon takes its width plus 4 pixels from the caption's line.
        if (!button->icon().isNull())
            needed.rwidth() += button->iconSize().width() + 4;
    }
    return {needed, room.size()};
}

QRect ComboTextRoom(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // An editable combo keeps the line edit's margin; a plain one keeps the style's single pixel.
    const int margin = combo->isEditable() ? LineEditMargin : ComboTextMargin;
    return room.adjusted(margin, 0, -margin, 0);
}

// The first item of a combo that its field cannot show whole: every item can
// become the current text.
std::pair<QString, Fit> ComboFit(const QComboBox* combo) {
    const QRect room = ComboTextRoom(combo);
    const QFontMetrics metrics = combo->fontMetrics();
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    // The current text is checked too, which covers an editable combo's typed text that is not in
    // the list.
    texts << combo->currentText();
    for (const QString& text : texts) {
        // The needed height is the font's line height, so a field too short for the font is also
        // reported.
        const Fit fit{QSize(metrics.horizontalAdvance(text), metrics.height()), room.size()};
        if (fit.Cut())
            return {text, fit};
    }
    return {};
}

Fit LineEditFit(const QLineEdit* edit) {
    // Empty fields and fields not showing their text as typed (password or no echo) are not
    // checked.
    if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
        return {};
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The frame width is given only when the edit has a frame, so the style's contents rectangle
    // matches the frame it draws.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The room is the style's contents area, less the edit's text margins and 2 pixels on each
    // side; the needed height is 0, so only width counts.
    room = room.marginsRemoved(edit->textMargins()).adjusted(LineEditMargin, 0, -LineEditMargin, 0);
    return {QSize(edit->fontMetrics().horizontalAdvance(edit->displayText()), 0), room.size()};
}

// The title may not reach past the box's right edge.
Fit GroupTitleFit(const QGroupBox* box) {
    if (box->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.lineWidth = 1;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int width = CaptionSize(box, box->title()).width();
    // The needed width is the label's x plus the title width, against the box width: a title
    // starting at 8 and 120 wide needs 128 and is cut in a 120-wide box; a negative x counts as 0.
    return {QSize(std::max(label.x(), 0) + width, 0), QSize(box->width(), 0)};
}

// The text of `w` that does not fit, with its measures.
std::pair<QString, Fit> TextCut(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return {label->text(), LabelFit(label)};
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return {button->text(), ButtonFit(button)};
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return ComboFit(combo);
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return {edit->text(), LineEditFit(edit)};
    if (auto* box = qobject_cast<const QGroupBox*>(w))
        return {box->title(), GroupTitleFit(box)};
    // Other kinds have no text to measure: an empty Fit that is never cut.
    return {};
}

// Where a plain label draws its text, in `root`'s coordinates; empty for
// a picture, rich or wrapped text.
QRect DrawnText(const QLabel* label, const QWidget* root) {
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->wordWrap() ||
        Qt::mightBeRichText(label->text()))
        return {};
    const QSize size = label->fontMetrics().size(Qt::TextExpandTabs, label->text());
    // The text's own size is placed in the contents rectangle by the label's alignment: a 30-pixel
    // text centred in a 40-pixel area starts 5 pixels in.
    const QRect drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), size, label->contentsRect());
    return drawn.translated(label->mapTo(root, QPoint(0, 0)));
}

bool Checked(const QWidget* w) {
    // Labels and group boxes are checked for cut text even though they take no input.
    return TakesInput(w) || qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w);
}

} // namespace

QStringList LayoutProblems(const QWidget* root) {
    QStringList problems;
    struct Control {
        const QWidget* widget;
        QRect place;
    };
    std::vector<Control> controls;
    std::vector<Control> texts;
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        // isVisibleTo(root) keeps widgets that would show if root were shown, so a hidden root can
        // still be checked.
        if (w->isWindow() || !w->isVisibleTo(root) || !Checked(w) || InsideAControl(w, root))
            continue;
        // Polishing first applies the style and font, so the measures match what is drawn.
        w->ensurePolished();
        const auto [text, fit] = TextCut(w);
        if (fit.Cut())
            problems << QString("%1: text cut: %2 (needs %3x%4, has %5x%6)")
                            .arg(Name(w), Shown(text))
                            .arg(fit.needed.width())
                            .arg(fit.needed.height())
                            .arg(fit.room.width())
                            .arg(fit.room.height());
        const QWidget* parent = w->parentWidget();
        // geometry is in the parent's coordinates, so it must lie within the parent's own
        // rectangle.
        if (parent != nullptr && !parent->rect().contains(w->geometry()))
            problems << QString("%1: outside %2").arg(Name(w), Name(parent));
        // Controls carrying OnPictureProperty are left out of the overlap check; each place is
        // mapped to root coordinates so controls under different parents compare.
        if (TakesInput(w) && !w->property(OnPictureProperty).toBool())
            controls.push_back({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
        if (auto* label = qobject_cast<const QLabel*>(w); label && !DrawnText(label, root).isEmpty())
            texts.push_back({w, DrawnText(label, root)});
    }
    // Texts side by side keep a gap ("31:24 23:16", not "31:2423:16").
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].place.adjusted(-TextGap, 0, TextGap, 0).intersects(texts[j].place))
                problems << QString("%1: text runs into %2").arg(Name(texts[i].widget), Name(texts[j].widget));
    // Each overlapping pair is reported once, with the widget found first named first.
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i].place.intersects(controls[j].place))
                problems << QString("%1: overlaps %2").arg(Name(controls[i].widget), Name(controls[j].widget));
    return problems;
}
