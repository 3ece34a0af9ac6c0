/*
 * Builds and runs the compare window. Three slots, A, B and C, are each built by BuildSlot from
 * the Slots table, which pairs a letter with the form's clear, browse and send handlers. Those
 * handlers forward to Clear, Browse and Send with the slot index. Send loads the slot's file into
 * the register table and asks the main window hooks to refresh. The device check reads a chosen
 * file, reads the same registers back from the device, compares the two images and shows a
 * coloured verdict plus one line per difference. The register compare window is made once in the
 * constructor and reads the slot names through a callback.
 */
#include "Configcompare.h"

#include "Configdataunit.h"
#include "FileDialogs.h"
#include "HandlerGuard.h"
#include "Look.h"
#include "MainWindowHooks.h"
#include "RegisterCompare.h"
#include "RegisterCompareWindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Handler = void (TConfigCompareForm::*)();

// One entry per slot. The letter builds captions and object names, and the three member-function
// pointers let BuildSlot connect any slot's buttons without per-slot code.
struct SlotDefinition {
    const char* letter;
    Handler clear, browse, send;
};

// The index is the slot number used by SlotFile, Clear, Browse and Send, so the order must stay A,
// B, C.
constexpr SlotDefinition Slots[TConfigCompareForm::SlotCount] = {
    {"A", &TConfigCompareForm::AClearsuiButtonClick, &TConfigCompareForm::ABrowsesuiButtonClick,
     &TConfigCompareForm::ASendsuiButtonClick},
    {"B", &TConfigCompareForm::BClearsuiButtonClick, &TConfigCompareForm::BBrowsesuiButtonClick,
     &TConfigCompareForm::BSendsuiButtonClick},
    {"C", &TConfigCompareForm::CClearsuiButtonClick, &TConfigCompareForm::CBrowsesuiButtonClick,
     &TConfigCompareForm::CSendsuiButtonClick},
};

// Shared by Browse and the device check; its title and starting folder are left empty.
const FileDialogRequest ConfigFileDialog{QString(), "CFG", "*.cfg", QString()};

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The bus is not kept by this form; it is only handed on to the register compare window.
TConfigCompareForm::TConfigCompareForm(TConfigDataUnit& table, const IRegisterBus& bus,
                                       IMainWindowHooks& hooks, IFileDialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(table), hooks_(hooks), dialogs_(dialogs) {
    setObjectName("ConfigCompareForm");
    setWindowTitle("Compare Audio Configurations");
    auto* layout = new QVBoxLayout(this);
    for (int slot = 0; slot < SlotCount; ++slot)
        layout->addWidget(BuildSlot(slot));

    // The message label and the verify widgets must exist before any handler runs, because
    // ClearMessages touches all three unconditionally.
    messageLabel_ = new QLabel(this);
    messageLabel_->setObjectName("MessageLabel");
    messageLabel_->setWordWrap(true);
    layout->addWidget(messageLabel_);

    auto* diffRow = new QHBoxLayout;
    auto* fileDiff = MakeButton("EditsuiButton", "File Diff", this);
    fileDiff->setMinimumWidth(72);
    diffRow->addWidget(fileDiff);
    auto* note =
        new QLabel("Note: \"File Diff\" opens the built-in register compare of any two of A, B, C, the "
                   "register table and the device, register by register.",
                   this);
    note->setObjectName("NoteLabel");
    note->setWordWrap(true);
    diffRow->addWidget(note, 1);
    layout->addLayout(diffRow);

    layout->addWidget(BuildDeviceCheck());

    auto* close = MakeButton("CloseButton", "CLOSE", this);
    layout->addWidget(close, 0, Qt::AlignRight);
    ConnectGuarded(fileDiff, &QPushButton::clicked, this, &TConfigCompareForm::EditsuiButtonClick);
    ConnectGuarded(close, &QPushButton::clicked, this, &TConfigCompareForm::CloseButtonClick);
    // The width is fixed at 600, and the height comes from the layout's size hint so every slot
    // and the device check fit.
    resize(600, sizeHint().height());

    // Created last and parented to this form, so it lives and dies with it. The callback reads the
    // combos each time it is called, so the register compare always sees a slot's current name,
    // whether typed or browsed.
    registerCompare_ = new TRegisterCompareForm(
        table_, bus, hooks_, [this](int slot) { return SlotFile(slot); }, this);
}

QWidget* TConfigCompareForm::BuildSlot(int slot) {
    const SlotDefinition& definition = Slots[slot];
    const QString letter = definition.letter;
    // The object names follow the letter: slot 1 gives "BFileGroupBox", "BsuiComboBox" and
    // "BClearsuiButton".
    auto* group = new QGroupBox(letter + " configuration", this);
    group->setObjectName(letter + "FileGroupBox");
    auto* row = new QHBoxLayout(group);

    auto* combo = new QComboBox(group);
    combo->setObjectName(letter + "suiComboBox");
    combo->setEditable(true);
    // Typing a name does not add it to the history; only browsing does.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setAccessibleName(letter + " configuration file");
    combo->lineEdit()->setAccessibleName(letter + " configuration file name");
    combo->setMinimumWidth(300);
    row->addWidget(combo, 1);
    // Every later lookup indexes combos_ directly. That relies on the constructor having built all
    // SlotCount slots before any handler or SlotFile call.
    combos_[static_cast<size_t>(slot)] = combo;

    auto* clear = MakeButton(letter + "ClearsuiButton", letter + " clear", group);
    auto* browse = MakeButton(letter + "BrowsesuiButton", letter + " browse", group);
    auto* send = MakeButton(letter + "SendsuiButton", letter + " send", group);
    // A common minimum width lines up the buttons of the three slots under one another.
    for (QPushButton* button : {clear, browse, send}) {
        button->setMinimumWidth(72);
        row->addWidget(button);
    }
    ConnectGuarded(clear, &QPushButton::clicked, this, definition.clear);
    ConnectGuarded(browse, &QPushButton::clicked, this, definition.browse);
    ConnectGuarded(send, &QPushButton::clicked, this, definition.send);
    return group;
}

QWidget* TConfigCompareForm::BuildDeviceCheck() {
    auto* group = new QGroupBox("Device check", this);
    group->setObjectName("DeviceCheckGroupBox");
    auto* column = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    auto* verify = MakeButton("VerifyDevicesuiButton", "Verify device against file", group);
    verifyResultLabel_ = new QLabel(group);
    verifyResultLabel_->setObjectName("VerifyResultLabel");
    verifyResultLabel_->setWordWrap(true);
    row->addWidget(verify);
    row->addWidget(verifyResultLabel_, 1);
    column->addLayout(row);
    // Read-only, with wrapping off so each difference stays on one line. The fixed height keeps
    // the window the same size however many lines there are.
    verifyResultList_ = new QPlainTextEdit(group);
    verifyResultList_->setObjectName("VerifyResultList");
    verifyResultList_->setAccessibleName("Registers the device holds otherwise");
    verifyResultList_->setReadOnly(true);
    verifyResultList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    verifyResultList_->setFixedHeight(90);
    column->addWidget(verifyResultList_);
    ConnectGuarded(verify, &QPushButton::clicked, this, &TConfigCompareForm::VerifyDevicesuiButtonClick);
    return group;
}

// Any index outside 0..2 gives an empty name, which Send treats as nothing to send. The register
// compare's callback may therefore ask for any number.
QString TConfigCompareForm::SlotFile(int slot) const {
    if (slot < 0 || slot >= SlotCount)
        return {};
    return combos_[static_cast<size_t>(slot)]->currentText();
}

// Both calls are made so that neither the browsed history nor any typed text is left in the slot.
void TConfigCompareForm::Clear(int slot) {
    QComboBox* combo = combos_[static_cast<size_t>(slot)];
    combo->clear();
    combo->clearEditText();
}

// The chosen name, or an empty one when the dialog is cancelled, joins the
// slot's history; the selection moves one item on (to the first item when
// nothing was selected), so a fresh slot shows the new name.
void TConfigCompareForm::Browse(int slot) {
    QComboBox* combo = combos_[static_cast<size_t>(slot)];
    // For a fresh slot the current index is -1, so the new name at index 0 becomes the selection.
    const int before = combo->currentIndex();
    const QString chosen = dialogs_.GetOpenFileName(this, ConfigFileDialog);
    combo->addItem(chosen);
    combo->setCurrentIndex(before + 1);
}

// Every register of the file is stored and written, one transfer each, and
// the main window follows. A file that cannot be opened sends nothing.
void TConfigCompareForm::Send(int slot) {
    const QString file = SlotFile(slot);
    // Messages are cleared before the early returns, so an empty slot or an unreadable file still
    // removes the previous action's text.
    ClearMessages();
    if (file.isEmpty())
        return;
    // The report tells whether the file opened and lists the lines it could not use. A file that
    // opened with problems is still applied, and the problems are then shown.
    const FileReport report = table_.LoadConfigFile(LocalFileName(file));
    if (!report.opened)
        return;
    // Only a file that opened reaches the hooks; the gain indicators are updated before the full
    // refresh of the main window.
    hooks_.UpdateGainIndicators();
    hooks_.RefreshAll();
    if (!report.problems.empty())
        messageLabel_->setText(file + ": " + Text(ProblemSummary(report.problems)));
}

void TConfigCompareForm::ClearMessages() {
    messageLabel_->clear();
    verifyResultLabel_->clear();
    verifyResultList_->clear();
}

void TConfigCompareForm::VerifyDevice(const QString& fileName) {
    ClearMessages();
    const QString shown = QFileInfo(fileName).fileName();
    // The bare file name becomes the image's title, so each of its problem lines starts with that
    // name.
    const RegisterImage file = FileImage(table_, LocalFileName(fileName), shown.toStdString());
    std::vector<int> subAddresses;
    // Only the registers the file holds are read from the device, in the order the file image
    // lists them.
    for (const auto& [subAddress, bytes] : file.registers)
        subAddresses.push_back(subAddress);
    const RegisterImage device = DeviceImage(table_, subAddresses);
    const RegisterComparison comparison = CompareImages(table_, file, device);

    QStringList lines;
    // The file's problems come first, then the device's, then one line per differing register.
    for (const RegisterImage* image : {&file, &device})
        for (const std::string& problem : image->problems)
            lines << Text(image->title + ": " + problem);
    for (const RegisterRow& row : comparison.rows)
        if (row.differs)
            lines << Text(DifferenceLine(row, "file", "device"));
    verifyResultList_->setPlainText(lines.join('\n'));

    // The verdict is chosen in order. A device failure wins. Next comes a match, which needs zero
    // differences, no problems and at least one register. Then zero differences that still could
    // not be trusted. Anything else reports the difference count.
    const bool problems = !file.problems.empty() || !device.problems.empty();
    // failedAt is non-negative when reading stopped; it is printed as two hex digits, so 26 shows
    // as "0x1a".
    if (device.failedAt >= 0) {
        // Only the registers read can be compared; the rest is not known.
        verifyResultLabel_->setText(QString("Not verified: the device did not answer at register 0x%1")
                                        .arg(device.failedAt, 2, 16, QLatin1Char('0')));
        SetTextColour(verifyResultLabel_, Colours::Red);
    } else if (comparison.differences == 0 && !problems && !file.registers.empty()) {
        verifyResultLabel_->setText("Device matches " + shown);
        SetTextColour(verifyResultLabel_, Colours::Green);
    } else if (comparison.differences == 0) {
        verifyResultLabel_->setText("Not verified: " + shown +
                                    (file.registers.empty() && !problems
                                         ? QString(" holds no registers")
                                         : QString(" could not be checked whole")));
        SetTextColour(verifyResultLabel_, Colours::Red);
    } else {
        verifyResultLabel_->setText(QString("Device differs from %1 in %2")
                                        .arg(shown, Text(Counted(comparison.differences, "register"))));
        SetTextColour(verifyResultLabel_, Colours::Red);
    }
}

// Slot indices 0, 1 and 2 match the Slots order A, B and C.
void TConfigCompareForm::AClearsuiButtonClick() {
    Clear(0);
}
void TConfigCompareForm::BClearsuiButtonClick() {
    Clear(1);
}
void TConfigCompareForm::CClearsuiButtonClick() {
    Clear(2);
}
void TConfigCompareForm::ABrowsesuiButtonClick() {
    Browse(0);
}
void TConfigCompareForm::BBrowsesuiButtonClick() {
    Browse(1);
}
void TConfigCompareForm::CBrowsesuiButtonClick() {
    Browse(2);
}
void TConfigCompareForm::ASendsuiButtonClick() {
    Send(0);
}
void TConfigCompareForm::BSendsuiButtonClick() {
    Send(1);
}
void TConfigCompareForm::CSendsuiButtonClick() {
    Send(2);
}

// The register compare is part of the tool: it opens beside this window,
// and nothing waits for it.
void TConfigCompareForm::EditsuiButtonClick() {
    // Calling raise and activateWindow as well brings an already-open compare window to the front
    // instead of leaving it behind.
    registerCompare_->show();
    registerCompare_->raise();
    registerCompare_->activateWindow();
}

void TConfigCompareForm::VerifyDevicesuiButtonClick() {
    // A cancelled dialog gives an empty name, so nothing is read and the previous results stay on
    // screen.
    const QString file = dialogs_.GetOpenFileName(this, ConfigFileDialog);
    if (!file.isEmpty())
        VerifyDevice(file);
}

void TConfigCompareForm::CloseButtonClick() {
    // Hidden rather than closed, so the slots' histories and the register compare window survive
    // until the next show.
    hide();
}
