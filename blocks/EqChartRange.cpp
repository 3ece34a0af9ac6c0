/*
 * Adds a row under the equaliser panel's chart that sets the chart's gain axis and, when Live is
 * ticked, graphs the stored channel again. The constructor places the Fit button, the preset combo
 * box, the range label and the Live check box on the panel, then connects them to handlers,
 * together with the panel's channel radio group, the named buttons that change stored coefficients
 * and the panel's RefreshSeen signal. Fit and the presets both go through SetRange, which moves
 * the chart axis, the Max and Min up-downs and the label. ShowRange also runs on every change of
 * the axis range, whatever caused it. GraphIfLive computes the cascade response on a frequency
 * grid kept for the last rate, and RefreshSeen calls it only when the device's rate has changed.
 */
#include "EqChartRange.h"

#include "BlockPanel.h"
#include "Configdataunit.h"
#include "Dataclocksunit.h"
#include "EqChart.h"
#include "EqDesign.h"
#include "EqPanel.h"
#include "Equnit.h"
#include "HandlerGuard.h"
#include "Placement.h"
#include "RadioGroup.h"
#include "UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Top = BlockPanel::TitleHeight + 2;

// A preset's position in Presets is its item index in the combo box, which ShowRange and
// EQRangeComboBoxActivated both rely on.
struct Preset {
    const char* caption;
    double lower, upper;
};
const Preset Presets[] = {{"\u00b13 dB", -3, 3},
                          {"\u00b112 dB", -12, 12},
                          {"\u00b124 dB", -24, 24},
                          {"Full", EqChart::StartGainMinimum, EqChart::StartGainMaximum}};

// Four significant digits, so 20.0 shows as "20" and -121.5 as "-121.5".
QString Decibels(double value) {
    return QString::number(value, 'g', 4);
}

} // namespace

TEqChartRange::TEqChartRange(TEqPanel& panel, TConfigDataUnit& table, TDataClocks& clocks)
    : QObject(&panel), panel_(panel), table_(table), clocks_(clocks) {
    setObjectName("EQChartRange");
    constexpr int y = Top + 160;
    QPushButton* fit = PlaceButton(&panel_, "EQFitButton", "Fit", QRect(322, y, 34, 20),
                                   "Fit the gain axis to the curve, in steps of 3 dB.");
    fit->setAccessibleName("Fit the gain axis to the curve");
    presets_ = new QComboBox(&panel_);
    presets_->setObjectName("EQRangeComboBox");
    presets_->setAccessibleName("Gain axis range");
    presets_->setToolTip("Gain axis range");
    for (const Preset& p : Presets)
        presets_->addItem(QString::fromUtf8(p.caption));
    presets_->setPlaceholderText("Range");
    // Index -1 shows the placeholder, so no preset is claimed before one is picked.
    presets_->setCurrentIndex(-1);
    presets_->setGeometry(360, y, 74, 20);
    range_ = PlaceLabel(&panel_, QString(), QRect(438, y, 114, 20));
    range_->setObjectName("EQRangeLabel");
    live_ = new QCheckBox("Live", &panel_);
    live_->setObjectName("EQLiveCheckBox");
    live_->setAccessibleName("Graph the channel again after each change");
    live_->setToolTip("Graph the channel again after APPLY, LOAD, WRITE, a channel change and a rate change.");
    live_->setGeometry(556, y, 52, 20);
    live_->setChecked(false);

    ConnectGuarded(fit, &QPushButton::clicked, this, &TEqChartRange::EQFitButtonClick);
    ConnectGuarded(presets_, &QComboBox::activated, this, &TEqChartRange::EQRangeComboBoxActivated);
    // rangeChanged fires however the axis moves, the up-downs included, so the label and the
    // preset follow every path.
    ConnectGuarded(panel_.Chart()->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
                   &TEqChartRange::ShowRange);
    ConnectGuarded(live_, &QCheckBox::toggled, this, &TEqChartRange::GraphIfLive);
    ConnectGuarded(panel_.findChild<RadioGroup*>("EQDAPCHRadioGroup"), &RadioGroup::Click, this,
                   &TEqChartRange::GraphIfLive);
    // A button that is not found is skipped, and Live then does not follow it.
    for (const char* name : {"EQBQApplysuiButton", "suiButton3", "EQFileLoadsuiButton", "EQImportWriteButton"})
        if (auto* button = panel_.findChild<QPushButton*>(name))
            ConnectGuarded(button, &QPushButton::clicked, this, &TEqChartRange::GraphIfLive);
    ConnectGuarded(&panel_, &TEqPanel::RefreshSeen, this, &TEqChartRange::RefreshSeen);
    // Fills the label for the chart's starting range.
    ShowRange();
}

void TEqChartRange::ShowRange() {
    const QCPRange range = panel_.Chart()->yAxis->range();
    // Upper bound first, giving for example "20 to -122 dB".
    range_->setText(QString("%1 to %2 dB").arg(Decibels(range.upper), Decibels(range.lower)));
    // A preset stays shown only while its range does.
    const int index = presets_->currentIndex();
    // An exact comparison is enough because a preset sets exactly these values.
    if (index >= 0 && (Presets[index].lower != range.lower || Presets[index].upper != range.upper))
        presets_->setCurrentIndex(-1);
}

void TEqChartRange::SetRange(double lower, double upper) {
    // No "-0 dB" from a rounding of a curve just below 0.
    lower += 0.0;
    upper += 0.0;
    EqChart* chart = panel_.Chart();
    chart->SetGainMinimum(lower);
    chart->SetGainMaximum(upper);
    chart->replot();
    // The up-downs hold whole decibels within their own limits, so the value is rounded and then
    // clamped, while the axis keeps the exact bounds.
    for (auto [name, value] : {std::pair{"MaxScaleUpDown", upper}, std::pair{"MinScaleUpDown", lower}}) {
        UpDown* updown = panel_.findChild<UpDown*>(name);
        updown->SetPosition(std::clamp(static_cast<int>(std::lround(value)), updown->Minimum(), updown->Maximum()));
    }
    ShowRange();
}

void TEqChartRange::EQFitButtonClick() {
    const QSharedPointer<QCPGraphDataContainer> data = panel_.Chart()->Series1()->data();
    // The bounds start inverted, so a series that is empty or holds no finite point leaves lowest
    // above highest.
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (const QCPGraphData& point : *data)
        if (std::isfinite(point.value)) {
            lowest = std::min(lowest, point.value);
            highest = std::max(highest, point.value);
        }
    if (lowest > highest)
        return; // no curve
    // The up-downs' outer limits bound a fit too: a notch's exact zero is no range.
    const UpDown* minScale = panel_.findChild<UpDown*>("MinScaleUpDown");
    const UpDown* maxScale = panel_.findChild<UpDown*>("MaxScaleUpDown");
    // Rounds outwards to 3 dB steps: a curve from -4.2 to 1.1 dB gives floor(-1.4) * 3 = -6 and
    // ceil(0.37) * 3 = 3.
    double lower = std::floor(std::max(lowest, double(minScale->Minimum())) / FitStep) * FitStep;
    double upper = std::ceil(std::min(highest, double(maxScale->Maximum())) / FitStep) * FitStep;
    // A range under 6 dB grows around its middle step: a flat 0 dB curve gives 0 to 0, middle 0,
    // and so -3 to 3; a curve from 0.5 to 1.0 dB gives 0 to 3, middle 3, and so 0 to 6.
    if (upper - lower < 2 * FitStep) {
        const double middle = std::round((lower + upper) / 2 / FitStep) * FitStep;
        lower = std::min(lower, middle - FitStep);
        upper = std::max(upper, middle + FitStep);
    }
    SetRange(lower, upper);
}

void TEqChartRange::EQRangeComboBoxActivated(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(Presets)))
        return;
    SetRange(Presets[index].lower, Presets[index].upper);
    // Set again in case ShowRange cleared it while SetRange moved the axis one end at a time.
    presets_->setCurrentIndex(index);
}

void TEqChartRange::RefreshSeen() {
    const int rate = clocks_.GetSampleRate();
    // GraphIfLive also records the rate, so a rate already graphed by another trigger does not
    // graph again.
    if (rate == lastRate_)
        return;
    lastRate_ = rate;
    GraphIfLive();
}

void TEqChartRange::GraphIfLive() {
    if (!live_->isChecked())
        return;
    const int channel = panel_.findChild<RadioGroup*>("EQDAPCHRadioGroup")->ItemIndex();
    const int rate = clocks_.GetSampleRate();
    lastRate_ = rate;
    // The grid depends only on the rate, so it is rebuilt only when the rate differs and reused
    // otherwise.
    if (grid_.SampleRate() != rate)
        grid_ = FrequencyGrid(rate);
    CascadeResponse(grid_, TEQ::StoredChannel(table_, channel), curveDb_);
    EqChart* chart = panel_.Chart();
    // The frequency axis ends at half the rate, for example 24000 Hz at 48000 Hz.
    chart->SetFrequencyMaximum(rate * 0.5);
    chart->SetCurve(grid_.Frequencies(), curveDb_);
    chart->replot();
}
