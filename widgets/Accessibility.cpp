/*
 * Installs an accessibility factory that gives check boxes, radio buttons and marked labels or
 * buttons interfaces of their own, and checks a widget tree for controls a screen reader cannot
 * tell apart. ClickableButtons is the factory: widgets marked by ReadNameWithText get NameWithText
 * whatever their class, QCheckBox and QRadioButton get ClickableButton, and everything else is
 * left to the toolkit. EnableAccessibleClicks installs the factory once. ReadNameWithText calls
 * it, marks the widget, then drops any interface already made so the next query goes through the
 * factory. ControlsNotToldApart reports controls with no name, or with the same name and role in
 * the same scope.
 */
#include "Accessibility.h"

#include "BlockPanel.h"
#include "UpDown.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <map>
#include <tuple>

namespace {

// "&Toggle Fs" reads "Toggle Fs"; "&&" is one "&".
QString WithoutMnemonic(const QString& text) {
    // The character after each '&' is kept and the '&' dropped, so "&&Save" gives "&Save". A
    // trailing '&' has nothing after it and stays.
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// A check box or radio button as the accessibility interface sees it. Its
// actions click the button, as the user's mouse would.
class ClickableButton : public QAccessibleWidget {
public:
    ClickableButton(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        // A name the program gave wins; otherwise the button's caption is used without its
        // mnemonic.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? WithoutMnemonic(Button()->text()) : name;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Always checkable. A partly checked box reports mixed instead of checked.
        state.checkable = true;
        const auto* box = qobject_cast<const QCheckBox*>(Button());
        if (box && box->checkState() == Qt::PartiallyChecked)
            state.checkStateMixed = true;
        else
            state.checked = Button()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        // A disabled button offers none of its own actions. Check boxes offer press as well as
        // toggle; radio buttons offer only toggle.
        if (widget()->isEnabled()) {
            names << toggleAction();
            if (role() == QAccessible::CheckBox)
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // Both actions click the button, so its usual signals fire. On a disabled button they do
        // nothing and do not reach the base class either.
        if (action == toggleAction() || action == pressAction()) {
            if (widget()->isEnabled())
                Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

};

constexpr const char* NameWithTextProperty = "accessibleNameWithText";

// A label or push button read as its given name followed by what it shows.
class NameWithText : public QAccessibleWidget {
public:
    NameWithText(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {
        // Only the button role gets the clicked signal as a controlling signal.
        if (role == QAccessible::Button)
            addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name && kind != QAccessible::Value)
            return QAccessibleWidget::text(kind);
        const QString shown = Shown();
        if (kind == QAccessible::Value)
            return shown;
        const QString name = widget()->accessibleName();
        // With name "Gain" and shown "3 dB" the result is "Gain: 3 dB". With one of the two empty,
        // the other is returned alone.
        return shown.isEmpty() ? name : name.isEmpty() ? shown : name + ": " + shown;
    }

    QStringList actionNames() const override {
        if (role() == QAccessible::Button && widget()->isEnabled())
            return QStringList(pressAction()) + QAccessibleWidget::actionNames();
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && role() == QAccessible::Button) {
            if (widget()->isEnabled())
                static_cast<QAbstractButton*>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QString Shown() const {
        if (auto* label = qobject_cast<const QLabel*>(widget())) {
            const QString text = label->text();
            // Rich text is turned into plain text, so tags are not read aloud.
            return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        }
        if (auto* button = qobject_cast<const QAbstractButton*>(widget()))
            return WithoutMnemonic(button->text());
        return {};
    }
};

QAccessibleInterface* ClickableButtons(const QString& className, QObject* object) {
    // Returning null for non-widgets, and for classes not handled below, leaves those objects to
    // the toolkit's default interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (object->property(NameWithTextProperty).toBool()) {
        // The marker property is checked before the class name, so a marked check box is read as a
        // Button.
        auto* widget = static_cast<QWidget*>(object);
        return new NameWithText(widget, qobject_cast<QAbstractButton*>(widget) ? QAccessible::Button
                                                                                : QAccessible::StaticText);
    }
    if (className == QLatin1String("QCheckBox"))
        return new ClickableButton(static_cast<QAbstractButton*>(object), QAccessible::CheckBox);
    if (className == QLatin1String("QRadioButton"))
        return new ClickableButton(static_cast<QAbstractButton*>(object), QAccessible::RadioButton);
    return nullptr;
}

bool IsControl(const QWidget* widget) {
    // Scroll bars are sliders but are not counted as controls.
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const UpDown*>(widget);
}

// The panel or group box a control is told apart within.
const QWidget* ScopeOf(const QWidget* control) {
    // Climbs to the nearest group box, BlockPanel or window. Two controls clash only when they
    // share this scope.
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const BlockPanel*>(w) || w->isWindow())
            return w;
    return nullptr;
}

QString Describe(const QWidget* control) {
    // Falls back to the class name when the widget has no object name.
    return control->objectName().isEmpty() ? QString(control->metaObject()->className())
                                           : control->objectName();
}

} // namespace

void EnableAccessibleClicks() {
    // The static flag makes repeated calls install the factory only once per process.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(ClickableButtons);
}

void ReadNameWithText(QWidget* labelOrButton) {
    EnableAccessibleClicks();
    labelOrButton->setProperty(NameWithTextProperty, true);
    // An interface made before (naming the widget makes one once a screen
    // reader listens) would keep reading the name alone.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(labelOrButton);
    // Deleted only when it is not already a NameWithText, forcing the next query to build one
    // through the factory.
    if (made != nullptr && dynamic_cast<NameWithText*>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void NameAfterTitle(QGroupBox* box) {
    // The title without its mnemonic, so "&Output" is read as "Output".
    box->setAccessibleName(WithoutMnemonic(box->title()));
}

QStringList ControlsNotToldApart(const QWidget* root) {
    QStringList problems;
    // Each key is scope, role and name, mapped to the first control seen with it.
    std::map<std::tuple<const QWidget*, int, QString>, const QWidget*> named;
    for (const QWidget* control : root->findChildren<QWidget*>()) {
        // Controls hidden on purpose are not shown to a screen reader either,
        // and the toolkit's own helpers ("qt_...") are not the program's.
        const bool hidden = control->testAttribute(Qt::WA_WState_ExplicitShowHide) && control->isHidden();
        // Only a widget hidden explicitly is skipped; one that is merely not yet shown with its
        // window is still checked.
        if (!IsControl(control) || hidden || control->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
        // The name the program gave, else the one the toolkit derives (a
        // caption, a group box title). On Linux the toolkit reports a combo
        // box's text as its name and leaves the label to a relation, so the
        // given name is what tells two combo boxes apart.
        QString name = control->accessibleName().trimmed();
        // Without an interface, only the name the program gave counts.
        if (name.isEmpty() && spoken)
            name = spoken->text(QAccessible::Name).trimmed();
        if (name.isEmpty()) {
            problems << Describe(control) + ": no name";
            continue;
        }
        const auto key =
            std::make_tuple(ScopeOf(control), spoken ? static_cast<int>(spoken->role()) : 0, name);
        // emplace keeps the first control for a key, so every later duplicate is reported against
        // that first one.
        const auto [place, first] = named.emplace(key, control);
        if (!first)
            problems << Describe(control) + ": same name as " + Describe(place->second);
    }
    return problems;
}
