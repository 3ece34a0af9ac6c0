// The gain entry window: its rows, layouts, the three ways of entering a
// word, and the write of the whole register.

#include "Gainformunit.h"

#include "ByteEdit.h"
#include "Configdataunit.h"
#include "Conversions.h"
#include "DecimalHexRow.h"
#include "HandlerGuard.h"
#include "MainWindowHooks.h"
#include "Placement.h"
#include "RegisterBus.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>

namespace {

// Indexed by row minus one; rows are numbered 1 to 8 everywhere else in the form.
const char* const RowCaptions[TGainForm::RowCount] = {"1st 32 bit Word", "2nd 32 bit Word", "3rd 32 bit Word",
                                                      "4th 32 bit Word", "5th 32 bit Word", "6th 32 bit Word",
                                                      "7th 32 bit Word", "8th 32 bit Word"};

// Rows 1-4 side by side on the first line, rows 5-8 on the second, after
// the legend column.
constexpr int LegendWidth = 38;
// Wide enough for "Negative Infinity" in the dB field and the longest row
// description ("sel op1-8 and Mix to Y") at the tool's font.
constexpr int BoxWidth = 160;
// BoxPitch is BoxWidth plus a 4-pixel gap. The box in column c starts at 38 + c*164, so column 3
// starts at 530.
constexpr int BoxPitch = 164;
constexpr int BoxHeight = 128;
constexpr int LineTop = 34;
// LinePitch is BoxHeight plus a 6-pixel gap, so the second line of boxes starts at 34 + 134 = 168.
constexpr int LinePitch = 134;
// Inside a row box: the description, float, hex and dB lines.
constexpr int DescriptionY = 18;
constexpr int FloatY = 40;
constexpr int BitLabelY = 61;
constexpr int HexY = 76;
constexpr int DbY = 100;
// Each byte edit is 27 wide, and four of them span 112. The float and dB edits are 110 wide, and
// the enter buttons sit at x 120 with width 30, ending at 150 inside the 160-wide box.
constexpr int BytePitch = 28;
constexpr int ButtonWidth = 60;

// One window size per row count, with toggle telling apart the two 2-row variants.
struct Layout {
    int rows;
    bool toggle;
    int width, height;
};

// The window for each row count; 2 rows with or without the toggle button.
constexpr Layout Layouts[] = {
    {1, false, 471, 193}, {2, true, 471, 193},  {2, false, 471, 193},
    {3, false, 557, 193}, {8, false, 715, 329},
};

// Two upper-case hex digits; 10 gives "0A".
QString UpperHex(uint8_t value) {
    return QString("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// One or two hex digits, blanks around them allowed; nothing else.
std::optional<int> ParseAddress(const QString& text) {
    // " 1f " is trimmed and accepted. "123", an empty text and "g1" give nullopt.
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 2)
        return std::nullopt;
    // The code point is checked to be ASCII before narrowing, so a wide character cannot become a
    // hex digit when cast to char.
    for (QChar c : digits)
        if (c.unicode() > 0x7F || !IsHexDigit(static_cast<char>(c.unicode())))
            return std::nullopt;
    return ByteEdit::ValueOf(digits);
}

// Decibels far beyond the format still give a finite gain, which the
// decimal entry then saturates, as it does for any gain too large.
constexpr double DbLimit = 1000.0;

// Gives "0x1a (name)", or just "0x1a" when the table has no name for the register.
QString RegisterText(const TConfigDataUnit& table, int subAddress) {
    const QString name = QString::fromStdString(table.GetName(subAddress));
    const QString hex = QString("0x%1").arg(subAddress, 2, 16, QLatin1Char('0'));
    return name.isEmpty() ? hex : QString("%1 (%2)").arg(hex, name);
}

} // namespace

// Modeless, and closing it does not end the program. The order matters: rows and buttons must
// exist before ClearRowModes and SetGainLayout, which touch every row box and toggle_.
TGainForm::TGainForm(TConfigDataUnit& table, IRegisterBus& bus, IMainWindowHooks& hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), table_(table), bus_(bus), hooks_(hooks) {
    setObjectName("GainForm");
    setWindowTitle("Mixer Settings");
    setModal(false);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* addressLabel = new QLabel("Register Address", this);
    addressLabel->setObjectName("AddressLabel");
    addressLabel->setGeometry(LegendWidth, 8, 110, 20);
    address_ = PlaceEdit(this, "Address", "00", QRect(LegendWidth + 112, 7, 34, 22), "Register Address");
    addressLabel->setBuddy(address_);

    for (int row = 1; row <= RowCount; ++row)
        BuildRow(row);
    for (int line = 0; line < 2; ++line)
        BuildLegend(line);
    BuildButtons();
    ClearRowModes();
    SetGainLayout(8, false);
}

TGainForm::~TGainForm() = default;

void TGainForm::BuildRow(int row) {
    Row& r = rows_[row - 1];
    const QString n = QString::number(row);
    const QString what = QString("Word %1").arg(row);
    const int column = (row - 1) % 4, line = (row - 1) / 4;
    r.box = new QGroupBox(RowCaptions[row - 1], this);
    r.box->setObjectName("GainValueGroupBox" + n);
    r.box->setGeometry(LegendWidth + column * BoxPitch, LineTop + line * LinePitch, BoxWidth, BoxHeight);

    constexpr int left = 6, editWidth = 4 * BytePitch - 2, enterX = left + 4 * BytePitch + 2, enterWidth = 30;
    r.description = PlaceEdit(r.box, "Description" + n, "Description",
                              QRect(left, DescriptionY, BoxWidth - 12, 20), what + " description");
    r.floatEdit =
        PlaceEdit(r.box, "FloatEdit" + n, "0.00", QRect(left, FloatY, editWidth, 20), what + " value");
    auto* floatEnter =
        PlaceButton(r.box, "FloatEnterBitBtn" + n, "<-", QRect(enterX, FloatY, enterWidth, 20));
    floatEnter->setAccessibleName(what + " enter value");

    auto* high = new QLabel("31:24", r.box);
    // The labels mark the bit range of the first byte (31:24) and of the last (7:0) above the hex
    // edits.
    high->setGeometry(left, BitLabelY, BytePitch + 10, HexY - BitLabelY);
    auto* low = new QLabel("7:0", r.box);
    low->setGeometry(left + 3 * BytePitch, BitLabelY, BytePitch, HexY - BitLabelY);
    low->setAlignment(Qt::AlignHCenter);
    std::vector<ByteEdit*> edits;
    for (int b = 0; b < 4; ++b) {
        auto* edit = new ByteEdit(r.box);
        edit->setObjectName(QString("Byte%1Edit%2").arg(b + 1).arg(row));
        edit->setFixedWidth(BytePitch - 1);
        edit->setGeometry(left + b * BytePitch, HexY, BytePitch - 1, 20);
        edit->setAccessibleName(QString("%1 byte %2").arg(what).arg(b + 1));
        r.bytes[b] = edit;
        edits.push_back(edit);
    }
    auto* hexEnter = PlaceButton(r.box, "HexEnterBitBtn" + n, "<-", QRect(enterX, HexY, enterWidth, 20));
    hexEnter->setAccessibleName(what + " enter bytes");

    r.dbEdit = PlaceEdit(r.box, "dBEdit" + n, "0", QRect(left, DbY, editWidth, 20), what + " decibels");
    auto* dbEnter = PlaceButton(r.box, "DBEnterBitBtn" + n, "<-", QRect(enterX, DbY, enterWidth, 20));
    dbEnter->setAccessibleName(what + " enter decibels");

    // Every change of the decimal text, typed or set, is a decimal entry.
    r.value = new DecimalHexRow(r.floatEdit, edits, this);
    // Through this action, DbEnter's and TogglesuiButtonClick's setText calls also run FloatEnter.
    // That marks the row edited and forces its mode.
    r.value->SetChangeAction([this, row] { FloatEnter(row); });
    // A row the user changes is kept by refreshes until it is applied.
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{r.floatEdit, edits[0], edits[1], edits[2], edits[3]})
        connect(edit, &QLineEdit::textEdited, this, [this, row] { rows_[row - 1].edited = true; });
    ConnectGuarded(floatEnter, &QPushButton::clicked, this, [this, row] { FloatEnter(row); });
    ConnectGuarded(hexEnter, &QPushButton::clicked, this, [this, row] { HexEnter(row); });
    ConnectGuarded(dbEnter, &QPushButton::clicked, this, [this, row] { DbEnter(row); });
}

void TGainForm::BuildLegend(int line) {
    const int top = LineTop + line * LinePitch;
    const struct {
        const char* text;
        int y;
    } entries[] = {{"Float", FloatY}, {"Hex", HexY}, {"dB", DbY}};
    for (const auto& e : entries) {
        auto* label = new QLabel(e.text, this);
        label->setObjectName(QString("Legend%1Label%2").arg(e.text).arg(line + 1));
        label->setGeometry(4, top + e.y + 2, LegendWidth - 6, 16);
    }
}

void TGainForm::BuildButtons() {
    // Buttons start at x 0; SetGainLayout moves them to the right edge of whichever width it
    // picks.
    ok_ = PlaceButton(this, "AOKBitBtn", "&OK", QRect(0, LineTop, ButtonWidth, 26));
    apply_ = PlaceButton(this, "ApplyBitBtn", "&Apply", QRect(0, LineTop + 32, ButtonWidth, 26));
    cancel_ = PlaceButton(this, "CancelBitBtn", "&Cancel", QRect(0, LineTop + 64, ButtonWidth, 26));
    toggle_ = PlaceButton(this, "TogglesuiButton", "&Toggle", QRect(0, LineTop + 96, ButtonWidth, 26));
    toggle_->setToolTip("Toggle 1st and 2nd Word alternating between 0 and 1");
    // Enter anywhere in the window applies; Escape cancels (reject).
    apply_->setDefault(true);
    apply_->setAutoDefault(true);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    toggle_->setAutoDefault(false);
    ConnectGuarded(ok_, &QPushButton::clicked, this, &TGainForm::AOKBitBtnClick);
    ConnectGuarded(apply_, &QPushButton::clicked, this, &TGainForm::ApplyBitBtnClick);
    ConnectGuarded(cancel_, &QPushButton::clicked, this, &TGainForm::CancelBitBtnClick);
    ConnectGuarded(toggle_, &QPushButton::clicked, this, &TGainForm::TogglesuiButtonClick);
}

// rowsInUse_ is recorded even when no layout matches. For a count absent from Layouts, such as 5,
// visibility and size stay as they were.
void TGainForm::SetGainLayout(int rows, bool toggle) {
    rowsInUse_ = rows;
    for (const Layout& layout : Layouts) {
        // toggle only matters for 2 rows; for every other count the first entry with that row
        // count is used.
        if (layout.rows != rows || (rows == 2 && layout.toggle != toggle))
            continue;
        for (int k = 1; k <= RowCount; ++k)
            rows_[k - 1].box->setVisible(k <= rows);
        toggle_->setVisible(layout.toggle);
        // The second legend belongs to the second line of rows.
        for (QLabel* label : findChildren<QLabel*>(QRegularExpression("^Legend.*Label2$")))
            label->setVisible(rows > 4);
        // The designed width, or more where the row boxes need it.
        const int width =
            std::max(layout.width, LegendWidth + std::min(rows, 4) * BoxPitch + 8 + ButtonWidth + 6);
        const int x = width - ButtonWidth - 6;
        for (QPushButton* button : {ok_, apply_, cancel_, toggle_})
            button->move(x, button->y());
        // A fixed size keeps the hand-placed geometry from being stretched.
        setFixedSize(width, layout.height);
        return;
    }
}

// With no forced mode, a loaded word is shown as the table holds it.
void TGainForm::ClearRowModes() {
    for (Row& r : rows_) {
        r.mode = 0x00;
        r.forced = false;
    }
}

// Keeps the high nibble only when it is 0x10, 0x60 or 0x70: 0x6A gives 0x60, and 0x2F gives 0x00.
uint8_t TGainForm::ModeOfWord(uint8_t firstByte) {
    const uint8_t nibble = static_cast<uint8_t>(firstByte & 0xF0);
    return nibble == 0x10 || nibble == 0x60 || nibble == 0x70 ? nibble : 0x00;
}

void TGainForm::MarkRowChanged(int row) {
    if (row >= 1 && row <= RowCount)
        rows_[row - 1].edited = true;
}

// Selection indices 1, 2 and 3 give 0x10, 0x60 and 0x70; any other index, negative ones included,
// gives 0x00.
uint8_t TGainForm::RowModeFor(int selectionIndex) {
    switch (selectionIndex) {
    case 1:
        return 0x10;
    case 2:
        return 0x60;
    case 3:
        return 0x70;
    default:
        return 0x00;
    }
}

// Only rows 1 to 3 can be forced; other row numbers are ignored.
void TGainForm::SetRowMode(int row, int selectionIndex) {
    if (row < 1 || row > 3)
        return;
    rows_[row - 1].mode = RowModeFor(selectionIndex);
    rows_[row - 1].forced = true;
}

// n is capped at RowCount, and rows beyond n keep whatever they showed.
void TGainForm::LoadGainRows(const std::vector<uint8_t>& bytes, int n) {
    for (int k = 1; k <= std::min(n, RowCount); ++k)
        LoadGainRow(k, bytes);
}

void TGainForm::LoadGainRow(int row, const std::vector<uint8_t>& bytes) {
    Row& r = rows_[row - 1];
    for (int b = 0; b < 4; ++b) {
        // Row k takes bytes 4(k-1) to 4(k-1)+3, and missing bytes read as 0. A 6-byte register
        // gives row 2 the bytes 4, 5, 0 and 0.
        const size_t at = static_cast<size_t>(4 * (row - 1) + b);
        uint8_t value = at < bytes.size() ? bytes[at] : 0;
        // A row without a forced mode keeps its word as the table holds it,
        // sign copies included.
        if (b == 0 && r.forced)
            value = static_cast<uint8_t>((value & 0x0F) | r.mode);
        r.bytes[b]->setText(UpperHex(value));
    }
}

void TGainForm::ShowRowFromTable(int row, const std::vector<uint8_t>& bytes) {
    Row& r = rows_[row - 1];
    LoadGainRow(row, bytes);
    // The loaded bytes go back through the row so its decimal text follows them.
    const std::vector<uint8_t> word = r.value->Bytes();
    r.value->ShowBytes(word);
    ShowRowDb(row);
    // Cleared last because setting the decimal text runs FloatEnter, which marks the row edited.
    r.edited = false;
}

void TGainForm::ShowGainWindow(int subAddress, int rows, const std::vector<std::string>& descriptions) {
    // The row count is clamped to 1..8, so 12 gives 8. Rows beyond descriptions.size() keep their
    // earlier descriptions.
    rows = std::clamp(rows, 1, RowCount);
    const std::vector<uint8_t> bytes = table_.GetData(subAddress);
    for (int k = 1; k <= rows && k <= static_cast<int>(descriptions.size()); ++k) {
        rows_[k - 1].description->setText(QString::fromStdString(descriptions[k - 1]));
        rows_[k - 1].description->setCursorPosition(0);
    }
    address_->setText(QString::fromStdString(ByteEditText(static_cast<uint8_t>(subAddress))));
    // Remembered for RefreshFromTable and for the write's question when the typed address differs.
    openedOn_ = subAddress;
    for (int k = 1; k <= rows; ++k)
        ShowRowFromTable(k, bytes);
    show();
    raise();
    activateWindow();
}

void TGainForm::FocusRow(int row) {
    if (row < 1 || row > RowCount)
        return;
    QLineEdit* edit = rows_[row - 1].floatEdit;
    edit->setFocus();
    edit->selectAll();
}

void TGainForm::RefreshFromTable() {
    // A hidden window, or one never opened on a register (openedOn_ negative), ignores refreshes.
    if (!isVisible() || openedOn_ < 0)
        return;
    const std::vector<uint8_t> bytes = table_.GetData(openedOn_);
    for (int k = 1; k <= rowsInUse_; ++k) {
        Row& r = rows_[k - 1];
        if (!r.edited) {
            // A source changed meanwhile (a file, a preset) is the row's mode now.
            const size_t first = static_cast<size_t>(4 * (k - 1));
            // Re-reading the mode from the table's first byte lets a forced row take the mode of a
            // new source instead of imposing its old one.
            if (r.forced && first < bytes.size())
                r.mode = ModeOfWord(bytes[first]);
            ShowRowFromTable(k, bytes);
            continue;
        }
        std::vector<uint8_t> word(4, 0);
        for (size_t b = 0; b < 4 && 4 * (k - 1) + b < bytes.size(); ++b)
            word[b] = bytes[4 * (k - 1) + b];
        // An edited row keeps the user's values and is only given the table's current word to
        // compare against.
        r.value->MarkUnsentAgainst(word);
    }
}

void TGainForm::FloatEnter(int row) {
    rows_[row - 1].edited = true;
    rows_[row - 1].value->TextToBytes();
    ForceRowMode(row);
    ShowRowDb(row);
}

void TGainForm::HexEnter(int row) {
    rows_[row - 1].edited = true;
    rows_[row - 1].value->BytesToText();
    ForceRowMode(row);
    ShowRowDb(row);
}

void TGainForm::DbEnter(int row) {
    Row& r = rows_[row - 1];
    const std::string text = r.dbEdit->text().toStdString();
    // "Negative Infinity" is the text ShowRowDb writes for a zero gain, and its first letter is
    // the only one checked.
    if (!text.empty() && text[0] == 'N')
        return; // "Negative Infinity": there is no gain to take from it
    r.edited = true;
    // Gain is 10^(dB/20). 6 dB gives about 1.99526 and -20 dB gives 0.1. 5000 dB is clamped to
    // 1000, giving 1e50.
    const double gain = std::pow(10.0, 0.05 * std::clamp(ParseDecimal(text), -DbLimit, DbLimit));
    char shown[40];
    // %.15g keeps 15 significant digits, enough for the decimal entry to rebuild the same gain.
    std::snprintf(shown, sizeof shown, "%.15g", gain);
    r.floatEdit->setText(shown);
    r.floatEdit->setCursorPosition(0); // a long number shows from its start
    r.value->TextToBytes();
    ForceRowMode(row);
}

void TGainForm::ForceRowMode(int row) {
    Row& r = rows_[row - 1];
    if (!r.forced)
        return;
    // Keeps the low nibble of the first byte and puts the row's mode in the high one; an unforced
    // row is left alone.
    r.bytes[0]->SetValue(static_cast<uint8_t>((r.bytes[0]->Value() & 0x0F) | r.mode));
}

void TGainForm::ShowRowDb(int row) {
    Row& r = rows_[row - 1];
    // Bytes are taken in edit order, with the first edit holding bits 31:24.
    const Fixed523 word{r.bytes[0]->Value(), r.bytes[1]->Value(), r.bytes[2]->Value(), r.bytes[3]->Value()};
    const double db = Fixed523ToDb(word);
    // Compared exactly because Fixed523ToDb returns this value as a marker, not as a computed
    // result.
    if (db == MinusInfinityDb) {
        r.dbEdit->setText("Negative Infinity");
        r.dbEdit->setCursorPosition(0);
        return;
    }
    char shown[40];
    // Eight decimals, so 6 dB shows as about 6.02059991.
    std::snprintf(shown, sizeof shown, "%2.8f", db);
    r.dbEdit->setText(shown);
    r.dbEdit->setCursorPosition(0);
}

bool TGainForm::WriteGainRegister() {
    const std::optional<int> typed = ParseAddress(address_->text());
    // A register the map does not define has a size of 0 or less. Such an address, like an
    // unparseable one, is reported and nothing is written.
    if (!typed || table_.GetSize(*typed) <= 0) {
        hooks_.ShowMessage("\"" + address_->text().toStdString() +
                           "\" is not a register: enter one or two hex digits of a register the register map "
                           "defines. Nothing was written.");
        return false;
    }
    const uint8_t subAddress = static_cast<uint8_t>(*typed);
    // A typed address other than the opened one must be confirmed; answering no returns false with
    // nothing written.
    if (subAddress != openedOn_ &&
        !hooks_.AskYesNo(QString("Write these words to register %1 instead of %2, the register this window "
                                 "was opened on?")
                             .arg(RegisterText(table_, subAddress), RegisterText(table_, openedOn_))
                             .toStdString()))
        return false;
    // Zero-initialised and filled from all eight rows, hidden ones too; the register's size
    // decides how much is used.
    std::array<uint8_t, 4 * RowCount> buffer{};
    for (int k = 0; k < RowCount; ++k)
        for (int b = 0; b < 4; ++b)
            buffer[static_cast<size_t>(4 * k + b)] = rows_[k].bytes[b]->Value();
    // The register decides how much is sent: rows beyond it (hidden ones
    // still holding an earlier register's words) are neither sent nor
    // stored.
    const int count = std::clamp(table_.GetSize(subAddress), 0, static_cast<int>(buffer.size()));
    bus_.I2CWrite(table_.DeviceAddress(), subAddress, count, buffer.data());
    // The table takes the same bytes whatever the transfer's outcome; no bus result is checked
    // here.
    table_.SetData(subAddress, std::span<const uint8_t>(buffer.data(), static_cast<size_t>(count)));
    table_.NoteSent(subAddress);
    // The window now shows the register it wrote, as the table holds it.
    openedOn_ = subAddress;
    // Every row is cleared, so the next refresh shows the table's contents again.
    for (Row& r : rows_)
        r.edited = false;
    hooks_.RefreshAll();
    hooks_.UpdateGainIndicators();
    return true;
}

// The window hides only when the write went ahead; a rejected address or a declined question
// leaves it open.
void TGainForm::AOKBitBtnClick() {
    if (WriteGainRegister())
        hide();
}

void TGainForm::ApplyBitBtnClick() {
    WriteGainRegister();
}

void TGainForm::CancelBitBtnClick() {
    hide();
}

// Only hides the window: QDialog::reject is not called, so no rejected or finished signal is
// emitted and the fields keep their text.
void TGainForm::reject() {
    CancelBitBtnClick();
}

void TGainForm::TogglesuiButtonClick() {
    // Each press swaps which of rows 1 and 2 gets 0 and which gets 1. The text change runs each
    // row's decimal entry, but nothing is written until Apply or OK.
    rows_[0].floatEdit->setText(toggleGivesZeroFirst_ ? "0" : "1");
    rows_[1].floatEdit->setText(toggleGivesZeroFirst_ ? "1" : "0");
    toggleGivesZeroFirst_ = !toggleGivesZeroFirst_;
}
