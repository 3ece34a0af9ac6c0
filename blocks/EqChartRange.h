#pragma once

#include "EqResponse.h"

#include <QObject>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class TConfigDataUnit;
class TDataClocks;
class TEqPanel;

// The range and liveliness of the equaliser panel's chart, in a row under it:
//   Fit      the left axis from the curve's range, rounded out to 3 dB (at
//            least 6 dB tall), so a +-3 dB curve is not a flat line;
//   presets  +-3, +-12, +-24 dB and Full (the chart's first range, 20 to
//            -122 dB);
//   a label  the range shown now, whatever set it (the Max Y and Min Y
//            up-downs too);
//   Live     off at start: when ticked, the chart graphs the selected
//            channel's stored cascade again after APPLY, AllPass BQ, LOAD,
//            an import's WRITE, a channel click and a change of the device's
//            rate. A live graph reads the register table, so it leaves the
//            selected biquad and the unapplied edits alone.
// Fit and the presets move the up-downs to the new range (within theirs),
// so a click on them goes on from there.
class TEqChartRange : public QObject {
    Q_OBJECT
public:
    static constexpr double FitStep = 3.0;

    TEqChartRange(TEqPanel& panel, TConfigDataUnit& table, TDataClocks& clocks);

    void EQFitButtonClick();
    void EQRangeComboBoxActivated(int index);
    // Graphs the stored cascade when Live is ticked.
    void GraphIfLive();

private:
    void SetRange(double lower, double upper);
    void ShowRange();
    void RefreshSeen();

    TEqPanel& panel_;
    TConfigDataUnit& table_;
    TDataClocks& clocks_;
    QComboBox* presets_;
    QLabel* range_;
    QCheckBox* live_;
    int lastRate_ = 0;
    FrequencyGrid grid_;
    std::vector<double> curveDb_;
};
