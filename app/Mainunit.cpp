/*
 * Builds the main window's models and widgets, tears them down in a fixed order, resolves file
 * names against the start directory, and switches which block panel fills the shared panel place.
 * CreateModels must run before BuildWindow, because the panels are made with references to the
 * table and the models. Every navigation button goes through ShowPanel, which hides all panels and
 * the start picture, shows one, adapts the panels to the sample-rate mode and refreshes them from
 * the table. An event filter shows and hides the logic-rules memo on double clicks.
 */
#include "Mainunit.h"

#include "BlockPanel.h"
#include "ClockPanel.h"
#include "DrcPanel.h"
#include "LoudnessPanel.h"
#include "TonePanel.h"
#include "ConfigControlPanel.h"
#include "EqPanel.h"
#include "DataFiles.h"
#include "FileDialogs.h"
#include "FsDetection.h"
#include "Gainformunit.h"
#include "MixerPanel.h"
#include "BassManPanel.h"
#include "I2cunit.h"
#include "Look.h"
#include "MessageBoxes.h"
#include "VolumePanel.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

TMainForm::TMainForm(TI2CForm& transport, IFileDialogs& fileDialogs, IDocumentViewer& documents,
                     IMessageBoxes& boxes)
    : transport_(transport), fileDialogs_(fileDialogs), documents_(documents), boxes_(boxes) {
    // Every file the tool reads or writes by name lives in the directory it
    // was started in.
    startDirectory_ = QDir::currentPath();
    RestoreStartDirectory();
    // The models must exist first: BuildWindow passes *table_ and the other models into the
    // panels.
    CreateModels();
    BuildWindow();

    // The map file is read after the window is built, because SetInitialDisplay and SetComment
    // write into the strip's labels. On failure, the labels keep their built-in texts and the
    // error goes to the comment line.
    if (table_->ReadMapFile(StartFileName(MapFileName))) {
        SetInitialDisplay();
        ShowProblems(QString(), table_->MapFileProblems());
    } else {
        SetComment("ERROR: Reading File 'QMX4600.addr'");
    }
}

TMainForm::~TMainForm() {
    // The panels and the poll refer to the models, so they go first; then
    // the models in the order they were made, the data log (closing its
    // file) last.
    SetHandlerActions({});
    // takeCentralWidget hands over the central widget. Deleting it destroys every panel and strip
    // label before the models they refer to.
    delete takeCentralWidget();
    // Deleting a QObject removes it from its parent, so this explicit delete does not lead to a
    // second one when the window goes.
    delete fsDetection_;
    history_.reset();
    // The bus's pointer to the data log is cleared before the table and the log are destroyed.
    transport_.SetDataLog(nullptr);
    table_.reset();
    bassMan_.reset();
    volume_.reset();
    compression_.reset();
    configControl_.reset();
    dataClocks_.reset();
    eq_.reset();
    loudness_.reset();
    mixers_.reset();
    tone_.reset();
    gainForm_.reset();
    dataLog_.reset();
}

// The table comes first because every model but TBassMan and TDataLog takes it. The log is handed
// to the transport only after it exists.
void TMainForm::CreateModels() {
    table_ = std::make_unique<TConfigDataUnit>();
    table_->SetBus(&transport_);
    bassMan_ = std::make_unique<TBassMan>();
    volume_ = std::make_unique<TVolume>(*table_);
    compression_ = std::make_unique<TCompression>(*table_);
    configControl_ = std::make_unique<TConfigControl>(*table_);
    dataClocks_ = std::make_unique<TDataClocks>(*table_, transport_);
    eq_ = std::make_unique<TEQ>(*table_);
    loudness_ = std::make_unique<TLoudness>(*table_);
    mixers_ = std::make_unique<TMixers>(*table_);
    tone_ = std::make_unique<TTone>(*table_);
    gainForm_ = std::make_unique<TGainForm>(*table_, transport_, *this);
    dataLog_ = std::make_unique<TDataLog>();
    history_ = std::make_unique<TChangeHistory>(*table_);
    transport_.SetDataLog(dataLog_.get());
}

// Turns the local 8-bit path from StartFileName back into a QString through QFile::decodeName.
QString TMainForm::InStartDirectory(const QString& fileName) const {
    return QFile::decodeName(QByteArray::fromStdString(StartFileName(fileName)));
}

std::string TMainForm::StartFileName(const QString& fileName) const {
    return DataFilePath(LocalFileName(startDirectory_), LocalFileName(fileName));
}

void TMainForm::RestoreStartDirectory() {
    QDir::setCurrent(startDirectory_);
}

bool TMainForm::AskYesNo(const std::string& question) {
    return boxes_.AskYesNo(this, QString::fromStdString(question));
}

void TMainForm::ShowMessage(const std::string& text) {
    boxes_.ShowMessage(this, QString::fromStdString(text));
}

void TMainForm::SetComment(const QString& text) {
    strip_.HelpfulCommentsLabel->setText(text);
}

// Hides every registered panel and the start picture. The block-diagram button only calls this,
// which leaves the diagram picture underneath in view.
void TMainForm::HideBlockPanels() {
    for (QWidget* panel : blockPanels_)
        panel->hide();
    initialImagePanel_->hide();
}

void TMainForm::ShowPanel(QWidget* panel) {
    HideBlockPanels();
    panel->show();
    panel->raise();
    // The panels are adapted to the sample-rate mode before RefreshAll, so they refresh in the
    // current mode.
    AdjustToSampleRateMode();
    RefreshAll();
}

void TMainForm::VolumesuiButtonClick() {
    ShowPanel(panelVolume_);
}
void TMainForm::TonesuiButtonClick() {
    ShowPanel(panelTone_);
}
void TMainForm::LoudnesssuiButtonClick() {
    ShowPanel(panelLoudness_);
}
void TMainForm::DRCsuiButtonClick() {
    ShowPanel(panelDRC_);
}
void TMainForm::EQsuiButtonClick() {
    ShowPanel(panelBiquad_);
}
void TMainForm::ConfigControlsuiButtonClick() {
    ShowPanel(panelConfigControl_);
}
void TMainForm::DataClockControlsuiButtonClick() {
    ShowPanel(panelClockControl_);
}
void TMainForm::MixersuiButtonClick() {
    ShowPanel(panelMixer_);
    // The gain pictures are drawn after the panel is shown and refreshed.
    UpdateGainIndicators();
}
void TMainForm::BassMansuiButtonClick() {
    ShowPanel(panelBassManagement_);
    UpdateGainIndicators();
}

void TMainForm::DisplayImagesuiButtonClick() {
    HideBlockPanels();
}

// Double-clicking the block diagram shows the rules the panels follow;
// double-clicking the rules hides them again.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double click so the widget does not act on it. Every other event
    // goes to the base class.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == displayImage_) {
            logicMemo_->show();
            logicMemo_->raise();
            return true;
        }
        // The memo's filter sits on its viewport, so that is the object compared here.
        if (watched == logicMemo_->viewport()) {
            logicMemo_->hide();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::StopFsPoll() {
    fsDetection_->StopFsPoll();
}
void TMainForm::ResumeFsPoll() {
    fsDetection_->ResumeFsPoll();
}
