/*
 * Builds the dynamic range compression panel and carries out its buttons against the register
 * table through TCompression. The constructor lays out two tab pages and then builds the filters,
 * selectors, calculator and file controls, with NameTheTarget last because it finds their buttons
 * by object name. Each filter pairs an editable alpha row with a read-only 1 - alpha row, kept in
 * step by Enter and ConvertHexToFloat, and SEND packs all three filters into the energy and
 * attack/decay registers of the selected compressor. RefreshDrc reloads the rows from the table,
 * and AdjustToSampleRate updates time constants, the calculator rate and the selector labels when
 * the device rate changes.
 */
#include "DrcPanel.h"

#include "ByteEdit.h"
#include "Compressionunit.h"
#include "Configdataunit.h"
#include "Conversions.h"
#include "DecimalHexRow.h"
#include "HandlerGuard.h"
#include "MainWindowHooks.h"
#include "MuteBracket.h"
#include "Placement.h"
#include "RadioGroup.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <stdexcept>

namespace {

// Layout: the compressor selector and the control mode across the top,
// seen whatever else is; below them more controls than one panel face
// holds, so two pages. The first holds the energy, attack and decay filters
// with SEND and CANCEL; the second the alpha calculator and the parameter
// files. Every button that writes names the compressor it writes to.
constexpr int SelectorsTop = BlockPanel::TitleHeight + 2;
constexpr int SelectorsHeight = 40;
// The pages begin 2 pixels below the selector strip, so the selectors stay visible whichever page
// is open.
constexpr int PagesTop = SelectorsTop + SelectorsHeight + 2;
constexpr int PageWidth = BlockPanel::Width - 12;
constexpr int GroupTitle = 18;
constexpr int FieldHeight = 22;
// Step between byte edits; ByteEditsWidth also sizes each decimal field from it, so a field spans
// its four byte edits.
constexpr int HexPitch = 37;
// A filter: its fields and buttons on one line, its bytes on the next.
constexpr int FilterHeight = 24 + 38;
// The three filters share one box.
constexpr int FiltersHeight = GroupTitle + 3 * FilterHeight + 2;

// A text set by the program; one wider than its field shows from its start.
void ShowText(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
    // A field the user is editing keeps its cursor where it was.
    if (!edit->hasFocus())
        edit->setCursorPosition(0);
}

// A text the calculation needs as a number; anything else ends the action
// with the error the user sees.
double NumberOf(const QLineEdit* edit) {
    const std::string text = edit->text().toStdString();
    if (const std::optional<double> value = ParseWholeDecimal(text))
        return *value;
    // For the text "abc" the message is "'abc' is not a valid floating point value"; nothing after
    // the call runs.
    throw std::invalid_argument("'" + text + "' is not a valid floating point value");
}

} // namespace

TDrcPanel::TDrcPanel(TConfigDataUnit& table, TCompression& compression, const DisplayStrip& strip,
                     IMainWindowHooks& hooks, const QString& startDirectory, std::function<int()> sampleRate,
                     QWidget* parent)
    : BlockPanel("PanelDRC", "DYNAMIC RANGE COMPRESSION", parent), table_(table), compression_(compression),
      strip_(strip), hooks_(hooks), startDirectory_(startDirectory), sampleRate_(std::move(sampleRate)) {
    auto* pages = new QTabWidget(this);
    pages->setObjectName("DRCPagesTabWidget");
    pages->setGeometry(6, PagesTop, PageWidth, Height - PagesTop - 3);
    // The pages get their parent when addTab takes them.
    filtersPage_ = new QWidget;
    filtersPage_->setObjectName("DRCFiltersPage");
    settingsPage_ = new QWidget;
    settingsPage_->setObjectName("DRCSettingsPage");
    // The tabs are drawn light, so their captions are dark.
    QPalette tabColours = pages->tabBar()->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        tabColours.setColor(role, QColor(15, 27, 51));
    pages->tabBar()->setPalette(tabColours);
    // The pages keep the panel's navy and its light text.
    for (QWidget* page : {filtersPage_, settingsPage_}) {
        page->setAutoFillBackground(true);
        page->setPalette(palette());
    }
    pages->addTab(filtersPage_, "Alpha E, A && D");
    pages->addTab(settingsPage_, "Control, Calculator && Files");
    // Order matters: BuildSelectors creates selectGroup_, and the filters, files and calculator
    // builders create the SEND, ENTER, LOAD and Alpha buttons that NameTheTarget looks up by name
    // and uses without a null check.
    BuildFilters();
    BuildSelectors();
    BuildCalculator();
    BuildFiles();
    NameTheTarget();
}

void TDrcPanel::BuildFilters() {
    using Handler = void (TDrcPanel::*)();
    struct FilterDefinition {
        const char* letter; // "E", "A", "D"
        const char* field;  // "Energy"
        Handler enter, change, convert;
    };
    // One row per filter in Energy, Attack, Decay order, matching the indices used for filters_
    // and the refresh offsets; each binds the ENTER, live-change and hex-convert handlers.
    static constexpr std::array<FilterDefinition, FilterCount> definitions = {{
        {"E", "Energy", &TDrcPanel::DRCAlphaEgosuiButtonClick, &TDrcPanel::EnergyAlphaChange,
         &TDrcPanel::DRCAlphaEHexgosuiButtonClick},
        {"A", "Attack", &TDrcPanel::DRCAlphaAgosuiButtonClick, &TDrcPanel::AttackAlphaChange,
         &TDrcPanel::DRCAlphaAHexgosuiButtonClick},
        {"D", "Decay", &TDrcPanel::DRCAlphaDgosuiButtonClick, &TDrcPanel::DecayAlphaChange,
         &TDrcPanel::DRCAlphaDHexgosuiButtonClick},
    }};
    auto* filters = new QGroupBox(
        "ENERGY 0x98 / 0x9D, ATTACK && DECAY 0x9C / 0xA1 (DRC1 / DRC2) (Max Alpha = 16)", filtersPage_);
    filters->setObjectName("EnergyGroupBox");
    filters->setGeometry(2, 2, PageWidth - 8, FiltersHeight);

    constexpr int nameWidth = 52;
    // Every decimal field is as wide as its four byte edits, so each byte row lines up under its
    // own field.
    const int fieldWidth = DecimalHexRow::ByteEditsWidth(HexPitch);
    for (int f = 0; f < FilterCount; ++f) {
        const FilterDefinition& d = definitions[static_cast<size_t>(f)];
        const QString letter = d.letter;
        QGroupBox* group = filters;
        // Each filter takes one FilterHeight band: fields and buttons at y, bytes at y + 24, the
        // time constant at y + 40.
        const int y = GroupTitle + f * FilterHeight;
        const int x1 = 6 + nameWidth, x2 = x1 + fieldWidth + 6, x3 = x2 + fieldWidth + 6;

        PlaceLabel(group, "Alpha " + letter, {6, y, nameWidth, FieldHeight});
        QLineEdit* alpha = PlaceEdit(group, QString(d.field) + "Alpha", "0.0",
                                     {x1, y, fieldWidth, FieldHeight}, "Alpha " + letter);
        QLineEdit* minus = PlaceEdit(group, QString("Minus") + d.field + "Alpha", "0.0",
                                     {x2, y, fieldWidth, FieldHeight}, "1 - Alpha " + letter);
        // 1 - alpha is derived from alpha and never typed.
        minus->setEnabled(false);

        QStringList alphaNames, minusNames;
        for (int i = 1; i <= 4; ++i) {
            alphaNames << QString("Alpha%1HexEdit%2").arg(letter).arg(i);
            // The 1 - alpha bytes are numbered 5 to 8 after alpha's 1 to 4, e.g. AlphaEHexEdit5 is
            // the first byte of 1 - alpha E.
            minusNames << QString("Alpha%1HexEdit%2").arg(letter).arg(i + 4);
        }
        std::vector<ByteEdit*> alphaEdits =
            DecimalHexRow::BuildByteEdits(group, alphaNames, "Alpha " + letter, x1, y + 24, HexPitch);
        std::vector<ByteEdit*> minusEdits =
            DecimalHexRow::BuildByteEdits(group, minusNames, "1 - Alpha " + letter, x2, y + 24, HexPitch);
        for (ByteEdit* edit : minusEdits)
            edit->setEnabled(false);

        QPushButton* enter = PlaceButton(group, QString("DRCAlpha%1gosuiButton").arg(letter), "ENTER",
                                         {x3, y, 60, FieldHeight}, "Update Hex and Send Data to Device");
        enter->setAccessibleName("Alpha " + letter + " ENTER");
        QPushButton* convert =
            PlaceButton(group, QString("DRCAlpha%1HexgosuiButton").arg(letter), "Convert Hex to Float",
                        {x3 + 66, y, group->width() - x3 - 74, FieldHeight}, "Update Float value");
        convert->setAccessibleName("Alpha " + letter + " Convert Hex to Float");

        // The time constant the alpha stands for, entered or shown in ms.
        Filter& filter = filters_[static_cast<size_t>(f)];
        filter.timeConstantEdit = PlaceEdit(group, QString(d.field) + "TimeConstantEdit", QString(),
                                            {x3, y + 40, 84, FieldHeight}, "Alpha " + letter + " time constant in ms");
        filter.timeConstantEdit->setToolTip("A time constant in ms; Enter fills alpha " + letter +
                                            " as the calculator does, at the device's rate. SEND sends it.");
        filter.timeConstant =
            PlaceLabel(group, QString(), {x3 + 88, y + 40, group->width() - x3 - 96, FieldHeight});
        filter.timeConstant->setObjectName(QString(d.field) + "TimeConstantLabel");
        // Capturing f gives each time-constant edit a handler bound to its own filter.
        ConnectGuarded(filter.timeConstantEdit, &QLineEdit::editingFinished, this,
                       [this, f] { TimeConstantEntered(f); });
        filter.alpha = new DecimalHexRow(alpha, std::move(alphaEdits), this);
        filter.minus = new DecimalHexRow(minus, std::move(minusEdits), this);
        // The 1 - alpha field only shows; its bytes follow the alpha.
        filter.minus->SetChangeAction({});
        // Every change to the alpha text runs the filter's change handler, which calls Enter in
        // its typing mode.
        filter.alpha->SetChangeAction([this, change = d.change] { (this->*change)(); });

        ConnectGuarded(enter, &QPushButton::clicked, this, d.enter);
        ConnectGuarded(convert, &QPushButton::clicked, this, d.convert);
        // Fills the time constant once both rows exist; the starting text "0.0" is outside 0 <
        // alpha < 1, so it shows "-".
        ShowTimeConstant(f);
    }

    const int buttonsY = 2 + FiltersHeight + 4;
    // Created without a caption; NameTheTarget fills it in with the chosen compressor.
    QPushButton* send = PlaceButton(filtersPage_, "DRCApplysuiButton", QString(), {250, buttonsY, 220, 26});
    QPushButton* cancel =
        PlaceButton(filtersPage_, "DRCCancellsuiButton", "CANCEL", {476, buttonsY, 112, 26});
    ConnectGuarded(send, &QPushButton::clicked, this, &TDrcPanel::DRCApplysuiButtonClick);
    ConnectGuarded(cancel, &QPushButton::clicked, this, &TDrcPanel::DRCCancellsuiButtonClick);
}

void TDrcPanel::BuildSelectors() {
    selectGroup_ = new RadioGroup("DRC (DAP Channel)", this);
    selectGroup_->setObjectName("DRCSelectRadioGroup");
    selectGroup_->SetColumns(2);
    selectGroup_->setGeometry(6, SelectorsTop, 220, SelectorsHeight);
    selectGroup_->SetItems({"DRC1 (1,2,3)", "DRC2 (4)"});
    selectGroup_->SetItemIndex(0);

    controlGroup_ = new RadioGroup("DRC Control (0x96, 0x97)", this);
    controlGroup_->setObjectName("DRCControlRadioGroup");
    controlGroup_->SetColumns(3);
    controlGroup_->setGeometry(232, SelectorsTop, Width - 238, SelectorsHeight);
    controlGroup_->SetItems({"No DRC", "Pre-Volume DRC", "Post-Volume DRC"});
    // The panel starts on "No DRC", so a device without compression is left
    // alone by the first refresh.
    controlGroup_->SetItemIndex(TCompression::NoDrc);

    ConnectGuarded(selectGroup_, &RadioGroup::Click, this, &TDrcPanel::DRCSelectRadioGroupClick);
    ConnectGuarded(controlGroup_, &RadioGroup::Click, this, &TDrcPanel::DRCControlRadioGroupClick);
    // Connected after the guarded refresh, so on a click the rows reload first and then the
    // buttons are relabelled for the new target.
    connect(selectGroup_, &RadioGroup::Click, this, &TDrcPanel::NameTheTarget);
}

// "SEND Alpha E, A & D to DRC2", "LOAD File into DRC2", "Alpha E into DRC2".
void TDrcPanel::NameTheTarget() {
    // Index 1 names DRC2; any other index, including no selection, names DRC1.
    const QString target = selectGroup_->ItemIndex() == 1 ? "DRC2" : "DRC1";
    findChild<QPushButton*>("DRCApplysuiButton")->setText("SEND Alpha E, A && D to " + target);
    findChild<QPushButton*>("DRCParameterssuiButton")->setText("LOAD File into " + target);
    for (const char* letter : {"E", "A", "D"}) {
        auto* button = findChild<QPushButton*>(QString("DRCAlphaUpdate%1suiButton").arg(letter));
        button->setText(QString("Alpha %1 into %2").arg(letter, target));
        auto* enter = findChild<QPushButton*>(QString("DRCAlpha%1gosuiButton").arg(letter));
        enter->setAccessibleName(QString("Alpha %1 ENTER into %2").arg(letter, target));
    }
}

void TDrcPanel::BuildCalculator() {
    auto* group = new QGroupBox("Alpha Calculator", settingsPage_);
    group->setObjectName("AlphaCalculatorGroupBox");
    group->setGeometry(2, 2, PageWidth - 10, 112);

    struct Field {
        const char* name;
        const char* label;
        const char* text;
        int x, width;
        QLineEdit** edit;
    };
    // Each entry stores the edit it creates in the member it points to, so the loop sets all three
    // members.
    const Field fields[] = {
        {"TimeConstantEdit", "Time Constant (ms)", "0", 8, 120, &timeConstantEdit_},
        {"SampleRateEdit", "Data Rate (Hz)", "48000", 134, 100, &sampleRateEdit_},
        {"AlphaEdit", "Alpha", "0", 240, 140, &alphaEdit_},
    };
    for (const Field& f : fields) {
        QLabel* label = PlaceLabel(group, f.label, {f.x, GroupTitle, f.width, 16});
        *f.edit = PlaceEdit(group, f.name, f.text, {f.x, GroupTitle + 16, f.width, FieldHeight}, f.label);
        label->setBuddy(*f.edit);
    }
    const int row2 = GroupTitle + 44;
    calculateButton_ = PlaceButton(group, "DRCAlphaCalcsuiButton", "Calculate", {8, row2, 120, FieldHeight});
    // The calculation also runs when the focus comes to the button or leaves it.
    calculateButton_->installEventFilter(this);
    ConnectGuarded(calculateButton_, &QPushButton::clicked, this, &TDrcPanel::DRCAlphaCalcsuiButtonClick);
    PlaceLabel(group, "Send Alpha E, A or D to Device", {134, row2, 250, FieldHeight});

    using Handler = void (TDrcPanel::*)();
    const std::array<std::pair<const char*, Handler>, FilterCount> transfers = {{
        {"E", &TDrcPanel::DRCAlphaUpdateEsuiButtonClick},
        {"A", &TDrcPanel::DRCAlphaUpdateAsuiButtonClick},
        {"D", &TDrcPanel::DRCAlphaUpdateDsuiButtonClick},
    }};
    for (int f = 0; f < FilterCount; ++f) {
        const QString letter = transfers[static_cast<size_t>(f)].first;
        // Buttons step 140 from x = 134: 134, 274 and 414, each 134 wide.
        QPushButton* button =
            PlaceButton(group, "DRCAlphaUpdate" + letter + "suiButton", "Alpha " + letter,
                        {134 + f * 140, row2 + 24, 134, FieldHeight},
                        "Update Alpha " + letter + " Float and Hex and Send Data to Device");
        ConnectGuarded(button, &QPushButton::clicked, this, transfers[static_cast<size_t>(f)].second);
    }
}

void TDrcPanel::BuildFiles() {
    auto* group = new QGroupBox("DRC PARAMETER FILES created in RoomFit", settingsPage_);
    group->setObjectName("DRCParametersGroupBox");
    group->setGeometry(2, 120, PageWidth - 10, 92);
    fileCombo_ = new QComboBox(group);
    fileCombo_->setObjectName("DRCParametersComboBox");
    fileCombo_->setEditable(true);
    // Typed text is not added as an item to the list.
    fileCombo_->setInsertPolicy(QComboBox::NoInsert);
    fileCombo_->setMaxVisibleItems(16);
    fileCombo_->setGeometry(8, GroupTitle + 4, 300, 24);
    fileCombo_->setAccessibleName("DRC parameter file");
    fileCombo_->lineEdit()->setAccessibleName("DRC parameter file name");
    QPushButton* load =
        PlaceButton(group, "DRCParameterssuiButton", "LOAD File", {8, GroupTitle + 38, 200, 26},
                    "Send the Contents of this file to the device.");
    QPushButton* examples =
        PlaceButton(group, "DRCExamplesuiButton", "DRC EXAMPLES", {214, GroupTitle + 38, 140, 26});
    ConnectGuarded(load, &QPushButton::clicked, this, &TDrcPanel::DRCParameterssuiButtonClick);
    ConnectGuarded(examples, &QPushButton::clicked, this, &TDrcPanel::DRCExamplesuiButtonClick);
}

namespace {
// Just beyond what a 5.23 word holds, so both ends still saturate.
constexpr double AlphaLimit = 17.0;
} // namespace

int TDrcPanel::EnergyRegister() const {
    // Follows the selector: DRC2 uses 0x9D, anything else 0x98; the parameter and attack/decay
    // registers are reached by offsets from it.
    return selectGroup_->ItemIndex() == 1 ? TCompression::Drc2EnergyRegister
                                          : TCompression::Drc1EnergyRegister;
}

void TDrcPanel::RefreshDrc(RefreshCause cause) {
    // A poll while the panel is visible keeps the rows as they are and only compares them with the
    // table; any other refresh overwrites them.
    const bool keepRows = cause == RefreshCause::Poll && !isHidden();
    const int energy = EnergyRegister();
    const std::vector<uint8_t> energyBytes = compression_.ShowEnergy(energy);
    const std::vector<uint8_t> attackDecay =
        compression_.ShowAttackDecay(energy + TCompression::AttackDecayOffset);
    // Energy holds alpha E then 1 - alpha E; attack/decay holds attack in bytes 0-7 and decay in
    // 8-15, each alpha then 1 - alpha. Padding to 8 and 16 bytes guarantees 8 bytes behind every
    // pointer.
    const uint8_t* held[FilterCount] = {energyBytes.data(), attackDecay.data(), attackDecay.data() + 8};
    for (int f : {Energy, Attack, Decay}) {
        const Filter& filter = filters_[static_cast<size_t>(f)];
        const std::vector<uint8_t> alpha(held[f], held[f] + 4), minus(held[f] + 4, held[f] + 8);
        if (keepRows) {
            filter.alpha->MarkUnsentAgainst(alpha);
            filter.minus->MarkUnsentAgainst(minus);
        } else {
            filter.alpha->ShowBytes(alpha);
            filter.minus->ShowBytes(minus);
            ShowTimeConstant(f);
        }
    }
    if (keepRows)
        return;
    // A different mode runs the group's click: the canonical rewrite.
    controlGroup_->SetItemIndex(compression_.GetControlMode());
}

void TDrcPanel::AdjustToSampleRate(bool highRate) {
    for (int f = 0; f < FilterCount; ++f)
        ShowTimeConstant(f);
    // The calculator's rate follows the device's until the user types another.
    if (sampleRate_ && sampleRateEdit_->text() == calculatorRate_) {
        calculatorRate_ = QString::number(sampleRate_());
        sampleRateEdit_->setText(calculatorRate_);
    }
    // The selector is relabelled only when the rate class changes, because that also resets the
    // choice to DRC1.
    if (selectorBuiltForHighRate_ == highRate)
        return;
    selectorBuiltForHighRate_ = highRate;
    // At the high rates DRC1 covers DAP channels 1 and 2 only.
    selectGroup_->SetItems({highRate ? "DRC1(1,2)" : "DRC1(1,2,3)", "DRC2(4)"});
    selectGroup_->SetItemIndex(0);
}

void TDrcPanel::FillDrcFileCombo() {
    compression_.ScanDrcFiles(startDirectory_.toStdString());
    FillDataFileCombo(*fileCombo_, compression_.FileList(), hooks_);
    // A long name shows from its start.
    fileCombo_->lineEdit()->setCursorPosition(0);
}

void TDrcPanel::Enter(int filter, bool whileTyping) {
    const Filter& f = filters_[static_cast<size_t>(filter)];
    // The alpha bytes are updated from the text first, and the time constant follows the new text.
    f.alpha->TextToBytes();
    const std::optional<double> alpha = ParseWholeDecimal(f.alpha->Decimal()->text().toStdString());
    ShowTimeConstant(filter);
    // Half a number ("-", "1e") while it is being typed: 1 - alpha waits.
    if (!alpha && whileTyping)
        return;
    // An alpha beyond the format is stored saturated; 1 - alpha is taken
    // from a value in the format's range too, never from an infinity.
    const double value = std::clamp(NumberOf(f.alpha->Decimal()), -AlphaLimit, AlphaLimit);
    ShowText(f.minus->Decimal(), TCompression::GeneralText(1.0 - value));
    f.minus->TextToBytes();
}

void TDrcPanel::ConvertHexToFloat(int filter) {
    const Filter& f = filters_[static_cast<size_t>(filter)];
    // Goes the other way: alpha text from its bytes, then 1 - alpha is recomputed and passed
    // through its bytes so its text shows what the bytes hold.
    f.alpha->BytesToText();
    const double value = NumberOf(f.alpha->Decimal());
    ShowText(f.minus->Decimal(), TCompression::GeneralText(1.0 - value));
    f.minus->TextToBytes();
    f.minus->BytesToText();
}

void TDrcPanel::ShowTimeConstant(int filter) {
    const Filter& f = filters_[static_cast<size_t>(filter)];
    // Skips a filter whose widgets do not exist yet.
    if (!f.timeConstant || !f.alpha)
        return;
    // Without a rate source the rate is 0, for which TimeConstantMs gives nothing, so the field
    // shows "-".
    const int rate = sampleRate_ ? sampleRate_() : 0;
    const std::optional<double> alpha = ParseWholeDecimal(f.alpha->Decimal()->text().toStdString());
    const std::optional<double> ms = alpha ? TCompression::TimeConstantMs(*alpha, rate) : std::nullopt;
    // What the user is typing stays.
    if (!f.timeConstantEdit->hasFocus() || !f.timeConstantEdit->isModified())
        f.timeConstantEdit->setText(ms ? QString::number(*ms, 'g', 6) : QString("-"));
    f.timeConstant->setText(QString("ms at %1 Hz").arg(rate));
    f.timeConstant->setToolTip(QString("The time constant this alpha stands for at %1 Hz").arg(rate));
}

void TDrcPanel::TimeConstantEntered(int filter) {
    const Filter& f = filters_[static_cast<size_t>(filter)];
    // Only typing sets the modified flag, so finishing an edit the program filled does nothing;
    // clearing it keeps the same text from being applied twice.
    if (!f.timeConstantEdit->isModified())
        return;
    f.timeConstantEdit->setModified(false);
    // As the calculator does it, at the device's rate: 0 ms counts as 1 ms.
    double t = NumberOf(f.timeConstantEdit);
    if (t == 0.0) {
        f.timeConstantEdit->setText("1");
        t = 1.0;
    }
    const int rate = sampleRate_ ? sampleRate_() : 0;
    // With no rate 1 Hz is used, so the sample count is never zero for a non-zero time.
    const double hertz = rate == 0 ? 1.0 : rate;
    // The alpha field's change fills the bytes and 1 - alpha; nothing is sent.
    ShowText(f.alpha->Decimal(), TCompression::AlphaText(TCompression::CalcAlpha(t, hertz)));
}

std::vector<uint8_t> TDrcPanel::FilterBytes(int filter) const {
    const Filter& f = filters_[static_cast<size_t>(filter)];
    // Eight bytes in register order: alpha's four, then 1 - alpha's four.
    std::vector<uint8_t> bytes = f.alpha->Bytes();
    const std::vector<uint8_t> minus = f.minus->Bytes();
    bytes.insert(bytes.end(), minus.begin(), minus.end());
    return bytes;
}

void TDrcPanel::DRCApplysuiButtonClick() {
    const int energy = EnergyRegister();
    const std::vector<uint8_t> energyBytes = FilterBytes(Energy);
    compression_.StoreEnergy(energy, std::span<const uint8_t, 8>(energyBytes.data(), 8));
    // Energy goes out first, then the three parameter registers between it and attack/decay, then
    // attack/decay.
    table_.WriteRegister(energy);
    // T, K and O go out as the table holds them.
    for (int parameter = energy + 1; parameter < energy + TCompression::AttackDecayOffset; ++parameter)
        table_.WriteRegister(parameter);
    std::vector<uint8_t> attackDecay = FilterBytes(Attack);
    const std::vector<uint8_t> decay = FilterBytes(Decay);
    attackDecay.insert(attackDecay.end(), decay.begin(), decay.end());
    compression_.StoreAttackDecay(energy + TCompression::AttackDecayOffset,
                                  std::span<const uint8_t, 16>(attackDecay.data(), 16));
    // Sixteen bytes: attack alpha, 1 - attack, decay alpha, 1 - decay.
    table_.WriteRegister(energy + TCompression::AttackDecayOffset);
}

void TDrcPanel::DRCCancellsuiButtonClick() {
    // Cancel drops unsent edits by having every panel reload from the table.
    hooks_.RefreshAll();
}

void TDrcPanel::DRCSelectRadioGroupClick() {
    // Switching compressor reloads, so the rows show the newly chosen registers.
    hooks_.RefreshAll();
}

void TDrcPanel::DRCControlRadioGroupClick() {
    // The bracket lives through the whole mode write, so all ten registers (two control, eight
    // channel) go out while it is open.
    TMuteBracket bracket(table_);
    compression_.SetControlMode(controlGroup_->ItemIndex());
}

void TDrcPanel::DRCAlphaCalcsuiButtonClick() {
    double t = NumberOf(timeConstantEdit_);
    // 0 ms or 0 Hz becomes 1 and the field shows it; 10 ms at 48000 Hz gives about 0.002081,
    // written with 18 decimals.
    if (t == 0.0) {
        timeConstantEdit_->setText("1");
        t = 1.0;
    }
    double f = NumberOf(sampleRateEdit_);
    if (f == 0.0) {
        sampleRateEdit_->setText("1");
        f = 1.0;
    }
    ShowText(alphaEdit_, TCompression::AlphaText(TCompression::CalcAlpha(t, f)));
}

bool TDrcPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == calculateButton_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Only the user's moves count: the focus leaving with the window (an
        // error box taking it) must not calculate, and so show, once more.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            RunGuarded(this, [this] { DRCAlphaCalcsuiButtonClick(); });
    }
    return BlockPanel::eventFilter(watched, event);
}

void TDrcPanel::TransferAlpha(int filter) {
    // Copies the calculator's alpha into the filter and fills both rows strictly, so a non-number
    // throws; SEND then writes all three filters, not only this one.
    filters_[static_cast<size_t>(filter)].alpha->Decimal()->setText(alphaEdit_->text());
    Enter(filter, false);
    DRCApplysuiButtonClick();
}

void TDrcPanel::DRCParameterssuiButtonClick() {
    // The target is read before anything loads; DRC2 loads the same file shifted by 5 registers,
    // onto its own energy, parameter and attack/decay registers.
    const bool drc2 = selectGroup_->ItemIndex() == 1;
    TMuteBracket bracket(table_);
    const std::string file = ChosenDataFile(*fileCombo_, startDirectory_.toStdString());
    const FileReport report = table_.LoadKeyedFile(file, drc2 ? TCompression::Drc2Offset : 0);
    if (!report.problems.empty())
        strip_.HelpfulCommentsLabel->setText(fileCombo_->currentText() + ": " +
                                             QString::fromStdString(ProblemSummary(report.problems)));
    // After the load, the target's control register is also sent.
    table_.WriteRegister(drc2 ? TCompression::Drc2ControlRegister : TCompression::Drc1ControlRegister);
    // Closed before the refresh, so the reload runs after the bracket has ended.
    bracket.Close();
    // The fields show what was loaded (attack and decay come as X
    // records), so a SEND after it does not write the old values back.
    hooks_.RefreshAll();
}

void TDrcPanel::DRCExamplesuiButtonClick() {
    hooks_.OpenDocument(ExamplesDocument);
}

void TDrcPanel::DRCAlphaEgosuiButtonClick() {
    Enter(Energy, false);
}
void TDrcPanel::DRCAlphaAgosuiButtonClick() {
    Enter(Attack, false);
}
void TDrcPanel::DRCAlphaDgosuiButtonClick() {
    Enter(Decay, false);
}
void TDrcPanel::EnergyAlphaChange() {
    // While typing, half a number leaves 1 - alpha unchanged instead of raising an error.
    Enter(Energy, true);
}
void TDrcPanel::AttackAlphaChange() {
    Enter(Attack, true);
}
void TDrcPanel::DecayAlphaChange() {
    Enter(Decay, true);
}
void TDrcPanel::DRCAlphaEHexgosuiButtonClick() {
    // Works from the bytes the user edited, not from the decimal text.
    ConvertHexToFloat(Energy);
}
void TDrcPanel::DRCAlphaAHexgosuiButtonClick() {
    ConvertHexToFloat(Attack);
}
void TDrcPanel::DRCAlphaDHexgosuiButtonClick() {
    ConvertHexToFloat(Decay);
}
void TDrcPanel::DRCAlphaUpdateEsuiButtonClick() {
    // Takes the calculator's alpha into Energy and then sends all three filters.
    TransferAlpha(Energy);
}
void TDrcPanel::DRCAlphaUpdateAsuiButtonClick() {
    TransferAlpha(Attack);
}
void TDrcPanel::DRCAlphaUpdateDsuiButtonClick() {
    TransferAlpha(Decay);
}
