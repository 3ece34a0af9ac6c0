/*
 * Builds the equaliser panel's widgets and routes their clicks to the EQ unit, the register table
 * and the main window. The constructor builds the selectors, the five-by-four byte grid, the
 * buttons and the chart, then Connect wires every click through ConnectGuarded. The channel and
 * biquad radio groups together choose one register sub-address. ShowBiquad hands the edits'
 * current texts and that sub-address to eq_.ShowBiquad and writes back whatever it leaves. APPLY
 * first names the step in the change table, then sends the edit texts to the same sub-address.
 * File loading, the Ch3 cover at high rates and the chart's Y range each have their own handler.
 */
#include "EqPanel.h"

#include "ByteEdit.h"
#include "Configdataunit.h"
#include "DataFileCombo.h"
#include "Dataclocksunit.h"
#include "EqChart.h"
#include "FileDialogs.h"
#include "HandlerGuard.h"
#include "MainWindowHooks.h"
#include "Placement.h"
#include "RadioGroup.h"
#include "UpDown.h"

#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Controls start two pixels below the title bar.
constexpr int Top = BlockPanel::TitleHeight + 2;
constexpr const char* ExamplesDocument = "QMX4600EQ.PDF";

// The edit grid: five coefficient rows, four byte columns (bits 31:24 on
// the left). The names carry the row and the byte's place in the word.
struct RowDefinition {
    const char* label;
    const char* stem;
};
// The row order b0, b1, b2, a1, a2 fixes which fields TEQ receives: row r's four bytes are fields
// 4r to 4r+3 in Fields and SetFields.
constexpr RowDefinition Rows[TEQ::CoefficientCount] = {
    {"b0", "BQb1Edit"}, {"b1", "BQb2Edit"}, {"b2", "BQb3Edit"}, {"a1", "BQa1Edit"}, {"a2", "BQa2Edit"}};
constexpr const char* ColumnLabels[4] = {"31:24", "23:16", "15:8", "7:0"};
// An edit's place is (GridLeft + column * ColumnPitch, GridTop + row * RowPitch); for example, row
// 2, column 1 sits at (74, 80) inside the group box.
constexpr int GridLeft = 30, GridTop = 36, ColumnPitch = 44, RowPitch = 22;

// An edit's text as the byte reader takes it: a character outside ASCII is
// no hex digit and must not be mistaken for the bytes of its encoding.
std::string FieldText(const QString& text) {
    // Only the first two characters are read, one byte's worth of hex digits; for example, "é1"
    // becomes "?1" and "a" stays "a".
    std::string field;
    for (const QChar c : text.left(2))
        field += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    return field;
}

QStringList ChannelItems(bool highRate) {
    // At a high rate the Ch3 item becomes an empty string rather than being removed, so the item
    // indices stay 0 to 3 and index 2 still stands for channel 3's slot in BiquadSubAddress.
    return {"Ch1", "Ch2", highRate ? QString() : QString("Ch3"), "Ch4"};
}

} // namespace

TEqPanel::TEqPanel(TConfigDataUnit& table, TEQ& eq, TDataClocks& clocks, const DisplayStrip& strip,
                   IMainWindowHooks& hooks, const QString& startDirectory, QWidget* parent)
    : BlockPanel("PanelBiquad", "EQ CONTROL", parent), table_(table), eq_(eq), clocks_(clocks), strip_(strip),
      hooks_(hooks), startDirectory_(startDirectory) {
    TitleLabel()->setObjectName("LabelEQControl");
    BuildSelectors();
    BuildBiquadGrid();
    BuildButtons();
    BuildChart();
    Connect();
}

void TEqPanel::BuildSelectors() {
    dapGroup_ = new RadioGroup("DAP", this);
    dapGroup_->setObjectName("EQDAPCHRadioGroup");
    dapGroup_->setGeometry(6, Top, 96, 108);
    dapGroup_->SetItems(ChannelItems(false));
    // Selecting an item at once means SelectedSubAddress has a valid index before the first click.
    dapGroup_->SetItemIndex(0);

    eqGroup_ = new RadioGroup("EQ", this);
    eqGroup_->setObjectName("EQEQRadioGroup");
    eqGroup_->setGeometry(6, Top + 112, 96, 196);
    QStringList biquads;
    for (int i = 1; i <= TEQ::BiquadCount; ++i)
        biquads << QString("BQ%1").arg(i);
    eqGroup_->SetItems(biquads);
    eqGroup_->SetItemIndex(0);

    // Lies over the Ch3 item while the device runs at a high rate.
    hideCh3_ = new QGroupBox(this);
    hideCh3_->setObjectName("GroupBoxHideCh3EQ");
    hideCh3_->setAccessibleName("Ch3 not available");
    // Opaque in the panel's navy over its whole place: the item under it
    // does not show through.
    hideCh3_->setStyleSheet("QGroupBox { background: #000080; margin-top: 0px; padding-top: 0px; }");
    // The label starts at 80 by 20; PlaceCh3Cover later stretches it over the whole cover.
    PlaceLabel(hideCh3_, "N/A", QRect(0, 0, 80, 20), Qt::AlignCenter)->setObjectName("LabelHideCh3EQ");
    // Shown only by a channel click while the device runs at a high rate.
    hideCh3_->hide();
}

void TEqPanel::BuildBiquadGrid() {
    // The scratch field of the graph lies under the edit grid.
    dummyEdit_ = new QLineEdit(this);
    dummyEdit_->setObjectName("DummyEdit");
    dummyEdit_->setAccessibleName("Coefficient scratch field");
    dummyEdit_->setGeometry(112, Top + 60, 120, 22);
    // A scratch field the user never needs to see: the skin draws group
    // boxes see-through, so it is hidden rather than only covered.
    dummyEdit_->hide();

    biquadGroup_ = new QGroupBox("BiQuad", this);
    biquadGroup_->setObjectName("EQBiquadGroupBox");
    biquadGroup_->setGeometry(108, Top, 210, 150);
    for (int column = 0; column < 4; ++column)
        PlaceLabel(biquadGroup_, ColumnLabels[column], QRect(GridLeft + column * ColumnPitch - 2, 16, 44, 16),
                   Qt::AlignCenter);
    for (int row = 0; row < TEQ::CoefficientCount; ++row) {
        const RowDefinition& definition = Rows[row];
        PlaceLabel(biquadGroup_, definition.label, QRect(6, GridTop + row * RowPitch, 22, 20),
                   Qt::AlignLeft | Qt::AlignVCenter);
        for (int column = 0; column < 4; ++column) {
            auto* edit = new ByteEdit(biquadGroup_);
            // The name's digit is the byte's place in the word, counted from the right: b0's
            // leftmost edit (bits 31:24) is "BQb1Edit3" and its rightmost is "BQb1Edit0".
            edit->setObjectName(QString("%1%2").arg(definition.stem).arg(3 - column));
            edit->setAccessibleName(QString("%1 bits %2").arg(definition.label, ColumnLabels[column]));
            edit->setGeometry(GridLeft + column * ColumnPitch, GridTop + row * RowPitch, edit->width(), 20);
            // Until the first biquad is shown.
            edit->setText(column == 0 ? "f0" : "00");
            // The index is 4 * row + column, so a1 (row 3), column 2 lands at 14.
            edits_[static_cast<size_t>(4 * row + column)] = edit;
        }
    }
}

void TEqPanel::BuildButtons() {
    constexpr int x = 108, y = Top + 154;
    // Connect looks these buttons up by object name, so the names here and there must agree.
    PlaceButton(this, "EQBQApplysuiButton", "APPLY", QRect(x, y, 66, 24));
    PlaceButton(this, "EQBQCancelsuiButton", "CANCEL", QRect(x + 70, y, 66, 24));
    PlaceButton(this, "suiButton3", "AllPass BQ", QRect(x + 140, y, 70, 24),
                "Apply Allpass Values to this BiQuad");
    PlaceButton(this, "EQBQGraphsuiButton", "Graph BiQuad", QRect(x, y + 28, 103, 24),
                "Graph the BiQuad displayed above.");
    PlaceButton(this, "EQGraphsuiButton", "Graph EQ", QRect(x + 107, y + 28, 103, 24),
                "Graph a composite of all BiQuads for the channel selected.");

    auto* files = new QGroupBox("EQ FILES created in RoomFit", this);
    files->setObjectName("EQFilesGroupBox");
    // The file names are long ("HEAVYROCK192.EQ46XX"): the list has the
    // box's whole width, LOAD and the examples share the line below.
    files->setGeometry(x, y + 56, 210, 80);
    fileCombo_ = new QComboBox(files);
    fileCombo_->setObjectName("EQFileLoadComboBox");
    fileCombo_->setAccessibleName("EQ file");
    fileCombo_->setEditable(true);
    fileCombo_->lineEdit()->setAccessibleName("EQ file name");
    fileCombo_->setMaxVisibleItems(16);
    // A typed name is never added to the list; it is only used as the current text for LOAD.
    fileCombo_->setInsertPolicy(QComboBox::NoInsert);
    // A name typed in lower case stays as typed: completing it to the
    // listed upper-case name would decide which curve name it shows.
    if (QCompleter* completer = fileCombo_->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    fileCombo_->setGeometry(6, 20, 198, 24);
    PlaceButton(files, "EQFileLoadsuiButton", "LOAD", QRect(6, 50, 60, 24),
                "Send the Contents of this file to the device.");
    PlaceButton(files, "EQExamplesuiButton", "EQ EXAMPLES", QRect(72, 50, 132, 24));
}

void TEqPanel::BuildChart() {
    chart_ = new EqChart(this);
    // Under the chart: its range controls and the filters of the channel (EqFilterList).
    chart_->setGeometry(322, Top, 286, 158);

    // The range controls sit 286 pixels below Top, well under the chart's 158-pixel height,
    // leaving room for the filter list between them.
    constexpr int y = Top + 286;
    PlaceLabel(this, "Max Y", QRect(340, y + 2, 44, 20), Qt::AlignRight | Qt::AlignVCenter);
    // Max Y runs from 0 to 100 and Min Y from -130 to -1, so the two limits can never cross; they
    // start at 20 and -120.
    maxScale_ = new UpDown(0, 100, 1, this);
    maxScale_->setObjectName("MaxScaleUpDown");
    maxScale_->SetAccessibleNames("Max Y");
    maxScale_->SetPosition(20);
    maxScale_->move(388, y);
    PlaceLabel(this, "Min Y", QRect(460, y + 2, 44, 20), Qt::AlignRight | Qt::AlignVCenter);
    minScale_ = new UpDown(-130, -1, 1, this);
    minScale_->setObjectName("MinScaleUpDown");
    minScale_->SetAccessibleNames("Min Y");
    minScale_->SetPosition(-120);
    minScale_->move(508, y);
}

void TEqPanel::Connect() {
    ConnectGuarded(dapGroup_, &RadioGroup::Click, this, &TEqPanel::EQDAPCHRadioGroupClick);
    ConnectGuarded(eqGroup_, &RadioGroup::Click, this, &TEqPanel::EQEQRadioGroupClick);
    const struct {
        const char* name;
        void (TEqPanel::*click)();
    } buttons[] = {
        {"EQBQApplysuiButton", &TEqPanel::EQBQApplysuiButtonClick},
        {"EQBQCancelsuiButton", &TEqPanel::EQBQCancelsuiButtonClick},
        {"suiButton3", &TEqPanel::suiButton3Click},
        {"EQBQGraphsuiButton", &TEqPanel::EQBQGraphsuiButtonClick},
        {"EQGraphsuiButton", &TEqPanel::EQGraphsuiButtonClick},
        {"EQFileLoadsuiButton", &TEqPanel::EQFileLoadsuiButtonClick},
        {"EQExamplesuiButton", &TEqPanel::EQExamplesuiButtonClick},
    };
    // findChild searches recursively, so it also finds LOAD and EQ EXAMPLES inside the files group
    // box.
    for (const auto& b : buttons)
        ConnectGuarded(findChild<QPushButton*>(b.name), &QPushButton::clicked, this, b.click);
    ConnectGuarded(maxScale_, &UpDown::Click, this, &TEqPanel::MaxScaleUpDownClick);
    ConnectGuarded(minScale_, &UpDown::Click, this, &TEqPanel::MinScaleUpDownClick);
}

int TEqPanel::SelectedSubAddress() const {
    // Both indices are zero-based; at a high rate index 2 is never left selected, because the
    // channel click moves it back to 0.
    return TEQ::BiquadSubAddress(dapGroup_->ItemIndex(), eqGroup_->ItemIndex());
}

TEQ::BiquadFields TEqPanel::Fields() const {
    TEQ::BiquadFields fields;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i] = FieldText(edits_[i]->text());
    return fields;
}

void TEqPanel::SetFields(const TEQ::BiquadFields& fields) {
    for (size_t i = 0; i < fields.size(); ++i)
        edits_[i]->setText(QString::fromStdString(fields[i]));
}

void TEqPanel::ShowBiquad(int subAddress) {
    // The edits are read first, so eq_.ShowBiquad gets their current texts along with the
    // sub-address.
    TEQ::BiquadFields fields = Fields();
    eq_.ShowBiquad(subAddress, fields);
    SetFields(fields);
}

void TEqPanel::AdjustToSampleRate(bool highRate) {
    // itemsBuiltForHighRate_ starts empty, so the first call always builds the items, whatever the
    // rate.
    if (itemsBuiltForHighRate_ != highRate) {
        itemsBuiltForHighRate_ = highRate;
        dapGroup_->SetItems(ChannelItems(highRate));
        dapGroup_->SetItemIndex(0);
    }
    // Emitted whether or not the items were rebuilt.
    emit RefreshSeen();
}

void TEqPanel::PlaceCh3Cover() {
    // Activating the layout first makes the item's geometry current before it is copied.
    dapGroup_->layout()->activate();
    if (const QWidget* item = dapGroup_->findChild<QWidget*>("EQDAPCHRadioGroupItem2")) {
        // Item 2 is the third item, the Ch3 slot; its place is mapped from the radio group into
        // panel coordinates.
        const QRect place(dapGroup_->mapTo(this, item->geometry().topLeft()), item->size());
        // The cover reaches two pixels past the item on each side and one pixel above and below: a
        // 80 by 20 item gives an 84 by 22 cover. If no such item exists, the cover keeps its old
        // place.
        hideCh3_->setGeometry(place.adjusted(-2, -1, 2, 1));
        hideCh3_->findChild<QLabel*>()->setGeometry(hideCh3_->rect());
    }
}

void TEqPanel::EQDAPCHRadioGroupClick() {
    const bool highRate = clocks_.IsHighRate();
    // An empty Ch3 slot chosen at a high rate falls back to Ch1 before the sub-address is read, so
    // no DAP 3 biquad is ever shown.
    if (highRate && dapGroup_->ItemIndex() == 2)
        dapGroup_->SetItemIndex(0);
    if (highRate) {
        PlaceCh3Cover();
        hideCh3_->show();
        hideCh3_->raise();
    } else {
        hideCh3_->hide();
    }
    ShowBiquad(SelectedSubAddress());
}

void TEqPanel::EQEQRadioGroupClick() {
    ShowBiquad(SelectedSubAddress());
}

void TEqPanel::EQBQApplysuiButtonClick() {
    // The step is named before the write, from the items as they are shown.
    table_.NameChange(StepName("APPLY").toStdString());
    eq_.ApplyBiquad(SelectedSubAddress(), Fields());
}

QString TEqPanel::StepName(const QString& what) const {
    const QStringList channels = dapGroup_->Items();
    const int channel = dapGroup_->ItemIndex();
    // An index outside the list gives an empty channel name, for example "EQ  BQ3 APPLY".
    const QString name = channel >= 0 && channel < channels.size() ? channels[channel] : QString();
    return QString("EQ %1 BQ%2 %3").arg(name).arg(eqGroup_->ItemIndex() + 1).arg(what);
}

void TEqPanel::EQBQCancelsuiButtonClick() {
    ShowBiquad(SelectedSubAddress());
}

void TEqPanel::suiButton3Click() {
    // The pass-through words go into the edits and then through the APPLY path, so they are
    // written to the selected biquad and recorded as an APPLY step.
    SetFields(TEQ::AllPassFields());
    EQBQApplysuiButtonClick();
}

void TEqPanel::FillEqFileCombo() {
    // The directory is scanned again on every call, so files added since the last fill appear.
    eq_.ScanEqFiles(LocalFileName(startDirectory_));
    FillDataFileCombo(*fileCombo_, eq_.EqFileList(), hooks_);
}

void TEqPanel::EQFileLoadsuiButtonClick() {
    // Remembered before the load, so the same biquad is shown again afterwards.
    const int remembered = SelectedSubAddress();
    const QString chosen = fileCombo_->currentText();
    // The EQ name comes from the name as the user chose it; the file opened
    // is the one found for it, whatever case it was saved with.
    const std::string shownPath = LocalFileName(startDirectory_ + '/' + chosen);
    // Two paths: shownPath keeps the name exactly as typed (it decides the EQ name shown), while
    // file is the match ChosenDataFile finds in the start directory.
    const std::string file = ChosenDataFile(*fileCombo_, LocalFileName(startDirectory_));
    // The channel number is the item index plus one; for example, Ch2 selected gives "EQ Ch2 LOAD
    // ...".
    table_.NameChange(QString("EQ Ch%1 LOAD %2").arg(dapGroup_->ItemIndex() + 1).arg(chosen).toStdString());
    const TEQ::LoadResult result = eq_.LoadEqFile(shownPath, file, dapGroup_->ItemIndex() + 1);
    strip_.LabelBiquadUnits->setText(QString::fromStdString(result.eqName));
    // A file that did not open reports either no choice or a read error; an opened file with
    // problems reports their summary; otherwise the comment label is left as it was.
    if (!result.report.opened)
        strip_.HelpfulCommentsLabel->setText(chosen.isEmpty() ? QString("No EQ file chosen")
                                                              : "Error Reading " + chosen);
    else if (!result.report.problems.empty())
        strip_.HelpfulCommentsLabel->setText(chosen + ": " +
                                             QString::fromStdString(ProblemSummary(result.report.problems)));
    // The load may have rewritten the shown biquad, so the edits are reloaded from the register
    // table.
    ShowBiquad(remembered);
    hooks_.UpdateGainIndicators();
}

void TEqPanel::EQExamplesuiButtonClick() {
    hooks_.OpenDocument(ExamplesDocument);
}

void TEqPanel::JumpToBiquad(int channelItem, int biquadItem) {
    // Out-of-range items are clamped rather than rejected: a biquad item of 9 selects the last
    // biquad, and -1 selects the first.
    eqGroup_->SetItemIndex(std::clamp(biquadItem, 0, TEQ::BiquadCount - 1));
    dapGroup_->SetItemIndex(std::clamp(channelItem, 0, static_cast<int>(dapGroup_->Items().size()) - 1));
    // Selecting the items by SetItemIndex comes first, so the graph is drawn for the new channel
    // and biquad.
    EQBQGraphsuiButtonClick();
    hooks_.ShowPanel(this);
}

void TEqPanel::MaxScaleUpDownClick() {
    // The chart is redrawn after each step of either range control.
    chart_->SetGainMaximum(maxScale_->Position());
    chart_->replot();
}

void TEqPanel::MinScaleUpDownClick() {
    chart_->SetGainMinimum(minScale_->Position());
    chart_->replot();
}
