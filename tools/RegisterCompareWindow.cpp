/*
 * Compares the registers held by two chosen sources and lets the user send one side's bytes for
 * one register to the device. The sources are the three configuration slots, the register table,
 * or a fresh read of the device. Compare turns each side into a RegisterImage through ImageOf,
 * passes both to CompareImages and keeps the result in comparison_; ShowProblems and ShowRows then
 * render it. shownRows_ maps each visible table row back to an index in comparison_.rows, and the
 * filter check box, sending and reselection all go through that map. compared_ stays false until
 * the first comparison, and until then copying and sending only ask the user to compare or select
 * first.
 */
#include "RegisterCompareWindow.h"

#include "Configdataunit.h"
#include "FileDialogs.h"
#include "HandlerGuard.h"
#include "Look.h"
#include "MainWindowHooks.h"
#include "RegisterBus.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The combo box index is cast straight to Source, so these entries must stay in the order of that
// enumeration, with the three slots first.
const char* const SourceNames[] = {"A configuration", "B configuration", "C configuration", "Register table",
                                   "Device (read now)"};
// Indexed by the Source value in ImageOf, so only the three slot sources may reach it.
const char* const SlotLetters[] = {"A", "B", "C"};

// Bytes per line in a byte cell, so that 32-byte registers stay readable.
constexpr int BytesPerLine = 8;
// Caps the problem lines. For example, 9 problems across both sides show the first 6, then one
// closing line that counts the other 3.
constexpr int ProblemLinesShown = 6;

// Column indices of the register table; ColumnCount also sizes the table and the width array.
enum Column {
    RegisterColumn,
    LeftBytesColumn,
    LeftValueColumn,
    RightBytesColumn,
    RightValueColumn,
    ColumnCount
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The bytes of one side, differing ones in bold red, eight to a line.
QString MarkedBytes(const RegisterRow& row, bool left) {
    // A side that lacks the register shows an italic placeholder instead of bytes.
    const bool held = left ? row.inLeft : row.inRight;
    if (!held)
        return "<i>(none)</i>";
    const std::vector<uint8_t>& bytes = left ? row.left : row.right;
    QString html;
    // Every eighth byte starts a new line, so a 32-byte register shows as 4 lines, with breaks
    // before bytes 8, 16 and 24.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            html += i % BytesPerLine == 0 ? "<br>" : " ";
        // Each byte is formatted on its own so that it can be marked. byteDiffers is read at every
        // index of this side's bytes, so it must be at least that long.
        const QString byte = Text(BytesText({bytes[i]}));
        html +=
            row.byteDiffers[i] ? "<span style=\"color:#c00000; font-weight:bold\">" + byte + "</span>" : byte;
    }
    return "<span style=\"font-family:monospace\">" + html + "</span>";
}

// What a screen reader says for a byte cell: the bytes and where they differ.
QString SpokenBytes(const RegisterRow& row, bool left) {
    // A missing side is spoken as "not read" when the row was never read, otherwise as "none".
    const bool held = left ? row.inLeft : row.inRight;
    if (!held)
        return row.unread ? "not read" : "none";
    QString text = Text(BytesText(left ? row.left : row.right));
    // differs belongs to the whole row, so both sides of a differing register say it.
    if (row.differs)
        text += ", differs";
    return text;
}

// A decoded value, wrapped only between its parts: within a part ("-inf dB")
// the spaces do not break and the minus is a hyphen that does not either.
QString ValueHtml(const std::string& value) {
    QStringList parts;
    // Escaping comes before the replacements, so text such as "&" stays literal while "&nbsp;" is
    // inserted. For example, "-inf dB, 3 dB" becomes two parts whose spaces do not break and whose
    // minus is U+2011, so the line can wrap only after ", ".
    for (QString part : Text(value).split(", "))
        parts << part.toHtmlEscaped().replace(' ', "&nbsp;").replace('-', QChar(0x2011));
    return parts.join(", ");
}

// Drawn over its cell; the cell's item keeps the plain text for copying and
// for screen readers.
QLabel* CellLabel(const QString& html, QWidget* parent) {
    // Filling the Base background covers the item's own text, which is drawn underneath.
    auto* label = new QLabel(html, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setContentsMargins(4, 2, 4, 2);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    return label;
}

} // namespace

// slotFile maps a slot index to that slot's file path; it may be empty, and ImageOf checks for
// that. The left side defaults to slot A and the right side to slot B.
TRegisterCompareForm::TRegisterCompareForm(TConfigDataUnit& table, const IRegisterBus& bus,
                                           IMainWindowHooks& hooks, std::function<QString(int slot)> slotFile,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window), table_(table), bus_(bus), hooks_(hooks), slotFile_(std::move(slotFile)) {
    setObjectName("RegisterCompareForm");
    setWindowTitle("Register Compare");
    auto* layout = new QVBoxLayout(this);

    auto* sources = new QHBoxLayout;
    leftSource_ = new QComboBox(this);
    leftSource_->setObjectName("LeftSourceComboBox");
    leftSource_->setAccessibleName("Left side");
    rightSource_ = new QComboBox(this);
    rightSource_->setObjectName("RightSourceComboBox");
    rightSource_->setAccessibleName("Right side");
    // Both boxes get the same list, so on either side the index is the Source value.
    for (const char* name : SourceNames) {
        leftSource_->addItem(name);
        rightSource_->addItem(name);
    }
    leftSource_->setCurrentIndex(SlotA);
    rightSource_->setCurrentIndex(SlotB);
    auto* compare = MakeButton("CompareButton", "Compare", this);
    onlyDifferences_ = new QCheckBox("Only differences", this);
    onlyDifferences_->setObjectName("OnlyDifferencesCheckBox");
    // The filter is on by default, so a new comparison lists only differing registers.
    onlyDifferences_->setChecked(true);
    auto* copy = MakeButton("CopyDifferencesButton", "Copy differences", this);
    auto* leftCaption = new QLabel("Left:", this);
    // The buddy links each caption to its combo box for keyboard focus and for screen readers.
    leftCaption->setBuddy(leftSource_);
    auto* rightCaption = new QLabel("Right:", this);
    rightCaption->setBuddy(rightSource_);
    sources->addWidget(leftCaption);
    sources->addWidget(leftSource_);
    sources->addWidget(rightCaption);
    sources->addWidget(rightSource_);
    sources->addWidget(compare);
    sources->addStretch();
    sources->addWidget(onlyDifferences_);
    sources->addWidget(copy);
    layout->addLayout(sources);

    problemsLabel_ = new QLabel(this);
    problemsLabel_->setObjectName("ProblemsLabel");
    problemsLabel_->setWordWrap(true);
    problemsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetTextColour(problemsLabel_, Rgb{255, 120, 110});
    // Stays hidden until ShowProblems has at least one line to show.
    problemsLabel_->hide();
    layout->addWidget(problemsLabel_);
    summaryLabel_ = new QLabel("Choose two sides and Compare.", this);
    summaryLabel_->setObjectName("SummaryLabel");
    layout->addWidget(summaryLabel_);

    registerTable_ = new QTableWidget(0, ColumnCount, this);
    registerTable_->setObjectName("RegisterTable");
    registerTable_->setAccessibleName("Registers compared");
    registerTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    registerTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    registerTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    registerTable_->verticalHeader()->hide();
    // One register at a time is sent, so there is nothing to select all of.
    registerTable_->setCornerButtonEnabled(false);
    // Every button inside the table, the corner button among them, gets a name so that none is
    // left unnamed for screen readers.
    for (QAbstractButton* corner : registerTable_->findChildren<QAbstractButton*>())
        corner->setAccessibleName("Table corner");
    registerTable_->setWordWrap(true);
    // Placeholder headers; ShowRows replaces "Left" and "Right" with the titles of the two images.
    registerTable_->setHorizontalHeaderLabels({"Register", "Left", "Value", "Right", "Value"});
    const int widths[ColumnCount] = {170, 190, 190, 190, 190};
    for (int c = 0; c < ColumnCount; ++c)
        registerTable_->setColumnWidth(c, widths[c]);
    registerTable_->horizontalHeader()->setStretchLastSection(true);
    registerTable_->setMinimumSize(960, 380);
    layout->addWidget(registerTable_, 1);

    auto* actions = new QHBoxLayout;
    auto* sendLeft = MakeButton("SendLeftButton", "Send left to device", this);
    auto* sendRight = MakeButton("SendRightButton", "Send right to device", this);
    messageLabel_ = new QLabel(this);
    messageLabel_->setObjectName("MessageLabel");
    messageLabel_->setWordWrap(true);
    auto* close = MakeButton("CloseButton", "Close", this);
    actions->addWidget(sendLeft);
    actions->addWidget(sendRight);
    actions->addWidget(messageLabel_, 1);
    actions->addWidget(close);
    layout->addLayout(actions);

    ConnectGuarded(compare, &QPushButton::clicked, this, &TRegisterCompareForm::CompareButtonClick);
    ConnectGuarded(onlyDifferences_, &QCheckBox::clicked, this,
                   &TRegisterCompareForm::OnlyDifferencesCheckBoxClick);
    ConnectGuarded(copy, &QPushButton::clicked, this, &TRegisterCompareForm::CopyDifferencesButtonClick);
    ConnectGuarded(sendLeft, &QPushButton::clicked, this, &TRegisterCompareForm::SendLeftButtonClick);
    ConnectGuarded(sendRight, &QPushButton::clicked, this, &TRegisterCompareForm::SendRightButtonClick);
    // Close only hides the window, so the last comparison is still there when it is shown again.
    ConnectGuarded(close, &QPushButton::clicked, this, [this] { hide(); });
}

// Only selects the two sources; nothing is compared until Compare runs. Each value must index an
// entry of SourceNames.
void TRegisterCompareForm::SetSources(Source left, Source right) {
    leftSource_->setCurrentIndex(left);
    rightSource_->setCurrentIndex(right);
}

// A slot is read from the file that slotFile_ gives, the table from table_, and the Device case
// falls through to a device read. For example, slot B holding "/x/cfg.bin" gets the title "B:
// cfg.bin". A blank path gives an empty image with a single problem and reads no file.
RegisterImage TRegisterCompareForm::ImageOf(Source source) {
    switch (source) {
    case SlotA:
    case SlotB:
    case SlotC: {
        const QString file = slotFile_ ? slotFile_(source) : QString();
        const std::string title =
            std::string(SlotLetters[source]) + ": " + QFileInfo(file).fileName().toStdString();
        if (file.trimmed().isEmpty()) {
            RegisterImage empty;
            empty.title = std::string(SlotLetters[source]) + ": (no file)";
            empty.problems.push_back("No file in slot " + std::string(SlotLetters[source]));
            return empty;
        }
        return FileImage(table_, LocalFileName(file), title);
    }
    case Table:
        return TableImage(table_);
    case Device:
    // SourceCount falls through to the same device read as Device.
    case SourceCount:
        break;
    }
    return DeviceImage(table_);
}

// Both sides are rebuilt on every click, so a Device side reads the device again each time. The
// old message is cleared before the new result is shown.
void TRegisterCompareForm::CompareButtonClick() {
    left_ = ImageOf(static_cast<Source>(leftSource_->currentIndex()));
    right_ = ImageOf(static_cast<Source>(rightSource_->currentIndex()));
    comparison_ = CompareImages(table_, left_, right_);
    // Set only once comparison_ holds a result; copying, sending and the filter check box depend
    // on it.
    compared_ = true;
    Tell(QString());
    ShowProblems();
    ShowRows();
}

void TRegisterCompareForm::ShowProblems() {
    QStringList lines;
    int total = 0;
    // Left problems come before right ones. total counts all of them, even past the ones shown.
    for (const RegisterImage* image : {&left_, &right_})
        for (const std::string& problem : image->problems) {
            if (++total <= ProblemLinesShown)
                lines << Text(image->title + ": " + problem);
        }
    if (total > ProblemLinesShown)
        lines << "... and " + Text(Counted(total - ProblemLinesShown, "more problem"));
    problemsLabel_->setText(lines.join('\n'));
    // The label disappears when neither side has a problem.
    problemsLabel_->setVisible(!lines.isEmpty());
}

void TRegisterCompareForm::ShowRows() {
    registerTable_->clearContents();
    registerTable_->setRowCount(0);
    // shownRows_ is rebuilt along with the rows, so table row r and shownRows_[r] always refer to
    // the same register.
    shownRows_.clear();
    registerTable_->setHorizontalHeaderLabels(
        {"Register", Text(left_.title), "Value", Text(right_.title), "Value"});
    const bool onlyDifferences = onlyDifferences_->isChecked();
    // For example, with five compared rows of which 1 and 3 differ and the filter on, shownRows_
    // becomes {1, 3}, so table row 1 shows comparison row 3.
    for (size_t i = 0; i < comparison_.rows.size(); ++i)
        if (!onlyDifferences || comparison_.rows[i].differs)
            shownRows_.push_back(static_cast<int>(i));
    registerTable_->setRowCount(static_cast<int>(shownRows_.size()));
    for (int r = 0; r < static_cast<int>(shownRows_.size()); ++r) {
        const RegisterRow& row = comparison_.rows[static_cast<size_t>(shownRows_[static_cast<size_t>(r)])];
        auto* name = new QTableWidgetItem(Text(RegisterLabel(row)));
        // The register name is bold when the row differs, even with all registers shown.
        if (row.differs) {
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
        }
        registerTable_->setItem(r, RegisterColumn, name);
        for (bool left : {true, false}) {
            const int bytesColumn = left ? LeftBytesColumn : RightBytesColumn;
            // The item carries the spoken text in AccessibleTextRole, and the label placed over it
            // shows the marked HTML.
            auto* item = new QTableWidgetItem;
            item->setData(Qt::AccessibleTextRole, SpokenBytes(row, left));
            registerTable_->setItem(r, bytesColumn, item);
            registerTable_->setCellWidget(r, bytesColumn, CellLabel(MarkedBytes(row, left), registerTable_));
            const std::string& decoded = left ? row.leftValue : row.rightValue;
            const int valueColumn = left ? LeftValueColumn : RightValueColumn;
            // Same split for the value: plain text in the item, wrap-friendly HTML in the label.
            registerTable_->setItem(r, valueColumn, new QTableWidgetItem(Text(decoded)));
            registerTable_->setCellWidget(r, valueColumn, CellLabel(ValueHtml(decoded), registerTable_));
        }
    }
    // Runs after every label is in place, so a wrapped four-line byte cell gets its full height.
    registerTable_->resizeRowsToContents();
    // differences counts every compared row, not just the shown ones, giving for example "2 of 40
    // registers differ" whether or not the filter is on.
    const int differences = comparison_.differences;
    summaryLabel_->setText(
        QString("%1 of %2 %3")
                .arg(differences)
                .arg(Text(Counted(static_cast<long long>(comparison_.rows.size()), "register")),
                     differences == 1 ? "differs" : "differ") +
        (onlyDifferences ? QString() : QString(" (all registers shown)")));
}

// Before the first comparison, toggling has no visible effect; the box is read by the next
// ShowRows.
void TRegisterCompareForm::OnlyDifferencesCheckBoxClick() {
    if (compared_)
        ShowRows();
}

void TRegisterCompareForm::CopyDifferencesButtonClick() {
    if (!compared_) {
        Tell("Compare first.");
        return;
    }
    // The clipboard gets whatever DifferencesText builds from the comparison and the two images.
    QGuiApplication::clipboard()->setText(Text(DifferencesText(comparison_, left_, right_)));
    Tell("Copied " + Text(Counted(comparison_.differences, "difference")) + ".");
}

void TRegisterCompareForm::SendLeftButtonClick() {
    SendSide(true);
}

void TRegisterCompareForm::SendRightButtonClick() {
    SendSide(false);
}

void TRegisterCompareForm::SendSide(bool left) {
    // The selection is checked against shownRows_ before use, because currentRow is -1 when
    // nothing is selected.
    const int tableRow = registerTable_->currentRow();
    if (!compared_ || tableRow < 0 || tableRow >= static_cast<int>(shownRows_.size())) {
        Tell("Select a register first.");
        return;
    }
    // The row is copied, because CompareButtonClick below replaces comparison_ and a reference
    // into it would no longer be valid.
    const RegisterRow row = comparison_.rows[static_cast<size_t>(shownRows_[static_cast<size_t>(tableRow)])];
    if (!(left ? row.inLeft : row.inRight)) {
        // The sub-address is shown as two hex digits, so 5 reads "0x05".
        Tell(QString("The %1 side has no register 0x%2.")
                 .arg(left ? "left" : "right")
                 .arg(row.subAddress, 2, 16, QChar('0')));
        return;
    }
    const std::vector<uint8_t>& bytes = left ? row.left : row.right;
    // The bytes go into the table first, and the table then writes that register out over the bus.
    table_.SetData(row.subAddress, bytes);
    table_.WriteRegister(row.subAddress);
    // Read straight after the write, before the refresh and the new comparison, which may run
    // further transfers (a Device side reads again) and change the flag.
    const bool sent = bus_.IsTransferOk();
    hooks_.RefreshAll();
    // Both sides may have changed (the table, the device): compare again and
    // stay on the register just sent.
    CompareButtonClick();
    // Reselects the register by sub-address. If the filter is on and the register now matches, it
    // is no longer listed and nothing is selected.
    for (int r = 0; r < static_cast<int>(shownRows_.size()); ++r)
        if (comparison_.rows[static_cast<size_t>(shownRows_[static_cast<size_t>(r)])].subAddress ==
            row.subAddress)
            registerTable_->selectRow(r);
    Tell(sent ? Text("Sent " + RegisterLabel(row) + ": " + BytesText(bytes))
              : Text("Not sent: the device did not take " + RegisterLabel(row)));
}

// An empty message clears the line.
void TRegisterCompareForm::Tell(const QString& message) {
    messageLabel_->setText(message);
}
