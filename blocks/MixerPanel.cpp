/*
 * Builds the mixer panel as two group boxes in the same place, only one of them visible, and
 * routes every mixing point to the gain entry window. Each point goes into points_ with its
 * button, register, the byte offset of its 32-bit word, whether the word's top nibble holds a
 * source code, and a row name. ShowGainIndicators walks that list to set pictures and tooltips.
 * Output rows also carry source combos: RefreshMixer fills them from TMixers::GetSources, and a
 * click reads them to set each row's source mode before the gain window loads the words.
 */
#include "MixerPanel.h"
#include "Look.h"

#include "Accessibility.h"
#include "Configdataunit.h"
#include "GainEntry.h"
#include "HandlerGuard.h"
#include "Mixersunit.h"
#include "Placement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// DAP channel n's input-mixer register is 0x40 + n, so channels 1 to 4 use 0x41 to 0x44, with one
// 4-byte word per serial input.
constexpr int InputRegister = 0x40; // + DAP channel
const char* const InputNames[8] = {"CH1 (A)", "CH2 (B)", "CH3 (C)", "CH4 (D)",
                                   "CH5 (E)", "CH6 (F)", "CH7 (G)", "CH8 (H)"};
// Only three letters exist, so no output register may be given more than three rows.
constexpr char RowLetters[3] = {'a', 'b', 'c'};

struct Output {
    int subAddress;
    const char* title;
    const char* description;
};
const Output Outputs[4] = {{0xAA, "PWM 1 (S) (0xAA)", "sel op1-4 and Mix to S"},
                           {0xAB, "PWM 2 (T) (0xAB)", "sel op1-4 and Mix to T"},
                           {0xB0, "PWM 3 (Y) (0xB0)", "sel op1-8 and Mix to Y"},
                           {0xB1, "PWM 4 (Z) (0xB1)", "sel op1-8 and Mix to Z"}};
const char* const SourceTexts[4] = {"DAP Ch1  ", "DAP Ch2  ", "DAP Ch3  ", "DAP Ch4  "};

// The input matrix: inputs down, DAP channels across.
constexpr int RowTop = 46, RowPitch = 25;
constexpr int DapLeft = 170, DapPitch = 104, DapWidth = 96;
constexpr QRect MixerPlace{8, 60, 598, 280};

QString RowName(int input, int dap) {
    // Input 3 to DAP 2 gives "r_C_to_ipmix[2]": the input number becomes a letter counted from A.
    return QString("r_%1_to_ipmix[%2]").arg(QChar('A' + input - 1)).arg(dap);
}

} // namespace

TMixerPanel::TMixerPanel(const TConfigDataUnit& table, TMixers& mixers, IGainEntry& gain, QWidget* parent)
    : BlockPanel("PanelMixer", "MIXER CONTROL", parent), table_(table), mixers_(mixers), gain_(gain) {
    auto* input = new QPushButton("Input Mixer", this);
    input->setObjectName("MixerInputsuiButton");
    input->setGeometry(8, 32, 96, 24);
    auto* output = new QPushButton("Output Mixer", this);
    output->setObjectName("MixerOutputsuiButton");
    output->setGeometry(112, 32, 96, 24);
    ConnectGuarded(input, &QPushButton::clicked, this, &TMixerPanel::MixerInputsuiButtonClick);
    ConnectGuarded(output, &QPushButton::clicked, this, &TMixerPanel::MixerOutputsuiButtonClick);

    auto* map = new QFrame(this);
    map->setObjectName("MapPanel");
    map->setGeometry(400, 32, 200, 26);
    legend_ = MakeGainLegend(map, "Mixer", QPoint(4, 2));

    BuildInputMixer();
    BuildOutputMixer();
    MixerInputsuiButtonClick();
}

void TMixerPanel::BuildInputMixer() {
    inputBox_ = new QGroupBox("INPUT MIXER", this);
    inputBox_->setObjectName("MixerInputGroupBox");
    inputBox_->setGeometry(MixerPlace);
    inputBox_->setAutoFillBackground(true);

    PlaceLabel(inputBox_, "Serial Data In", QRect(8, 22, 140, 18));
    for (int line = 0; line < 4; ++line)
        PlaceLabel(inputBox_, QString("SDIN%1").arg(line + 1),
                   QRect(8, RowTop + 2 * line * RowPitch - 9, 50, 2 * RowPitch - 4));
    for (int m = 1; m <= 8; ++m)
        PlaceLabel(inputBox_, InputNames[m - 1], QRect(66, RowTop + (m - 1) * RowPitch - 9, 90, 18));

    for (int n = 1; n <= 4; ++n) {
        auto* box = new QGroupBox(QString("DAP%1").arg(n), inputBox_);
        box->setObjectName(QString("DAP%1InMixGroupBox").arg(n));
        NameAfterTitle(box);
        box->setGeometry(DapLeft + (n - 1) * DapPitch, 22, DapWidth, RowTop + 8 * RowPitch - 30);
        for (int m = 1; m <= 8; ++m) {
            const QString name = QString("DAP%1Ch%2SpeedButton").arg(n).arg(m);
            QToolButton* button =
                MakeMixingPointButton(box, name, QString("DAP%1 from %2").arg(n).arg(InputNames[m - 1]),
                                      QPoint(DapWidth / 2, RowTop + (m - 1) * RowPitch - 22));
            // Input words are not source-coded, so the whole word is gain. For example, DAP 2 from
            // CH3 is register 0x42 at byte offset 8.
            points_.push_back({button, InputRegister + n, 4 * (m - 1), false, RowName(m, n)});
            ConnectGuarded(button, &QToolButton::clicked, this, [this, n, m] { InputPointClick(n, m); });
        }
    }
    auto* blank = new QGroupBox("No DAP Ch 3 at Fs>96KHz", inputBox_);
    blank->setObjectName("MixerBlankGroupBox");
    NameAfterTitle(blank);
    // The blank box takes DAP3's place and covers it whenever it is shown.
    blank->setGeometry(DapLeft + 2 * DapPitch, 22, DapWidth, RowTop + 8 * RowPitch - 30);
    blank->hide();
    PlaceLabel(inputBox_, "Digital Audio Processing Channels (Registers 0x41-0x44)",
               QRect(DapLeft, RowTop + 8 * RowPitch - 4, 4 * DapPitch, 18),
               Qt::AlignHCenter | Qt::AlignVCenter);
}

void TMixerPanel::BuildOutputMixer() {
    outputBox_ = new QGroupBox("OUTPUT MIXER", this);
    outputBox_->setObjectName("MixerOutputGroupBox");
    outputBox_->setGeometry(MixerPlace);
    outputBox_->setAutoFillBackground(true);
    for (int pwm = 1; pwm <= 4; ++pwm) {
        const Output& out = Outputs[pwm - 1];
        auto* box = new QGroupBox(out.title, outputBox_);
        box->setObjectName(QString("PWMGroupBox%1").arg(pwm));
        NameAfterTitle(box);
        // The outputs form a 2 by 2 grid: PWM 1 and 2 on top, 3 and 4 beneath, with 292 pixels
        // between columns and 128 between lines.
        box->setGeometry(8 + ((pwm - 1) % 2) * 292, 22 + ((pwm - 1) / 2) * 128, 284, 120);
        const int rows = TMixers::OutputRows(out.subAddress);
        for (int row = 1; row <= rows; ++row) {
            const QChar letter = RowLetters[row - 1];
            const int y = 24 + (row - 1) * 30;
            PlaceLabel(box, QString("Row %1").arg(letter), QRect(10, y, 40, 22));
            auto* combo = new QComboBox(box);
            combo->setObjectName(QString("PWM%1DAP%2suiComboBox").arg(pwm).arg(letter));
            combo->setAccessibleName(QString("PWM %1 row %2 source").arg(pwm).arg(letter));
            for (const char* text : SourceTexts)
                combo->addItem(text);
            // The first output's second row may also feed nothing chosen:
            // an empty item, read as DAP Ch1.
            if (pwm == 1 && row == 2)
                combo->addItem(QString());
            combo->setGeometry(54, y, 120, 22);
            combos_[static_cast<size_t>(pwm - 1)].push_back(combo);
            // Only the user's choice opens the window; a refresh setting the
            // combo runs nothing.
            ConnectGuarded(combo, &QComboBox::activated, this,
                           [this, pwm, row] { OutputPointClick(pwm, row, true); });

            const QString name = QString("PWM%1DAPCH%2SpeedButton").arg(pwm).arg(letter);
            QToolButton* button = MakeMixingPointButton(
                box, name, QString("PWM %1 row %2 gain").arg(pwm).arg(letter), QPoint(196, y + 11));
            // Output words are source-coded: bits 31:28 hold the row's source, so the pictures
            // mask them off and judge only the gain.
            points_.push_back({button, out.subAddress, 4 * (row - 1), true,
                               QString("row %1 (%2)").arg(letter).arg(out.description)});
            ConnectGuarded(button, &QToolButton::clicked, this,
                           [this, pwm, row] { OutputPointClick(pwm, row, false); });
        }
    }
}

void TMixerPanel::RefreshMixer(RefreshCause cause) {
    // Only a poll while this panel is visible keeps the user's combo choice; every other refresh
    // sets each combo from its register.
    const bool keepCombos = cause == RefreshCause::Poll && !isHidden();
    for (int pwm = 1; pwm <= 4; ++pwm) {
        const std::vector<int> items = mixers_.GetSources(Outputs[pwm - 1].subAddress);
        const auto& combos = combos_[static_cast<size_t>(pwm - 1)];
        // Both bounds are checked, so a register reporting fewer or more sources than there are
        // combos never indexes past either list.
        for (size_t row = 0; row < combos.size() && row < items.size(); ++row) {
            QComboBox* combo = combos[row];
            if (!keepCombos)
                combo->setCurrentIndex(items[row]);
            // After an overwrite the index matches and the mark clears. A kept choice that differs
            // gets the mark and a tooltip naming the source the register holds.
            const bool unsent = combo->currentIndex() != items[row];
            MarkUnsent(combo, unsent,
                       unsent ? QString("Not sent: the device's source is %1").arg(combo->itemText(items[row]))
                              : QString());
        }
    }
}

void TMixerPanel::ShowGainIndicators(TGainPictures& pictures) {
    // points_ is grouped by register, so the table is read once per register, eight times in all,
    // rather than once per point.
    int shownRegister = -1;
    std::vector<uint8_t> bytes;
    for (const MixingPoint& point : points_) {
        if (point.subAddress != shownRegister) {
            shownRegister = point.subAddress;
            bytes = table_.GetData(shownRegister);
        }
        ShowGainIndicator(point, bytes, pictures);
    }
    ShowGainLegend(legend_, pictures);
}

void TMixerPanel::AdjustToSampleRate(bool) {
    // findChild goes by object name, so these names must match the ones given in BuildInputMixer.
    findChild<QGroupBox*>("DAP3InMixGroupBox")->show();
    findChild<QGroupBox*>("DAP4InMixGroupBox")->show();
    findChild<QGroupBox*>("MixerBlankGroupBox")->hide();
}

// One mixer at a time: the other is hidden, so neither its controls nor the
// keyboard focus nor a screen reader reach it.
void TMixerPanel::MixerInputsuiButtonClick() {
    outputBox_->hide();
    inputBox_->show();
}

void TMixerPanel::MixerOutputsuiButtonClick() {
    inputBox_->hide();
    outputBox_->show();
}

void TMixerPanel::InputPointClick(int dap, int input) {
    std::vector<std::string> descriptions;
    for (int m = 1; m <= 8; ++m)
        descriptions.push_back(RowName(m, dap).toStdString());
    // Eight plain gain rows without the toggle button; source modes left over from an earlier
    // output click are cleared first.
    gain_.SetGainLayout(8, false);
    gain_.ClearRowModes();
    gain_.ShowGainWindow(InputRegister + dap, 8, descriptions);
    // The clicked input's row gets the focus; for example, CH3 puts the cursor in row 3.
    gain_.FocusRow(input);
}

void TMixerPanel::OutputPointClick(int pwm, int row, bool sourceChosen) {
    const Output& out = Outputs[pwm - 1];
    const auto& combos = combos_[static_cast<size_t>(pwm - 1)];
    const int rows = static_cast<int>(combos.size());
    // Each row's source is the one its word holds; only a source the user
    // has just chosen in the row's combo replaces it, and that row counts as
    // changed until it is applied.
    const std::vector<int> held = mixers_.GetSources(out.subAddress);
    gain_.SetGainLayout(rows, false);
    gain_.ClearRowModes();
    for (int r = 1; r <= rows; ++r) {
        const size_t at = static_cast<size_t>(r - 1);
        // Example: choosing DAP Ch3 in PWM 1 row b sets row 2's mode to item 2, while row 1 takes
        // its held source. A row beyond the held list gets item 0.
        const int item = sourceChosen && r == row ? combos[at]->currentIndex() : at < held.size() ? held[at] : 0;
        gain_.SetRowMode(r, item);
    }
    gain_.ShowGainWindow(out.subAddress, rows,
                         std::vector<std::string>(static_cast<size_t>(rows), out.description));
    // Only a combo choice marks the row changed, so later refreshes of the gain window keep that
    // pending source until Apply.
    if (sourceChosen)
        gain_.MarkRowChanged(row);
    gain_.FocusRow(row);
}
