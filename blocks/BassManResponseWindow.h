#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class TBassManPanel;
class TConfigDataUnit;
class TDataClocks;
class TEqResponseView;

// "Response" on the bass-management panel: the response view with the
// crossover as the device holds it (BassManResponse), at the device's rate,
// each output of the diagram that the chosen input reaches and their sum on
// one chart, the sum read out under the mouse. It reads the register table
// when opened and when the input is chosen, and writes nothing.
class TBassManResponseTool : public QObject {
    Q_OBJECT
public:
    TBassManResponseTool(TBassManPanel& panel, TConfigDataUnit& table, TDataClocks& clocks);

    TEqResponseView* View() const { return view_; }
    void BassManResponseButtonClick();
    void ShowResponse();

private:
    TConfigDataUnit& table_;
    TDataClocks& clocks_;
    TEqResponseView* view_;
    QComboBox* source_;
    QLabel* note_;
};
