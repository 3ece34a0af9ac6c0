// The response graph of the equaliser panel: one biquad from the edits, or
// the cascade of the selected channel's seven biquads.

#include "Conversions.h"
#include "Dataclocksunit.h"
#include "EqChart.h"
#include "EqPanel.h"
#include "FileDialogs.h"
#include "RadioGroup.h"

#include <QLabel>
#include <QLineEdit>

BiquadWords TEqPanel::EditWords() {
    const TEQ::BiquadFields fields = Fields();
    BiquadWords words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = ByteEditValue(fields[i]);
    // The scratch field shows the last word's decimal, as it always has.
    std::string text;
    ByteEditsToText4(TEQ::Row(fields, TEQ::CoefficientCount - 1), text);
    dummyEdit_->setText(QString::fromStdString(text));
    return words;
}

void TEqPanel::EvaluateBiquad(const BiquadWords& words) {
    // Decided on the integer words: a pole exactly on the unit circle is
    // unstable, which no rounded decimal can tell.
    strip_.HelpfulCommentsLabel->setText(StoredBiquadIsStable(words) ? "Initialized OK"
                                                                     : "Warning: Unstable BQ Filter");
}

void TEqPanel::TakeSampleRate() {
    strip_.LabelFsUnits->setText(QString::fromStdString(clocks_.GetRateText()));
    const int rate = clocks_.GetSampleRate();
    // The grid's sines and cosines depend only on the rate.
    if (grid_.SampleRate() != rate)
        grid_ = FrequencyGrid(rate);
}

void TEqPanel::ComputeBiquadCurve() {
    TakeSampleRate();
    const BiquadWords words = EditWords();
    // The exact values of the words (count / 2^23): a decimal text would
    // split exact relations such as a double zero at DC.
    curveBiquads_.assign(1, StoredCoefficients(words));
    EvaluateBiquad(words);
    CascadeResponse(grid_, curveBiquads_, curveDb_);
}

void TEqPanel::ComputeEqCurve() {
    TakeSampleRate();
    curveBiquads_.clear();
    // Stepping the selection shows each stored biquad in the edits; BQ1 is
    // taken from the edits as they stand when it is already selected.
    for (int i = 0; i < TEQ::BiquadCount; ++i) {
        eqGroup_->SetItemIndex(i);
        const BiquadWords words = EditWords();
        curveBiquads_.push_back(StoredCoefficients(words));
        EvaluateBiquad(words);
    }
    eqGroup_->SetItemIndex(0);
    CascadeResponse(grid_, curveBiquads_, curveDb_);
}

void TEqPanel::PlotCurve() {
    chart_->SetFrequencyMaximum(grid_.SampleRate() * 0.5);
    chart_->SetCurve(grid_.Frequencies(), curveDb_);
    chart_->replot();
}

void TEqPanel::EQBQGraphsuiButtonClick() {
    ComputeBiquadCurve();
    PlotCurve();
}

void TEqPanel::EQGraphsuiButtonClick() {
    ComputeEqCurve();
    PlotCurve();
}
