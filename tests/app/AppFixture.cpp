/*
 * Sets up ProgramTest. The constructor copies the data files and pictures into a temporary start
 * directory. Start makes that directory current and builds a TProgram whose adapter factory
 * creates a SimulatedQmx4600 sized from the map file. The destructor tears the program down before
 * it restores the old directory. The other helpers find controls across all top-level windows,
 * click or trigger them, split the device's recorded calls by kind and write bytes as hex.
 */
#include "AppFixture.h"

#include "Mainunit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>

#include <cstdio>

// temp_ is declared before startDir_, so the temporary directory exists when its path is taken;
// the current directory is saved for the destructor.
ProgramTest::ProgramTest() : startDir_(temp_.path()), previousDir_(QDir::currentPath()) {
    Deliver("QMX4600.addr");
    Deliver("QMX4600Init.cfg");
    // The pictures made at build time, as the program finds them beside it.
    for (const char* picture : {"GreenMultiply.BMP", "RedMultiply.BMP", "BlueMultiply.BMP",
                                "QMX4600BassMan4Ch.jpg", "QMX4600BassMan3Ch.jpg"})
        DeliverBuilt(picture);
}

void ProgramTest::DeliverBuilt(const QString& fileName) {
    // QFile::copy does not overwrite, so each file can be delivered only once; an ASSERT here
    // returns only from this helper.
    ASSERT_TRUE(QFile::copy(QString(QMX_RUNTIME_DIR) + '/' + fileName, StartFile(fileName)))
        << fileName.toStdString();
}

ProgramTest::~ProgramTest() {
    // The program is destroyed first, while its start directory is still current.
    program_.reset();
    QDir::setCurrent(previousDir_);
}

void ProgramTest::Deliver(const QString& fileName) {
    ASSERT_TRUE(QFile::copy(QString(QMX_SOURCE_DATA_DIR) + '/' + fileName, StartFile(fileName)))
        << fileName.toStdString();
}

QString ProgramTest::WriteStartFile(const QString& fileName, const QByteArray& text) {
    QFile file(StartFile(fileName));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    EXPECT_EQ(file.write(text), text.size()) << fileName.toStdString();
    return file.fileName();
}

void ProgramTest::Start(const std::function<void(SimulatedQmx4600&)>& prepare, bool adapterCreated) {
    QDir::setCurrent(startDir_.path());
    // prepare is copied into the factory, so it stays valid however long the program keeps the
    // factory. With adapterCreated false the program gets no adapter.
    auto createAdapter = [this, prepare, adapterCreated]() -> std::unique_ptr<IPMBusTransport> {
        if (!adapterCreated)
            return nullptr;
        auto sim = std::make_unique<SimulatedQmx4600>(
            SimulatedQmx4600::SizesFromMapFile(QString(QMX_SOURCE_DATA_DIR "/QMX4600.addr").toStdString()));
        if (prepare)
            prepare(*sim);
        // sim_ does not own the device, the program does; sim_ stays null until the factory has
        // run.
        sim_ = sim.get();
        return sim;
    };
    program_ = std::make_unique<TProgram>(ProgramServices{createAdapter, dialogs_, AppBoxes(), *documents_});
}

std::vector<QWidget*> ProgramTest::TopWindows() const {
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.push_back(w);
    return windows;
}

void ProgramTest::Click(const char* buttonName) {
    // Find already reports a missing button, and the click is then skipped.
    if (auto* button = Find<QAbstractButton>(buttonName))
        button->click();
}

void ProgramTest::Trigger(const char* actionName) {
    // Actions are searched for only under the main form.
    auto* action = Main().findChild<QAction*>(actionName);
    ASSERT_NE(action, nullptr) << actionName;
    action->trigger();
}

QString ProgramTest::Text(const char* labelName) const {
    auto* label = Find<QLabel>(labelName);
    return label ? label->text() : QString();
}

namespace {

std::vector<SimulatedQmx4600::Call> OfKind(const std::vector<SimulatedQmx4600::Call>& calls,
                                           SimulatedQmx4600::CallKind kind) {
    std::vector<SimulatedQmx4600::Call> found;
    for (const auto& call : calls)
        if (call.kind == kind)
            found.push_back(call);
    return found;
}

} // namespace

std::vector<SimulatedQmx4600::Call> ProgramTest::Writes(const std::vector<SimulatedQmx4600::Call>& calls) {
    return OfKind(calls, SimulatedQmx4600::CallKind::Write);
}

std::vector<SimulatedQmx4600::Call> ProgramTest::Reads(const std::vector<SimulatedQmx4600::Call>& calls) {
    return OfKind(calls, SimulatedQmx4600::CallKind::Read);
}

// Gives two digits per byte with spaces between, so {0x00, 0x50} gives "00 50". hex holds the two
// digits and the terminator.
std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}
