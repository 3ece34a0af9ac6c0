/*
 * Adds the DESIGN, IMPORT, SAVE EQ and VIEW tools to the EQ panel and connects them to the panel's
 * radio groups, byte edits, chart and LOAD button, which are all looked up by object name. An
 * import is parsed into `pendingImport_` together with the channel selected at that moment. It is
 * previewed on the panel's chart and written only by WRITE, and WRITE or CANCEL then clears it.
 * The response view is rebuilt from the register table, the panel chart's data and the designer's
 * last filter each time it is opened or the designer designs, but only while it is visible.
 */
#include "EqTools.h"

#include "BlockPanel.h"
#include "ByteEdit.h"
#include "Configdataunit.h"
#include "Conversions.h"
#include "Dataclocksunit.h"
#include "DataFileCombo.h"
#include "EqChart.h"
#include "EqChartRange.h"
#include "EqDesignWindow.h"
#include "EqFile.h"
#include "EqFilterList.h"
#include "EqPanel.h"
#include "EqResponseView.h"
#include "Equnit.h"
#include "FileDialogs.h"
#include "HandlerGuard.h"
#include "Placement.h"
#include "RadioGroup.h"
#include "TextFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every button row is placed relative to the bottom of the panel's title bar, two pixels below it.
constexpr int Top = BlockPanel::TitleHeight + 2;
// Row stems in the same order as the BiquadFields rows; each edit's name adds a digit 3..0 to the
// stem (see FillEdits).
const char* const EditStems[5] = {"BQb1Edit", "BQb2Edit", "BQb3Edit", "BQa1Edit", "BQa2Edit"};

// Turns the 0-based channel index into the label shown to the user, e.g. 2 gives "Ch3".
QString ChannelName(int channel) {
    return QString("Ch%1").arg(channel + 1);
}

} // namespace

// Construction order matters: the design window must exist before its Designed signal is
// connected, and the import window before the filter list and chart range.
TEqTools::TEqTools(TEqPanel& panel, TConfigDataUnit& table, TEQ& eq, TDataClocks& clocks,
                   const DisplayStrip& strip, IFileDialogs& fileDialogs, const QString& startDirectory)
    : QObject(&panel), panel_(panel), table_(table), eq_(eq), clocks_(clocks), strip_(strip),
      fileDialogs_(fileDialogs), startDirectory_(startDirectory) {
    setObjectName("EQTools");
    const int y = Top + 293;
    // One entry per button: object name, caption, geometry, tooltip and handler. The loop below
    // creates and connects them all the same way.
    const struct {
        const char* name;
        const char* caption;
        QRect place;
        const char* hint;
        void (TEqTools::*click)();
    } buttons[] = {
        {"EQDesignButton", "DESIGN...", QRect(108, y, 68, 22),
         "Design a filter for the selected biquad's edits.", &TEqTools::EQDesignButtonClick},
        {"EQImportButton", "IMPORT...", QRect(179, y, 68, 22),
         "Read a filter list or biquad coefficients into the selected channel.",
         &TEqTools::EQImportButtonClick},
        {"EQSaveButton", "SAVE EQ...", QRect(250, y, 68, 22), "Save the selected channel as an EQ file.",
         &TEqTools::EQSaveButtonClick},
        {"EQResponseViewButton", "VIEW...", QRect(322 + 286 - 54, Top + 2, 52, 18),
         "Open the larger response view.", &TEqTools::EQResponseViewButtonClick},
    };
    for (const auto& b : buttons) {
        QPushButton* button = PlaceButton(&panel_, b.name, b.caption, b.place, b.hint);
        // The caption doubles as the accessible name, so the button can be found by its visible
        // text.
        button->setAccessibleName(b.caption);
        ConnectGuarded(button, &QPushButton::clicked, this, b.click);
    }
    // A double click on the chart does the same as VIEW.
    ConnectGuarded(panel_.Chart(), &QCustomPlot::mouseDoubleClick, this,
                   &TEqTools::EQResponseViewButtonClick);

    // The designer gets two callbacks. The first is asked for the current target (device rate and
    // a label such as "Ch1 BQ3"). The second writes a designed filter's bytes into the byte edits,
    // and the panel's APPLY stores them from there.
    designWindow_ = new TEqDesignWindow(
        [this] {
            return TEqDesignWindow::Target{
                clocks_.GetSampleRate(),
                QString("%1 BQ%2").arg(ChannelName(SelectedChannel())).arg(SelectedBiquad() + 1)};
        },
        [this](const BiquadWords& bytes) { FillEdits(bytes); }, &panel_);
    // The open response view also shows the designer's last filter, so it is redrawn after each
    // design.
    ConnectGuarded(designWindow_, &TEqDesignWindow::Designed, this, &TEqTools::RefreshResponseView);
    responseView_ = new TEqResponseView(&panel_);
    BuildImportWindow();
    // Both follow the import's WRITE too, so they come after the import window.
    new TEqFilterList(panel_, table_, clocks_, [this](const std::optional<FilterSpec>& spec) {
        // A spec chosen in the filter list is preloaded into the designer; with no spec the
        // designer simply opens as it is.
        if (spec)
            designWindow_->SetSpec(*spec);
        EQDesignButtonClick();
    });
    new TEqChartRange(panel_, table_, clocks_);
    // After the panel's own LOAD.
    ConnectGuarded(panel_.findChild<QPushButton*>("EQFileLoadsuiButton"), &QPushButton::clicked, this,
                   &TEqTools::TellLoadedRate);
}

// Returns the 0-based index of the channel radio group, which must exist on the panel under this
// name.
int TEqTools::SelectedChannel() const {
    return panel_.findChild<RadioGroup*>("EQDAPCHRadioGroup")->ItemIndex();
}

int TEqTools::SelectedBiquad() const {
    return panel_.findChild<RadioGroup*>("EQEQRadioGroup")->ItemIndex();
}

// Column c of row r lands in the edit whose suffix is 3 - c. For example, bytes[4] (row 1, column
// 0, the most significant byte) goes to "BQb2Edit3".
void TEqTools::FillEdits(const BiquadWords& bytes) {
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column)
            panel_.findChild<ByteEdit*>(QString("%1%2").arg(EditStems[row]).arg(3 - column))
                ->setText(QString::fromStdString(ByteEditText(bytes[static_cast<size_t>(4 * row + column)])));
}

void TEqTools::EQDesignButtonClick() {
    // The target is refreshed before showing, so the title matches the channel, biquad and rate
    // selected now.
    designWindow_->UpdateTarget();
    designWindow_->show();
    designWindow_->raise();
    designWindow_->activateWindow();
}

// ---- import ----

void TEqTools::BuildImportWindow() {
    // A separate top-level window owned by the panel. It is built once and refilled on each
    // import.
    importWindow_ = new QWidget(&panel_, Qt::Window);
    importWindow_->setObjectName("EQImportWindow");
    importWindow_->setAccessibleName("Import filters");
    importWindow_->resize(520, 320);
    importText_ = new QPlainTextEdit(importWindow_);
    importText_->setObjectName("EQImportPreviewText");
    importText_->setAccessibleName("What the file holds");
    importText_->setReadOnly(true);
    importWrite_ = new QPushButton("WRITE", importWindow_);
    importWrite_->setObjectName("EQImportWriteButton");
    importWrite_->setAccessibleName("Write the biquads to the device");
    auto* cancel = new QPushButton("CANCEL", importWindow_);
    cancel->setObjectName("EQImportCancelButton");
    cancel->setAccessibleName("Cancel the import");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(importWrite_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(importWindow_);
    layout->addWidget(importText_);
    layout->addLayout(buttons);
    ConnectGuarded(importWrite_, &QPushButton::clicked, this, &TEqTools::EQImportWriteButtonClick);
    ConnectGuarded(cancel, &QPushButton::clicked, this, &TEqTools::EQImportCancelButtonClick);
}

void TEqTools::EQImportButtonClick() {
    const QString name =
        fileDialogs_.GetOpenFileName(&panel_, {"Import Filters", "txt", "*.txt", startDirectory_});
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    importName_ = QFileInfo(name).fileName();
    const std::optional<std::string> text = ReadTextFile(LocalFileName(name));
    if (!text) {
        strip_.HelpfulCommentsLabel->setText("Error Reading " + importName_);
        return;
    }
    // The channel is fixed here, so WRITE goes to the channel named in the window title even if
    // the radio selection changes afterwards.
    importChannel_ = SelectedChannel();
    // The text is parsed against the device's current sample rate.
    pendingImport_ = ImportEqText(*text, clocks_.GetSampleRate());

    QStringList lines;
    if (pendingImport_.Ok()) {
        lines << QString("%1 filter(s) for %2 at %3 Hz:")
                     .arg(pendingImport_.filterCount)
                     .arg(ChannelName(importChannel_))
                     .arg(clocks_.GetSampleRate());
        for (size_t i = 0; i < pendingImport_.biquads.size(); ++i) {
            const ImportedBiquad& b = pendingImport_.biquads[i];
            // A source line is shown only when the parser recorded one (line > 0).
            lines << QString("BQ%1: %2%3")
                         .arg(i + 1)
                         .arg(QString::fromStdString(b.description))
                         .arg(b.line > 0 ? QString(" (line %1)").arg(b.line) : QString());
        }
        for (const std::string& warning : pendingImport_.warnings)
            lines << "Warning: " + QString::fromStdString(warning);
        lines << "WRITE sends BQ1 to BQ7 to the device.";
        // The preview replaces the panel's chart curve with the cascade the import would store.
        PreviewOnChart(pendingImport_);
        strip_.HelpfulCommentsLabel->setText("Preview of " + importName_ + " on the chart");
    } else {
        lines << "Nothing can be written from " + importName_ + ":";
        for (const std::string& error : pendingImport_.errors)
            lines << QString::fromStdString(error);
        strip_.HelpfulCommentsLabel->setText(importName_ + ": " +
                                             QString::fromStdString(ProblemSummary(pendingImport_.errors)));
    }
    importText_->setPlainText(lines.join('\n'));
    // WRITE is enabled only for a result without errors. The write handler checks this again
    // because it is public and can be called directly.
    importWrite_->setEnabled(pendingImport_.Ok());
    importWindow_->setWindowTitle("Import " + importName_ + " into " + ChannelName(importChannel_));
    importWindow_->show();
    importWindow_->raise();
}

// Each biquad is turned back from its bytes into coefficients, so the preview shows the quantised
// values the device would hold, not the designed ones. The axis ends at half the sample rate, e.g.
// 24000 Hz at 48000.
void TEqTools::PreviewOnChart(const EqImportResult& result) {
    std::vector<BiquadCoefficients> stored;
    for (const ImportedBiquad& b : result.biquads)
        stored.push_back(StoredCoefficients(b.bytes));
    const FrequencyGrid grid(clocks_.GetSampleRate());
    std::vector<double> db;
    CascadeResponse(grid, stored, db);
    EqChart* chart = panel_.Chart();
    chart->SetFrequencyMaximum(grid.SampleRate() * 0.5);
    chart->SetCurve(grid.Frequencies(), db);
    chart->replot();
}

void TEqTools::EQImportWriteButtonClick() {
    // Only a complete set of exactly BiquadCount biquads is written. Any other count writes
    // nothing.
    if (!pendingImport_.Ok() || pendingImport_.biquads.size() != TEQ::BiquadCount)
        return;
    // Each biquad's bytes are turned into edit texts and handed to ApplyBiquad, which stores and
    // sends the whole register. That gives one write per biquad, BQ1 first, all to the channel
    // captured at import time.
    for (int i = 0; i < TEQ::BiquadCount; ++i) {
        TEQ::BiquadFields fields;
        const BiquadWords& bytes = pendingImport_.biquads[static_cast<size_t>(i)].bytes;
        for (size_t b = 0; b < fields.size(); ++b)
            fields[b] = ByteEditText(bytes[b]);
        eq_.ApplyBiquad(TEQ::BiquadSubAddress(importChannel_, i), fields);
    }
    strip_.HelpfulCommentsLabel->setText(QString("Imported %1 filter(s) from %2 into %3")
                                             .arg(pendingImport_.filterCount)
                                             .arg(importName_, ChannelName(importChannel_)));
    // Clearing the result makes a repeated WRITE do nothing.
    pendingImport_ = {};
    importWindow_->hide();
    panel_.EQBQCancelsuiButtonClick(); // the edits show what is now stored
}

void TEqTools::EQImportCancelButtonClick() {
    // Clearing the result means nothing from this file can be written later.
    pendingImport_ = {};
    importWindow_->hide();
}

// ---- save and view ----

void TEqTools::EQSaveButtonClick() {
    // The channel is taken before the dialog opens. SaveEqFile gets it 1-based (channel + 1).
    const int channel = SelectedChannel();
    const QString name =
        fileDialogs_.GetSaveFileName(&panel_, {"Save EQ File", "EQ46XX", "*.EQ46XX", startDirectory_});
    if (name.isEmpty())
        return;
    const QString shown = QFileInfo(name).fileName();
    const SaveOutcome outcome =
        SaveEqFile(table_, LocalFileName(name), channel + 1,
                   {"Saved from " + ChannelName(channel).toStdString() + " at " +
                        std::to_string(clocks_.GetSampleRate()) + " Hz; loads into any channel.",
                    SampleRateComment(clocks_.GetSampleRate())});
    // A declined overwrite is reported apart from a real write failure.
    if (outcome == SaveOutcome::Declined) {
        strip_.HelpfulCommentsLabel->setText("Not saved: " + shown + " kept as it was");
        return;
    }
    if (outcome != SaveOutcome::Saved) {
        strip_.HelpfulCommentsLabel->setText("Error Writing " + shown);
        return;
    }
    strip_.HelpfulCommentsLabel->setText("Saved " + ChannelName(channel) + " as " + shown);
    // The combo is refilled only when the file was saved into the start directory, which is where
    // the list is read from.
    if (QFileInfo(name).absoluteDir() == QDir(startDirectory_))
        panel_.FillEqFileCombo();
}

// Nothing is said when the chosen file cannot be read, names no rate, or names the device's rate.
// For example, a file saved for 44100 Hz on a device at 48000 Hz gives "X was saved for 44100 Hz;
// the device runs at 48000 Hz".
void TEqTools::TellLoadedRate() {
    const QComboBox* combo = panel_.findChild<QComboBox*>("EQFileLoadComboBox");
    const std::optional<std::string> text = ReadTextFile(ChosenDataFile(*combo, LocalFileName(startDirectory_)));
    const std::optional<int> saved = text ? SavedSampleRate(*text) : std::nullopt;
    const int rate = clocks_.GetSampleRate();
    if (!saved || *saved == rate)
        return;
    const QString note = QString("%1 was saved for %2 Hz; the device runs at %3 Hz")
                             .arg(combo->currentText())
                             .arg(*saved)
                             .arg(rate);
    // If the label already holds the load's report for this file (it starts with "name: "), the
    // note is appended after "; "; otherwise the note replaces the label.
    QLabel* label = strip_.HelpfulCommentsLabel;
    // The load's own report of problems stays in front.
    label->setText(label->text().startsWith(combo->currentText() + ": ") ? label->text() + "; " + note : note);
}

void TEqTools::RefreshResponseView() {
    // Both VIEW and the designer's signal call this; while the view is hidden nothing is
    // collected.
    if (!responseView_->isVisible())
        return;
    TEqResponseView::Curves curves;
    curves.sampleRate = clocks_.GetSampleRate();
    curves.selectedChannel = SelectedChannel();
    for (int c = 0; c < TEQ::ChannelCount; ++c)
        curves.channels[static_cast<size_t>(c)] = TEQ::StoredChannel(table_, c);
    // The panel's last graph is copied point by point from the chart's first series, keys as
    // frequencies and values as dB.
    for (const QCPGraphData& point : *panel_.Chart()->Series1()->data()) {
        curves.panelFrequencies.push_back(point.key);
        curves.panelGainDb.push_back(point.value);
    }
    // The designer's filter is shown only when it was designed at the device's current rate, since
    // its coefficients depend on the rate.
    if (designWindow_->LastDesign() && designWindow_->LastSampleRate() == curves.sampleRate) {
        curves.designed = designWindow_->LastDesign()->designed;
        curves.stored = StoredCoefficients(designWindow_->LastDesign()->bytes);
    }
    responseView_->ShowCurves(curves);
}

void TEqTools::EQResponseViewButtonClick() {
    // The view is shown first because RefreshResponseView does nothing while it is hidden.
    responseView_->show();
    responseView_->raise();
    RefreshResponseView();
}
