#include "GuideRig.h"

#include "Mainunit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPixmap>

namespace {

const char* const StartFolderName = "qmx4600";

} // namespace


GuideRig::GuideRig(const QString& delivered)
    : start_(temp_.filePath(StartFolderName)), previousDir_(QDir::currentPath()) {
    // A folder named as the launcher's, so the paths the pictures show read
    // as a user's would.
    if (!temp_.isValid() || !QDir(temp_.path()).mkdir(StartFolderName))
        throw std::runtime_error("cannot make a start folder");
    // Every file the program finds beside it after an installation, so the
    // file lists and pictures show what a user sees.
    const QDir from(delivered);
    const QStringList kinds = {"*.addr", "*.cfg", "*.EQ46XX", "*.LD46xx", "*.DRC46xx", "*.BMP", "*.jpg"};
    for (const QString& name : from.entryList(kinds, QDir::Files))
        if (!QFile::copy(from.filePath(name), StartFile(name)))
            throw std::runtime_error("cannot copy " + name.toStdString());
}

GuideRig::~GuideRig() {
    program_.reset();
    QDir::setCurrent(previousDir_);
}

void GuideRig::Start(const std::function<void(SimulatedQmx4600&)>& prepare, bool withAdapter) {
    program_.reset();
    device_ = nullptr;
    QDir::setCurrent(start_.path());
    const std::string map = StartFile(TMainForm::MapFileName).toStdString();
    auto createAdapter = [this, prepare, withAdapter, map]() -> std::unique_ptr<IPMBusTransport> {
        if (!withAdapter)
            return nullptr;
        auto device = std::make_unique<SimulatedQmx4600>(SimulatedQmx4600::SizesFromMapFile(map));
        if (prepare)
            prepare(*device);
        device_ = device.get();
        return device;
    };
    program_ = std::make_unique<TProgram>(ProgramServices{createAdapter, *this, *this, *this});
    program_->MainForm().show();
    Settle();
}

SimulatedQmx4600& GuideRig::Device() {
    if (!device_)
        throw std::runtime_error("the program was started without a device");
    return *device_;
}

QObject* GuideRig::FindObject(const QString& name) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            return top;
        if (QObject* found = top->findChild<QObject*>(name))
            return found;
    }
    return nullptr;
}

void GuideRig::Click(const QString& buttonName) {
    Find<QAbstractButton>(buttonName)->click();
    Settle();
}

void GuideRig::Trigger(const QString& actionName) {
    auto* action = program_->MainForm().findChild<QAction*>(actionName);
    if (!action)
        throw std::runtime_error("no menu entry named " + actionName.toStdString());
    action->trigger();
    Settle();
}

void GuideRig::Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QImage GuideRig::Grab(QWidget* widget) {
    widget->ensurePolished();
    Settle();
    return widget->grab().toImage();
}

QString GuideRig::NextAnswer() {
    if (answers_.empty())
        return {};
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void GuideRig::ShowError(QWidget*, const QString& message) {
    // Kept for the guide's maker, which stops: an error box while the
    // pictures are taken is a fault of the program or of the script.
    errors_.push_back(message);
}
