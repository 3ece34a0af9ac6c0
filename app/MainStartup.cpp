// Start-up display, reading the device back, and the RESET, REINIT and EXIT
// buttons.

#include "Mainunit.h"

#include "ClockPanel.h"
#include "ConfigControlPanel.h"
#include "I2cunit.h"
#include "Look.h"

#include "TextFile.h"

#include <QFileInfo>
#include <QLabel>

void TMainForm::SetInitialDisplay() {
    panelClockControl_->ShowFormatLabels();
    const int bankItem = panelConfigControl_->SelectionItem();
    strip_.LabelBankAutoMan->setText(QString::fromStdString(configControl_->BankModeText(bankItem)));
    strip_.LabelBankSelected->setText(QString::fromStdString(configControl_->BankNumberText(bankItem)));
    strip_.LabelBiquadUnits->setText("NONE");
    ShowStatus("OK", Colours::Green);
    strip_.LabelVolumeUnits->setText("00.0 dB");
}

void TMainForm::ResyncFromDevice() {
    table_->ReadRegisters(0x00, 0xFF);
    ShowStatus("OK", Colours::Green);
    deviceNotReadBack_ = !transport_.IsTransferOk();
    if (!transport_.IsTransferOk()) {
        // The bus refuses every write now, so the init file only fills the
        // table and the panels show defined values.
        ShowProblems(QString(InitFileName) + ": ",
                     table_->LoadConfigFile(StartFileName(InitFileName)).problems);
        RefreshAll();
    }
    // The pictures follow whatever the table now holds, read or from the
    // init file.
    UpdateGainIndicators();
    ShowBusStatus();
}

void TMainForm::RESETsuiButtonClick() {
    history_->Mark("RESET");
    RestoreStartDirectory();
    transport_.Reconnect();
    ResyncFromDevice();
    RefreshAll();
    FillFileLists();
    ShowBusStatus();
}

// REINIT sends the settings back from the temp file after the reset. The
// temp file is the only copy of them once the device has been reset, so:
// - without a complete temp file, the device is left alone;
// - a table that was not read back from the device (the init file's values
//   after a bus error) is not the user's: it never overwrites the temp file,
//   which is sent as it is, holding the settings of the REINIT before;
// - a REINIT that did not get every register to the device and back keeps a
//   copy of the temp file that later REINITs do not overwrite, and says so.
void TMainForm::REINITsuiButtonClick() {
    RestoreStartDirectory();
    const std::string tempFile = StartFileName(TempFileName);
    const bool restoring = deviceNotReadBack_ && QFileInfo(QString::fromStdString(tempFile)).isFile();
    if (!restoring && table_->SaveConfigFileNoPrompt(tempFile) != SaveOutcome::Saved) {
        SetComment(QString("REINIT not done: cannot write %1 in %2").arg(TempFileName, startDirectory_));
        return;
    }
    history_->Mark("REINIT");
    transport_.Reconnect();
    const FileReport loaded = table_->LoadConfigFile(tempFile);
    const bool sent = loaded.opened && transport_.IsTransferOk();
    ShowProblems(QString(TempFileName) + ": ", loaded.problems);
    RefreshAll();
    // Reading the device back sets the gain pictures too.
    ResyncFromDevice();
    RefreshAll();
    FillFileLists();
    ShowBusStatus();
    if (!sent || deviceNotReadBack_)
        KeepTempFile();
    else if (restoring)
        SetComment(QString("REINIT sent the settings saved in %1, not the %2 values shown after the bus error")
                       .arg(TempFileName, InitFileName));
}

void TMainForm::KeepTempFile() {
    const std::optional<std::string> text = ReadTextFile(StartFileName(TempFileName));
    SafeFileWriter kept(StartFileName(KeptTempFileName));
    if (text)
        kept.Stream() << *text;
    const QString where = text && kept.Commit() ? KeptTempFileName : TempFileName;
    SetComment(QString("REINIT did not complete: the device may hold only part of your settings. They are in %1: "
                       "press REINIT once the bus works, or load that file (File > Load)")
                   .arg(where));
}

void TMainForm::ExitsuiButtonClick() {
    dataLog_->CloseLog();
    close();
}

void TMainForm::exitClick() {
    close();
}
