// Every panel of the main window and every tool window, with the program's
// skin, at a normal and a high sample rate: each visible text fits its
// control and no two controls that take input lie on top of each other.

#include "AppFixture.h"

#include "Commandline.h"
#include "Configcompare.h"
#include "Gainformunit.h"
#include "LayoutCheck.h"
#include "Look.h"
#include "Mainunit.h"
#include "Program.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QTabWidget>

#include <functional>

namespace {

class LayoutTest : public ProgramTest, public ::testing::WithParamInterface<int> {
protected:
    static void SetUpTestSuite() { ApplySkin(*qApp); }

    // With every delivered data file in the start directory, so that the
    // file lists hold the names a user sees.
    void StartAtTheRate() {
        const QDir built(QMX_RUNTIME_DIR);
        for (const QString& name :
             built.entryList({"*.EQ46XX", "*.LD46xx", "*.DRC46xx", "QMX4600BassMan*.cfg"}, QDir::Files))
            DeliverBuilt(name);
        Start([](SimulatedQmx4600& sim) { sim.SetSampleRate(GetParam()); });
        Main().show();
    }

    // The problems of `window` in the state `view`, each line led by the view.
    static QStringList Problems(const QString& view, const QWidget* window) {
        QStringList lines;
        for (const QString& problem : LayoutProblems(window))
            lines << view + ": " + problem;
        return lines;
    }
};

struct View {
    const char* name;
    std::vector<const char*> clicks;
    // The page of the compression panel shown, where it has pages.
    int drcPage = -1;
};

TEST_P(LayoutTest, EveryPanelOfTheMainWindowCanBeRead) {
    StartAtTheRate();
    const View views[] = {
        {"start", {}},
        {"Volume", {"VolumesuiButton"}},
        {"Tone", {"TonesuiButton"}},
        {"Loudness", {"LoudnesssuiButton"}},
        {"Compression page 1", {"DRCsuiButton"}, 0},
        {"Compression page 2", {"DRCsuiButton"}, 1},
        {"EQ", {"EQsuiButton"}},
        {"Bank Select", {"ConfigControlsuiButton"}},
        {"Data Format", {"DataClockControlsuiButton"}},
        {"Input mixer", {"MixersuiButton", "MixerInputsuiButton"}},
        {"Output mixer", {"MixersuiButton", "MixerOutputsuiButton"}},
        {"Output then input mixer", {"MixersuiButton", "MixerOutputsuiButton", "MixerInputsuiButton"}},
        {"Bass Manage", {"BassMansuiButton"}},
        {"Block Diagram", {"DisplayImagesuiButton"}},
    };
    QStringList problems;
    for (const View& view : views) {
        for (const char* button : view.clicks)
            Click(button);
        if (view.drcPage >= 0)
            if (auto* pages = Main().findChild<QTabWidget*>("DRCPagesTabWidget"))
                pages->setCurrentIndex(view.drcPage);
        problems << Problems(view.name, &Main());
    }
    EXPECT_EQ(problems.join('\n').toStdString(), "");
}

TEST_P(LayoutTest, EveryToolWindowCanBeRead) {
    StartAtTheRate();
    QStringList problems;

    Trigger("SelectDeBugGUI");
    problems << Problems("Register Read/Write", &program_->CommandLine());
    Trigger("ConfigCompare");
    problems << Problems("Configuration Compare", &program_->ConfigCompare());
    Click("EditsuiButton");
    problems << Problems("File Diff", Find<QWidget>("RegisterCompareForm"));

    // The gain window in each of its layouts.
    const std::pair<const char*, const char*> points[] = {
        {"Mixers", "DAP1Ch1SpeedButton"},       {"Mixers", "PWM1DAPCHaSpeedButton"},
        {"Mixers", "PWM3DAPCHaSpeedButton"},    {"BassMansuiButton", "BassManCh1toCh8MixButton"},
    };
    for (const auto& [panel, point] : points) {
        Click(panel == std::string("Mixers") ? "MixersuiButton" : panel);
        Click(point);
        problems << Problems(QString("gain window from ") + point, &Main().GainForm());
        Main().GainForm().hide();
    }

    Click("EQsuiButton");
    Click("EQDesignButton");
    problems << Problems("EQ design", Find<QWidget>("EQDesignWindow"));
    Click("EQResponseViewButton");
    problems << Problems("EQ response view", Find<QWidget>("EQResponseWindow"));
    EXPECT_EQ(problems.join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(SampleRates, LayoutTest, ::testing::Values(48000, 192000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Hz";
                         });

} // namespace
