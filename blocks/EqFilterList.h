#pragma once

#include "EqIdentify.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class QListWidget;
class QListWidgetItem;
class TConfigDataUnit;
class TDataClocks;
class TEqPanel;

// Beside the byte edits of the equaliser panel, under its chart: the seven
// stored biquads of the selected channel as the filters they are, at the
// device's current rate ("BQ1  Peaking 1000 Hz +6.00 dB Q 1.41 (1 oct)"),
// read from the register table, never from the unapplied edits. A double
// click selects that biquad and opens it in the designer with its values.
//
// The list follows the table: a channel click, APPLY, AllPass BQ, CANCEL,
// LOAD, an import's WRITE and every refresh of the main window (which
// also brings a new rate) read it again.
class TEqFilterList : public QObject {
    Q_OBJECT
public:
    // `openDesigner` shows the designer for the selected biquad, filled
    // with the filter read back when there is one.
    TEqFilterList(TEqPanel& panel, TConfigDataUnit& table, TDataClocks& clocks,
                  std::function<void(const std::optional<FilterSpec>&)> openDesigner);

    QListWidget* List() const { return list_; }
    void Refresh();
    void EQFilterListDoubleClick(QListWidgetItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        BiquadWords bytes{};
        int rate = 0;
        IdentifiedFilter filter;
        bool known = false;
    };

    TEqPanel& panel_;
    TConfigDataUnit& table_;
    TDataClocks& clocks_;
    std::function<void(const std::optional<FilterSpec>&)> openDesigner_;
    QListWidget* list_;
    // The last identification of each row, kept while its words and the rate stay.
    std::array<Row, 7> rows_{};
};
