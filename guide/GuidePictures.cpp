// The pictures of the user's guide: each starts the program against the
// simulated device, does what an engineer would to get the window into the
// state the text describes, and takes the picture of it.

#include "GuidePictures.h"

#include "GuideRig.h"
#include "Mainunit.h"
#include "TrackBar.h"
#include "Workingunit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

using Steps = std::function<void(GuideRig&)>;

// A window as the buttons named, pressed in order after `prepare`, leave it.
GuidePicture Shown(const QString& name, const QStringList& clicks, const QString& window,
                   const Steps& prepare = {}) {
    return {name, [clicks, window, prepare](GuideRig& rig) {
                rig.Start();
                if (prepare)
                    prepare(rig);
                for (const QString& button : clicks)
                    rig.Click(button);
                return GuideRig::Grab(rig.Find(window));
            }};
}

// The display strip and the buttons under it.
QImage Strip(GuideRig& rig) {
    QWidget* client = rig.Find("MainClientArea");
    const QRect strip = rig.Find("PanelDVDDisplay")->geometry().united(rig.Find("ExitsuiButton")->geometry());
    return client->grab(strip.adjusted(-8, -6, 8, 6)).toImage();
}

// Chooses an item of a list by its text, as a click on it would.
void ChooseFile(GuideRig& rig, const QString& combo, const QString& item) {
    auto* box = rig.Find<QComboBox>(combo);
    const int index = box->findText(item);
    if (index < 0)
        throw std::runtime_error("no " + item.toStdString() + " in " + combo.toStdString());
    box->setCurrentIndex(index);
    emit box->activated(index);
    GuideRig::Settle();
}

void WriteText(const QString& fileName, const QByteArray& text) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

// The EQ panel with a delivered curve loaded into DAP channel 1 and drawn.
void JazzOnChannel1(GuideRig& rig) {
    rig.Click("EQsuiButton");
    ChooseFile(rig, "EQFileLoadComboBox", "JAZZ48.EQ46XX");
    rig.Click("EQFileLoadsuiButton");
    rig.Click("EQGraphsuiButton");
}

// A delivered bass-management preset loaded into the device.
void BassPreset(GuideRig& rig) {
    rig.Click("BassMansuiButton");
    ChooseFile(rig, "BassMansuiComboBox", "Bass Management 2");
}

// Two steps an engineer takes, for the history to show: DAP 1's volume
// dragged down, then a bass-management preset loaded.
void VolumeThenPreset(GuideRig& rig) {
    rig.Click("VolumesuiButton");
    rig.Find<TrackBar>("Ch1VTrackBar")->SetPosition(94);
    GuideRig::Settle();
    BassPreset(rig);
}

// A board's configuration saved, and the device changed since in one
// register, so verifying finds what differs.
void SavedBoardThenChanged(GuideRig& rig) {
    QFile::remove(rig.StartFile("Board.cfg"));
    rig.AnswerFileDialog(rig.StartFile("Board.cfg"));
    rig.Trigger("ConfigFileS");
    const uint8_t volume[] = {0x00, 0x00, 0x00, 0x60};
    rig.Device().SetRegister(0xD1, volume);
    rig.Trigger("ConfigCompare");
    rig.AnswerFileDialog(rig.StartFile("Board.cfg"));
    rig.Click("ABrowsesuiButton");
}

// The device stops answering, and the next write fails.
void DeviceStopsAnswering(GuideRig& rig) {
    rig.Device().NackAll(true);
    rig.Click("TonesuiButton");
    rig.Click("BassTonesuiButton1");
}

const char* const RoomFilterList = "Filter Settings file\n"
                                   "\n"
                                   "Room EQ, left speaker, measured at the listening position\n"
                                   "\n"
                                   "Filter  1: ON  PK       Fc   63.0 Hz  Gain  -4.5 dB  Q  2.50\n"
                                   "Filter  2: ON  PK       Fc  125.0 Hz  Gain  -3.0 dB  Q  1.80\n"
                                   "Filter  3: ON  LS       Fc   90.0 Hz  Gain   2.0 dB\n"
                                   "Filter  4: OFF None\n";

} // namespace

std::vector<GuidePicture> GuidePictures() {
    return {
        {"main-window", [](GuideRig& rig) {
             rig.Start();
             return GuideRig::Grab(&rig.Program().MainForm());
         }},
        {"busy-window", [](GuideRig& rig) {
             rig.Start();
             return GuideRig::Grab(&rig.Program().WorkingForm());
         }},
        {"display-strip", [](GuideRig& rig) {
             rig.Start();
             return Strip(rig);
         }},
        Shown("volume-panel", {"VolumesuiButton"}, "PanelVolume"),
        Shown("tone-panel", {"TonesuiButton"}, "PanelTone"),
        Shown("loudness-panel", {"LoudnesssuiButton"}, "PanelLoudness"),
        Shown("compression-panel", {"DRCsuiButton"}, "PanelDRC"),
        Shown("compression-panel-settings", {"DRCsuiButton"}, "PanelDRC",
              [](GuideRig& rig) { rig.Find<QTabWidget>("DRCPagesTabWidget")->setCurrentIndex(1); }),
        Shown("eq-panel", {"EQFitButton"}, "PanelBiquad", JazzOnChannel1),
        Shown("bank-select-panel", {"ConfigControlsuiButton"}, "PanelConfigControl"),
        Shown("data-format-panel", {"DataClockControlsuiButton"}, "PanelClockControl"),
        Shown("mixers-input-panel", {"MixersuiButton"}, "PanelMixer"),
        Shown("mixers-output-panel", {"MixersuiButton", "MixerOutputsuiButton"}, "PanelMixer"),
        Shown("bass-manage-panel", {"BassMansuiButton"}, "PanelBassManagement"),
        Shown("bass-manage-response-window", {"BassManResponseButton"}, "BassManResponseWindow", BassPreset),
        Shown("block-diagram", {"DisplayImagesuiButton"}, "MainTVPanel"),
        Shown("gain-window", {"MixersuiButton", "DAP1Ch1SpeedButton"}, "GainForm"),
        Shown("eq-design-window", {"EQDesignButton"}, "EQDesignWindow", JazzOnChannel1),
        Shown("eq-import-window", {"EQsuiButton", "EQImportButton"}, "EQImportWindow",
              [](GuideRig& rig) {
                  WriteText(rig.StartFile("LeftSpeaker.txt"), RoomFilterList);
                  rig.AnswerFileDialog(rig.StartFile("LeftSpeaker.txt"));
              }),
        Shown("eq-response-window", {"EQResponseViewButton"}, "EQResponseWindow", JazzOnChannel1),
        Shown("register-window", {"GOBitBtn"}, "CommandLineForm",
              [](GuideRig& rig) {
                  rig.Trigger("SelectDeBugGUI");
                  rig.Find<QLineEdit>("RegAddrEdit")->setText("d9");
              }),
        {"history-window", [](GuideRig& rig) {
             rig.Start();
             VolumeThenPreset(rig);
             rig.Trigger("EditHistory");
             // Both steps opened, as a click on their arrows does.
             rig.Find<QTreeWidget>("HistoryTree")->expandAll();
             GuideRig::Settle();
             return GuideRig::Grab(rig.Find("HistoryForm"));
         }},
        Shown("compare-window", {"VerifyDevicesuiButton"}, "ConfigCompareForm",
              [](GuideRig& rig) {
                  SavedBoardThenChanged(rig);
                  rig.AnswerFileDialog(rig.StartFile("Board.cfg"));
              }),
        Shown("file-diff-window", {"CompareButton"}, "RegisterCompareForm",
              [](GuideRig& rig) {
                  SavedBoardThenChanged(rig);
                  rig.Click("EditsuiButton");
                  ChooseFile(rig, "LeftSourceComboBox", "A configuration");
                  ChooseFile(rig, "RightSourceComboBox", "Device (read now)");
              }),
        {"overwrite-question", [](GuideRig& rig) {
             rig.Start();
             rig.AnswerFileDialog(rig.StartFile("QMX4600Init.cfg"));
             // The question waits for an answer: picture it, then keep the file.
             QImage picture;
             QTimer::singleShot(0, [&rig, &picture] {
                 picture = GuideRig::Grab(rig.Find("FileExistsForm"));
                 rig.Find<QAbstractButton>("NoButton")->click();
             });
             rig.Trigger("ConfigFileS");
             return picture;
         }},
        Shown("error-dialog", {}, "ACK_ErrorDialogForm", DeviceStopsAnswering),
        {"display-strip-i2c-error", [](GuideRig& rig) {
             rig.Start();
             DeviceStopsAnswering(rig);
             return Strip(rig);
         }},
        {"display-strip-usb-error", [](GuideRig& rig) {
             rig.Start({}, false);
             return Strip(rig);
         }},
        {"display-strip-fs-detect", [](GuideRig& rig) {
             rig.Start([](SimulatedQmx4600& device) { device.SetSampleRate(96000); });
             rig.Trigger("AutomaticFsDetection");
             return Strip(rig);
         }},
    };
}
