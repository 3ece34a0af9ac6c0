#pragma once

#include "DocumentViewer.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "Program.h"
#include "SimulatedQmx4600.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The whole program started in a folder of its own, holding the delivered
// files, against a simulated device: the pictures of the guide are taken of
// its windows as an engineer sees them. Nothing here asks a question on the
// screen: file dialogs take their answers from a list, message boxes and
// documents go nowhere.
class GuideRig : private IFileDialogs, private IMessageBoxes, private IDocumentViewer {
public:
    // `delivered` is the folder the build puts the delivered files in.
    explicit GuideRig(const QString& delivered);
    ~GuideRig() override;

    // Starts the program; `prepare` sets the device up before the adapter is
    // handed over. Without an adapter the program starts as with none plugged in.
    void Start(const std::function<void(SimulatedQmx4600&)>& prepare = {}, bool withAdapter = true);

    // The control of that name in any window of the program; a missing one
    // stops the guide (a picture of the wrong window is worse than none).
    template <class T = QWidget> T* Find(const QString& name) const {
        if (T* found = qobject_cast<T*>(FindObject(name)))
            return found;
        throw std::runtime_error("no control named " + name.toStdString());
    }
    void Click(const QString& buttonName);
    void Trigger(const QString& actionName);
    // Lets the program handle what is pending (layouts, timers due now).
    static void Settle();
    // The widget as it is drawn, at the device-pixel ratio of the screen.
    static QImage Grab(QWidget* widget);

    // The answer the next file dialog gives (empty = cancelled).
    void AnswerFileDialog(const QString& fileName) { answers_.push_back(fileName); }
    QString StartFile(const QString& name) const { return start_.filePath(name); }
    SimulatedQmx4600& Device();
    TProgram& Program() { return *program_; }
    // The texts of error boxes the program showed since the last call.
    std::vector<QString> TakeErrors() { return std::exchange(errors_, {}); }

private:
    QObject* FindObject(const QString& name) const;

    QString GetOpenFileName(QWidget*, const FileDialogRequest&) override { return NextAnswer(); }
    QString GetSaveFileName(QWidget*, const FileDialogRequest&) override { return NextAnswer(); }
    QString NextAnswer();
    HrCheckAnswer AskHrCheck(QWidget*, const QString&) override { return HrCheckAnswer::No; }
    void ShowError(QWidget*, const QString& message) override;
    void ShowMessage(QWidget*, const QString&) override {}
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    bool Open(const QString&, std::function<void(ViewerEnd)>) override { return true; }

    QTemporaryDir temp_;
    QDir start_;
    QString previousDir_;
    std::deque<QString> answers_;
    std::vector<QString> errors_;
    SimulatedQmx4600* device_ = nullptr;
    std::unique_ptr<TProgram> program_;
};
