/*
 * Keeps a list widget on the equaliser panel that names, for each of the selected channel's
 * biquads, the filter its stored bytes form at the current sample rate. Refresh reads the bytes
 * from the register table for the channel the panel's radio group selects, identifies them and
 * rewrites each row. It runs when the panel is shown, on a channel click, on several panel buttons
 * and on the panel's RefreshSeen signal. A double click selects that biquad in the panel and calls
 * the designer callback with the identified spec, when there is one.
 */
#include "EqFilterList.h"

#include "BlockPanel.h"
#include "Configdataunit.h"
#include "Dataclocksunit.h"
#include "EqPanel.h"
#include "Equnit.h"
#include "HandlerGuard.h"
#include "RadioGroup.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int Top = BlockPanel::TitleHeight + 2;

} // namespace

TEqFilterList::TEqFilterList(TEqPanel& panel, TConfigDataUnit& table, TDataClocks& clocks,
                             std::function<void(const std::optional<FilterSpec>&)> openDesigner)
    : QObject(&panel), panel_(panel), table_(table), clocks_(clocks), openDesigner_(std::move(openDesigner)) {
    setObjectName("EQFilters");
    list_ = new QListWidget(&panel_);
    list_->setObjectName("EQFilterList");
    list_->setAccessibleName("Stored filters of the channel");
    list_->setToolTip("The stored biquads as filters at the device's rate; double click one to open it in "
                      "the designer.");
    list_->setGeometry(322, Top + 186, 286, 98);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    QFont font = list_->font();
    font.setPixelSize(10);
    list_->setFont(font);
    list_->setStyleSheet("QListWidget { background: white; color: black; } QListWidget::item { padding: 0px; }");
    // One item per biquad is made here. Refresh only rewrites item i and never adds items, so it
    // needs all of them in place.
    for (int i = 0; i < TEQ::BiquadCount; ++i)
        list_->addItem(QString("BQ%1").arg(i + 1));
    ConnectGuarded(list_, &QListWidget::itemDoubleClicked, this, &TEqFilterList::EQFilterListDoubleClick);

    ConnectGuarded(panel_.findChild<RadioGroup*>("EQDAPCHRadioGroup"), &RadioGroup::Click, this,
                   &TEqFilterList::Refresh);
    // Buttons are looked up by object name; a name the panel lacks is skipped rather than
    // connected.
    for (const char* name : {"EQBQApplysuiButton", "EQBQCancelsuiButton", "suiButton3", "EQFileLoadsuiButton",
                             "EQImportWriteButton"})
        if (auto* button = panel_.findChild<QPushButton*>(name))
            ConnectGuarded(button, &QPushButton::clicked, this, &TEqFilterList::Refresh);
    ConnectGuarded(&panel_, &TEqPanel::RefreshSeen, this, &TEqFilterList::Refresh);
    // Installed so the list is read again whenever the panel is shown, catching table changes made
    // while it was hidden.
    panel_.installEventFilter(this);
}

bool TEqFilterList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &panel_ && event->type() == QEvent::Show)
        RunGuarded(&panel_, [this] { Refresh(); });
    // The event is passed on to the base class; the filter only observes it.
    return QObject::eventFilter(watched, event);
}

void TEqFilterList::Refresh() {
    const int channel = panel_.findChild<RadioGroup*>("EQDAPCHRadioGroup")->ItemIndex();
    const int rate = clocks_.GetSampleRate();
    for (int i = 0; i < TEQ::BiquadCount; ++i) {
        Row& row = rows_[static_cast<size_t>(i)];
        const std::vector<uint8_t> data = table_.GetData(TEQ::BiquadSubAddress(channel, i));
        QListWidgetItem* item = list_->item(i);
        // A size other than a biquad's word count means the map has no such register. known is
        // cleared so the row is identified afresh once the register reads properly.
        if (data.size() != row.bytes.size()) {
            row.known = false;
            item->setText(QString("BQ%1  not in the register map").arg(i + 1));
            continue;
        }
        BiquadWords bytes{};
        std::copy(data.begin(), data.end(), bytes.begin());
        // IdentifyFilter runs several fits, so it is repeated only when a row's bytes or the rate
        // changed; otherwise the cached filter is reused.
        if (!row.known || row.bytes != bytes || row.rate != rate) {
            row.bytes = bytes;
            row.rate = rate;
            row.filter = IdentifyFilter(bytes, rate);
            row.known = true;
        }
        const QString text = QString("BQ%1  %2").arg(i + 1).arg(QString::fromStdString(DescribeFilter(row.filter)));
        item->setText(text);
        item->setToolTip(QString("%1 at %2 Hz; double click to open it in the designer").arg(text).arg(rate));
    }
}

void TEqFilterList::EQFilterListDoubleClick(QListWidgetItem* item) {
    const int biquad = list_->row(item);
    if (biquad < 0 || biquad >= TEQ::BiquadCount)
        return;
    // The designer fills the selected biquad's edits: select this one.
    panel_.findChild<RadioGroup*>("EQEQRadioGroup")->SetItemIndex(biquad);
    const Row& row = rows_[static_cast<size_t>(biquad)];
    std::optional<FilterSpec> spec;
    // Pass-through, gain and unidentified rows open the designer with no spec.
    if (row.known && row.filter.kind == IdentifiedFilter::Kind::Filter)
        spec = row.filter.spec;
    openDesigner_(spec);
}
