/*
 * Builds the loudness panel and moves its four parameters between edits and the register table.
 * Each parameter is a DecimalHexRow that pairs a decimal edit with four or eight byte edits. ENTER
 * turns the text into bytes, the convert button turns the bytes into text, and SEND stores each
 * row's bytes in the loudness unit and writes its register. RefreshLoudness fills the rows from
 * the table; on a poll while the panel shows, it only marks the rows that differ. Loading a file
 * from the combo goes through the register table and then refreshes every panel.
 */
#include "LoudnessPanel.h"

#include "ByteEdit.h"
#include "Configdataunit.h"
#include "DecimalHexRow.h"
#include "HandlerGuard.h"
#include "Loudnessunit.h"
#include "MainWindowHooks.h"
#include "Placement.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Layout runs top to bottom: the parameter group under the title, the notes 4 pixels below it, and
// the files group 60 pixels under the notes, stretching down to the panel's bottom edge.
constexpr int GroupTop = BlockPanel::TitleHeight + 2;
constexpr int GroupHeight = 192;
constexpr int NotesTop = GroupTop + GroupHeight + 4;
constexpr int FilesTop = NotesTop + 60;
constexpr int DecimalWidth = 144;
constexpr int HexPitch = 36;
constexpr int BlockWidth = 292;
constexpr int ButtonHeight = 22;

QFrame* AddPanel(QWidget* parent, const QString& name, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    return panel;
}

} // namespace

TLoudnessPanel::TLoudnessPanel(TConfigDataUnit& table, TLoudness& loudness, const DisplayStrip& strip,
                               IMainWindowHooks& hooks, const QString& startDirectory, QWidget* parent)
    : BlockPanel("PanelLoudness", "LOUDNESS CONTROL", parent), table_(table), loudness_(loudness),
      strip_(strip), hooks_(hooks), startDirectory_(startDirectory) {
    BuildParameters();
    BuildNotes();
    BuildFiles();
}

void TLoudnessPanel::BuildParameters() {
    using Handler = void (TLoudnessPanel::*)();
    // One entry per parameter; enter and convert are member pointers, so the loop below can
    // connect each row's buttons to that parameter's own handlers.
    struct ParameterDefinition {
        const char* name; // "LG": the stem of the control names
        const char* address;
        int subAddress;
        int firstEditRow; // byte edits Byte1Edit<row> ... Byte4Edit<row>
        int rows;
        Handler enter, convert;
    };
    // The order here fixes the rows_ index and must match the enum LG, G, LO, O. LO and O take two
    // byte rows (eight bytes), LG and G take one. firstEditRow keeps the edit names unique: LG
    // uses row 1, G row 2, LO rows 3 and 4, O rows 5 and 6.
    static constexpr std::array<ParameterDefinition, ParameterCount> definitions = {{
        {"LG", "(Log2 Gain, Address 0x91)", TLoudness::LGRegister, 1, 1,
         &TLoudnessPanel::LGFloatsuiButtonClick, &TLoudnessPanel::LGHEXsuiButtonClick},
        {"G", "(Gain, Address 0x93)", TLoudness::GRegister, 2, 1, &TLoudnessPanel::GFloatsuiButtonClick,
         &TLoudnessPanel::GHEXsuiButtonClick},
        {"LO", "(Log2 Offset, Address 0x92)", TLoudness::LORegister, 3, 2,
         &TLoudnessPanel::LOFloatsuiButtonClick, &TLoudnessPanel::LOHEXsuiButtonClick},
        {"O", "(Offset, Address 0x94)", TLoudness::ORegister, 5, 2, &TLoudnessPanel::OFloatsuiButtonClick,
         &TLoudnessPanel::OHEXsuiButtonClick},
    }};

    auto* group = new QGroupBox("LOUDNESS PARAMETERS (Max = 16.0)", this);
    group->setObjectName("LoudnessParametersGroupBox");
    group->setGeometry(6, GroupTop, Width - 12, GroupHeight);

    const int hexWidth = DecimalHexRow::ByteEditsWidth(HexPitch);
    for (int i = 0; i < ParameterCount; ++i) {
        const ParameterDefinition& d = definitions[static_cast<size_t>(i)];
        const QString name = d.name;
        // Two columns: even indices sit at the left and odd ones one decimal block plus 8 pixels
        // to the right. LG and G form the first line; LO and O the second, placed below a one-row
        // byte block and its button.
        const int x = 8 + (i % 2) * (BlockWidth + 8);
        const int y = i < 2 ? 20 : 20 + DecimalHexRow::ByteEditsHeight(1) + ButtonHeight + 10;
        // The frame height follows the byte rows, so LO and O get taller frames for their second
        // line of byte edits.
        const int height = DecimalHexRow::ByteEditsHeight(d.rows) + ButtonHeight + 4;

        QFrame* decimal = AddPanel(group, name + "FloatPanel", {x, y, DecimalWidth, height});
        QLabel* nameLabel = PlaceLabel(decimal, name, {2, 0, 22, 16});
        QFont bold = nameLabel->font();
        bold.setBold(true);
        nameLabel->setFont(bold);
        QLabel* address =
            PlaceLabel(decimal, d.address, {24, 0, DecimalWidth - 24, 30}, Qt::AlignLeft | Qt::AlignTop);
        address->setWordWrap(true);
        auto* edit = new QLineEdit("0.0", decimal);
        edit->setObjectName(name + "Edit");
        edit->setGeometry(2, 34, 92, ButtonHeight);
        edit->setAccessibleName(name + " " + d.address);
        QPushButton* enter =
            PlaceButton(decimal, name + "FloatsuiButton", "ENTER", {96, 34, 46, ButtonHeight});
        enter->setAccessibleName(name + " ENTER");

        QFrame* hex = AddPanel(group, name + "HexPanel", {x + DecimalWidth + 4, y, hexWidth, height});
        QStringList names;
        // For LO (first row 3, two rows) this gives Byte1Edit3 ... Byte4Edit3, then Byte1Edit4 ...
        // Byte4Edit4.
        for (int row = 0; row < d.rows; ++row)
            for (int byte = 1; byte <= 4; ++byte)
                names << QString("Byte%1Edit%2").arg(byte).arg(d.firstEditRow + row);
        std::vector<ByteEdit*> edits = DecimalHexRow::BuildByteEdits(hex, names, name, 0, 0, HexPitch);
        QPushButton* convert =
            PlaceButton(hex, name + "HEXsuiButton", "Convert Hex To Float",
                        {0, DecimalHexRow::ByteEditsHeight(d.rows) + 2, hexWidth, ButtonHeight});
        convert->setAccessibleName(name + " Convert Hex To Float");

        // The sub-address is kept at the same index as the row, so refresh and send find each
        // row's register by the parameter value alone.
        rows_[static_cast<size_t>(i)] = new DecimalHexRow(edit, std::move(edits), this);
        subAddresses_[static_cast<size_t>(i)] = d.subAddress;
        ConnectGuarded(enter, &QPushButton::clicked, this, d.enter);
        ConnectGuarded(convert, &QPushButton::clicked, this, d.convert);
    }
}

void TLoudnessPanel::BuildNotes() {
    QLabel* warning = PlaceLabel(this, "Loudness Data applies to all DAP Channels.", {10, NotesTop, 300, 18});
    warning->setObjectName("LoudnessWarningLabel");
    PlaceLabel(this, "G > zero will turn Loudness ON.", {10, NotesTop + 18, 300, 18});
    PlaceLabel(this, "\"G=zero and O=zero\" will turn Loudness OFF.", {10, NotesTop + 36, 300, 18});

    QPushButton* send = PlaceButton(this, "LoudnessApplysuiButton", "SEND LG,  G,  LO && O to Device",
                                    {318, NotesTop + 2, 200, 24});
    QPushButton* cancel = PlaceButton(this, "LoudnessCancelsuiButton", "CANCEL", {524, NotesTop + 2, 84, 24});
    ConnectGuarded(send, &QPushButton::clicked, this, &TLoudnessPanel::LoudnessApplysuiButtonClick);
    ConnectGuarded(cancel, &QPushButton::clicked, this, &TLoudnessPanel::LoudnessCancelsuiButtonClick);
}

void TLoudnessPanel::BuildFiles() {
    auto* group = new QGroupBox("LOUDNESS FILTER FILES created in RoomFit (Address 0x95)", this);
    group->setObjectName("LoudnessFilesGroupBox");
    group->setGeometry(6, FilesTop, Width - 12, Height - FilesTop - 4);

    fileCombo_ = new QComboBox(group);
    fileCombo_->setObjectName("LoudnessFileLoadComboBox");
    // Editable with NoInsert: the user may type a file name, but typing never adds it to the list.
    fileCombo_->setEditable(true);
    fileCombo_->setInsertPolicy(QComboBox::NoInsert);
    fileCombo_->setMaxVisibleItems(16);
    // As wide as the longest delivered name needs ("LOUDNESSBASS10DB80HZ48K.LD46XX").
    fileCombo_->setGeometry(4, 24, 270, 24);
    fileCombo_->setAccessibleName("Loudness file");
    fileCombo_->lineEdit()->setAccessibleName("Loudness file name");
    QPushButton* load = PlaceButton(group, "LoudnessFileLoadsuiButton", "LOAD File && Apply to Device",
                                    {278, 24, 174, 24}, "Send the Contents of this file to the device.");
    QPushButton* examples =
        PlaceButton(group, "LoudnessExamplesuiButton", "LOUDNESS EXAMPLES", {456, 24, 140, 24});
    ConnectGuarded(load, &QPushButton::clicked, this, &TLoudnessPanel::LoudnessFileLoadsuiButtonClick);
    ConnectGuarded(examples, &QPushButton::clicked, this, &TLoudnessPanel::LoudnessExamplesuiButtonClick);
}

void TLoudnessPanel::RefreshLoudness(RefreshCause cause) {
    // Only a poll while this panel is visible keeps what the user typed. A poll while it is
    // hidden, or any user action, overwrites the rows from the table.
    const bool keepRows = cause == RefreshCause::Poll && !isHidden();
    for (int parameter : {LG, LO, G, O}) {
        DecimalHexRow& row = *rows_[static_cast<size_t>(parameter)];
        const int subAddress = subAddresses_[static_cast<size_t>(parameter)];
        // The row's byte-edit count picks the register width: four edits read a 4-byte register,
        // and any other count reads an 8-byte one.
        const std::vector<uint8_t> held = row.Edits().size() == 4 ? loudness_.ShowLoudness4(subAddress)
                                                                   : loudness_.ShowLoudness8(subAddress);
        if (keepRows)
            row.MarkUnsentAgainst(held);
        else
            row.ShowBytes(held);
    }
}

void TLoudnessPanel::FillLoudnessFileCombo() {
    loudness_.ScanLoudnessFiles(startDirectory_.toStdString());
    // FillDataFileCombo takes the list the scan just built, so the scan must run first.
    FillDataFileCombo(*fileCombo_, loudness_.FileList(), hooks_);
    // A long name shows from its start.
    fileCombo_->lineEdit()->setCursorPosition(0);
}

void TLoudnessPanel::StoreAndWrite(int parameter) {
    const DecimalHexRow& row = *rows_[static_cast<size_t>(parameter)];
    const int subAddress = subAddresses_[static_cast<size_t>(parameter)];
    // The eight-byte branch views eight bytes from data(), so a row that does not give four bytes
    // must give exactly eight.
    const std::vector<uint8_t> bytes = row.Bytes();
    if (bytes.size() == 4)
        loudness_.StoreLoudness4(subAddress, std::span<const uint8_t, 4>(bytes.data(), 4));
    else
        loudness_.StoreLoudness8(subAddress, std::span<const uint8_t, 8>(bytes.data(), 8));
    // The bytes are stored in the loudness unit first, so the following WriteRegister of that
    // sub-address sends the new values.
    table_.WriteRegister(subAddress);
}

void TLoudnessPanel::LoudnessApplysuiButtonClick() {
    // The device takes the parameters in register order; only the byte
    // edits count, a decimal text not turned into bytes is not sent.
    for (int parameter : {LG, LO, G, O})
        StoreAndWrite(parameter);
}

void TLoudnessPanel::LoudnessCancelsuiButtonClick() {
    // Cancel drops every unsent edit by bringing all panels, this one included, back to what the
    // table holds.
    hooks_.RefreshAll();
}

void TLoudnessPanel::LoudnessFileLoadsuiButtonClick() {
    const std::string file = ChosenDataFile(*fileCombo_, startDirectory_.toStdString());
    const FileReport report = table_.LoadConfigFile(file);
    // Problems are summarised on the comment label after the file name, but the updates and
    // refresh below still run.
    if (!report.problems.empty())
        strip_.HelpfulCommentsLabel->setText(fileCombo_->currentText() + ": " +
                                             QString::fromStdString(ProblemSummary(report.problems)));
    // The loaded table drives the mixing-point pictures and the rate mode as well, so both are
    // updated before every panel refreshes.
    hooks_.UpdateGainIndicators();
    hooks_.AdjustToSampleRateMode();
    hooks_.RefreshAll();
}

void TLoudnessPanel::LoudnessExamplesuiButtonClick() {
    hooks_.OpenDocument(ExamplesDocument);
}

void TLoudnessPanel::LGFloatsuiButtonClick() {
    // Each ENTER handler only turns its decimal text into the row's byte edits; nothing reaches
    // the table until SEND.
    rows_[LG]->TextToBytes();
}
void TLoudnessPanel::GFloatsuiButtonClick() {
    rows_[G]->TextToBytes();
}
void TLoudnessPanel::LOFloatsuiButtonClick() {
    rows_[LO]->TextToBytes();
}
void TLoudnessPanel::OFloatsuiButtonClick() {
    rows_[O]->TextToBytes();
}
void TLoudnessPanel::LGHEXsuiButtonClick() {
    // Each convert handler shows the row's current bytes as a decimal number in its text edit.
    rows_[LG]->BytesToText();
}
void TLoudnessPanel::GHEXsuiButtonClick() {
    rows_[G]->BytesToText();
}
void TLoudnessPanel::LOHEXsuiButtonClick() {
    rows_[LO]->BytesToText();
}
void TLoudnessPanel::OHEXsuiButtonClick() {
    rows_[O]->BytesToText();
}
