/*
 * Builds the program's windows and objects in a fixed order and wires them together. The transport
 * and main window come first. The tool windows are then made with references to the main window's
 * register table, transport and history, and the main window and table are handed pointers back to
 * them. The destructor clears those back-pointers before freeing each window, so nothing still
 * alive keeps a pointer to a freed window.
 */
#include "Program.h"

#include "Ackerrordialog.h"
#include "Commandline.h"
#include "Configcompare.h"
#include "Fileexistsunit.h"
#include "HistoryWindow.h"
#include "I2cunit.h"
#include "Initunit.h"
#include "Mainunit.h"
#include "RegisterCompareWindow.h"
#include "Workingunit.h"

#include <QAction>
#include <QLocale>
#include <QPushButton>

#include <clocale>
#include <initializer_list>

void FixNumberFormatting() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

TProgram::TProgram(const ProgramServices& services) : transportUi_(services.messageBoxes) {
    // Called here as well as in main, so the locale is fixed even when TProgram is built on its
    // own, as the benchmarks do.
    FixNumberFormatting();
    // The transport comes first so that the models can ask it whether the
    // bus is usable; it reaches the windows only once they exist.
    transport_ = std::make_unique<TI2CForm>(services.createAdapter(), &transportUi_);
    main_ = std::make_unique<TMainForm>(*transport_, services.fileDialogs, services.documents,
                                        services.messageBoxes);
    errorDialog_ = std::make_unique<TACK_ErrorDialogForm>();
    // From here on the transport's bus status, error dialog and device-found-again notice reach
    // the main window's labels.
    transportUi_.Attach(main_->Strip().LabelStatusUnits, errorDialog_.get(),
                        main_->Strip().HelpfulCommentsLabel);
    working_ = std::make_unique<TWorkingForm>();
    commandLine_ =
        std::make_unique<TCommandLineForm>(main_->Table(), *transport_, *main_, services.fileDialogs);
    main_->Table().SetDeviceAddressSource(commandLine_.get());
    main_->SetRegisterWindow(commandLine_.get());
    init_ = std::make_unique<TInitForm>(*main_, *transport_, *working_);
    configCompare_ =
        std::make_unique<TConfigCompareForm>(main_->Table(), *transport_, *main_, services.fileDialogs);
    main_->SetCompareWindow(configCompare_.get());
    // What the compare window last said of the device is stale once the
    // main window resets or reloads it.
    for (const char* button : {"RESETsuiButton", "REINITsuiButton"})
        QObject::connect(main_->findChild<QPushButton*>(button), &QPushButton::clicked, configCompare_.get(),
                         &TConfigCompareForm::ClearMessages);
    QObject::connect(main_->findChild<QAction*>("ConfigFileL"), &QAction::triggered, configCompare_.get(),
                     &TConfigCompareForm::ClearMessages);
    historyWindow_ = std::make_unique<THistoryForm>(
        main_->History(), [main = main_.get()](size_t position) { main->MoveHistoryTo(position); });
    main_->SetHistoryWindow(historyWindow_.get());
    // History starts only after every window is wired, so the work done during construction is not
    // a step of the history.
    main_->StartHistory();
    fileExists_ = std::make_unique<TFileExistsForm>();
    main_->Table().SetOverwriteQuestion(fileExists_.get());
    // Closing the main window ends the program, whatever tool window is up.
    for (QWidget* window : std::initializer_list<QWidget*>{
             errorDialog_.get(), working_.get(), commandLine_.get(), init_.get(), configCompare_.get(),
             &configCompare_->RegisterCompare(), fileExists_.get(), historyWindow_.get()})
        window->setAttribute(Qt::WA_QuitOnClose, false);
}

TProgram::~TProgram() {
    init_.reset();
    main_->SetHistoryWindow(nullptr);
    historyWindow_.reset();
    main_->SetCompareWindow(nullptr);
    configCompare_.reset();
    main_->Table().SetOverwriteQuestion(nullptr);
    main_->Table().SetDeviceAddressSource(nullptr);
    fileExists_.reset();
    commandLine_.reset();
    working_.reset();
    // The transport's windows are detached before the error dialog and main window they point into
    // are freed. main_ and transport_ go last because the other objects hold references to them.
    transportUi_.Attach(nullptr, nullptr, nullptr);
    errorDialog_.reset();
    main_.reset();
    transport_.reset();
}

void TProgram::OnDeviceChange() {
    const bool wasConnected = transport_->IsUsbConnected();
    transport_->OnDeviceChange();
    // Only a change from disconnected to connected marks the history; a removal, or a change that
    // leaves the adapter connected, does not.
    if (!wasConnected && transport_->IsUsbConnected())
        main_->History().Mark("New adapter");
}
