// The bass-management panel in the whole program against the simulated
// device: the diagram for the rate mode, the gain points, the presets inside
// the mute bracket, and the jumps to the mixers and the equaliser.

#include "AppFixture.h"

#include "Accessibility.h"
#include "BassManPanel.h"
#include "BassManResponse.h"
#include "EqResponseView.h"
#include "Configdataunit.h"
#include "Gainformunit.h"
#include "Mainunit.h"
#include "RadioGroup.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>
#include <qcustomplot.h>

#include <map>
#include <vector>

namespace {

const char* const GainButtons[] = {"BassManCh1toCh8MixButton",     "BassManCh2toCh8MixButton",
                                   "BassManCh7toCh1and2MixButton", "BassManCh7EQ2BypassButton",
                                   "BassManCh7EQ2InlineButton",    "BassManCh8toCh1and2MixButton",
                                   "BassManCh8EQ2BypassButton",    "BassManCh8EQ2InlineButton"};
const char* const AddressLabels[][2] = {{"Label4", "0x49"},  {"Label17", "0x4A"}, {"Label2", "0x4B"},
                                        {"Label19", "0x4C"}, {"Label18", "0x4D"}, {"Label3", "0x4E"},
                                        {"Label20", "0x4F"}, {"Label21", "0x50"}};

struct Record {
    int subAddress;
    std::string bytes;
};

// The X records of a delivered configuration file, in file order.
std::vector<Record> RecordsOf(const QString& path) {
    QFile file(path);
    std::vector<Record> records;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return records;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.startsWith('X'))
            continue;
        records.push_back({line.mid(1, 2).toInt(nullptr, 16), line.mid(4).toStdString()});
    }
    return records;
}

class BassManWindowTest : public ProgramTest {
protected:
    BassManWindowTest() {
        for (const char* preset : TBassManPanel::PresetFiles)
            Deliver(preset);
    }
    QImage Diagram() {
        return Find<QLabel>("BassManagementImage")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage PictureFile(const char* name) {
        return QImage(StartFile(name)).convertToFormat(QImage::Format_RGB32);
    }
    void ChoosePreset(int item) {
        QComboBox* combo = Find<QComboBox>("BassMansuiComboBox");
        combo->setCurrentIndex(item);
        emit combo->activated(item); // as the user's choice
    }
    TGainForm& Gain() { return Main().GainForm(); }
    // An address label of the panel ("Label2" names other labels in the
    // register command window too).
    QLabel* PanelLabel(const char* name) {
        auto* label = Find<QWidget>("PanelBassManagement")->findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name;
        return label;
    }
};

// At the default rate the panel shows the four-channel diagram with all eight gain points laid on
// it, each with an icon. Every address label is visible with its register, and the preset names
// and captions are set.
TEST_F(BassManWindowTest, FourChannelDiagramWithItsGainPoints) {
    Start();
    Click("BassMansuiButton");
    EXPECT_EQ(Diagram(), PictureFile("QMX4600BassMan4Ch.jpg"));
    QLabel* image = Find<QLabel>("BassManagementImage");
    for (const char* name : GainButtons) {
        auto* button = Find<QToolButton>(name);
        EXPECT_FALSE(button->isHidden()) << name;
        // contains() requires the whole button rectangle to lie inside the diagram label's
        // rectangle, so a gain point that overlaps the diagram's edge also fails.
        EXPECT_TRUE(image->geometry().contains(button->geometry())) << name << " sits on the diagram";
        EXPECT_FALSE(button->icon().isNull()) << name;
    }
    for (const auto& label : AddressLabels) {
        EXPECT_EQ(PanelLabel(label[0])->text(), label[1]);
        EXPECT_FALSE(PanelLabel(label[0])->isHidden());
    }
    // The tooltip joins the register address, the register name and the gain the table holds;
    // before any preset is chosen this point reads "off".
    EXPECT_EQ(Find<QToolButton>("BassManCh7toCh1and2MixButton")->toolTip(), "0x4B r_ipmix_7_to_Ch01: off");
    const QStringList items = {"Bass Management 1", "Bass Management 2", "Bass Management 3"};
    QComboBox* combo = Find<QComboBox>("BassMansuiComboBox");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo->itemText(i), items[i]);
    EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), "Bass Management Options");
    EXPECT_EQ(PanelLabel("Label23")->text(), "Register Address 0xYZ");
    EXPECT_EQ(ControlsNotToldApart(Find<QWidget>("PanelBassManagement")), QStringList());
}

// At 192000 Hz the panel switches to the three-channel diagram. The eight gain points, their
// address labels and both Ch7 equaliser jump buttons are hidden, while Ch8's jump button stays.
TEST_F(BassManWindowTest, HighRateShowsTheThreeChannelDiagramWithoutGainPoints) {
    Start([](SimulatedQmx4600& sim) { sim.SetSampleRate(192000); });
    Click("BassMansuiButton");
    EXPECT_EQ(Diagram(), PictureFile("QMX4600BassMan3Ch.jpg"));
    for (const char* name : GainButtons)
        EXPECT_TRUE(Find<QToolButton>(name)->isHidden()) << name;
    for (const auto& label : AddressLabels)
        EXPECT_TRUE(PanelLabel(label[0])->isHidden()) << label[0];
    EXPECT_TRUE(Find<QPushButton>("EQDAPCh7EQ2BitBtn")->isHidden());
    EXPECT_TRUE(Find<QPushButton>("EQDAPCh7EQ5BitBtn")->isHidden());
    EXPECT_FALSE(Find<QPushButton>("EQDAPCh8EQ2BitBtn")->isHidden());

    // After the rate goes back to 48000 Hz, opening the panel again must restore the four-channel
    // diagram and the gain points.
    sim_->SetSampleRate(48000);
    Click("BassMansuiButton");
    EXPECT_EQ(Diagram(), PictureFile("QMX4600BassMan4Ch.jpg"));
    EXPECT_FALSE(Find<QToolButton>("BassManCh8EQ2BypassButton")->isHidden());
}

// A gain point opens the gain form with one row on that point's register, with focus on the value
// field. Opening it writes nothing; only OK sends the value.
TEST_F(BassManWindowTest, GainPointOpensOneRowOnItsRegister) {
    Start();
    Click("BassMansuiButton");
    // TakeCalls drains the bus calls made so far, so the later Writes check sees only what the
    // gain point's click caused.
    TakeCalls();
    Click("BassManCh8EQ2BypassButton");
    EXPECT_TRUE(Gain().isVisible());
    EXPECT_EQ(Gain().RowsInUse(), 1);
    EXPECT_EQ(Gain().findChild<QLineEdit*>("Address")->text(), "4f");
    EXPECT_EQ(Gain().findChild<QLineEdit*>("Description1")->text(), "r_Ch8_bp_bq2");
    EXPECT_EQ(Gain().focusWidget(), Gain().findChild<QLineEdit*>("FloatEdit1"));
    EXPECT_TRUE(Writes(TakeCalls()).empty());

    // Worked value: 0.5 goes out to 0x4F as "00 40 00 00", and the tooltip then reads -6.02 dB,
    // which is 20·log10(0.5), so the tooltip follows the write.
    Gain().findChild<QLineEdit*>("FloatEdit1")->setText("0.5");
    Click("AOKBitBtn");
    const auto writes = Writes(TakeCalls());
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().subAddress, 0x4F);
    EXPECT_EQ(HexBytes(writes.front().bytes), "00 40 00 00");
    EXPECT_EQ(Find<QToolButton>("BassManCh8EQ2BypassButton")->toolTip(), "0x4F r_Ch8_bp_bq2: -6.02 dB");
}

// Left open across a preset, the gain window shows what the preset wrote;
// its Apply does not undo the preset.
TEST_F(BassManWindowTest, GainWindowLeftOpenFollowsAPreset) {
    Start();
    Click("BassMansuiButton");
    Click("BassManCh1toCh8MixButton");
    ASSERT_TRUE(Gain().isVisible());
    ASSERT_EQ(Gain().findChild<QLineEdit*>("Address")->text(), "49");
    // The preset is chosen while the gain window still shows 0x49. The asserts first establish
    // that the table and the device agree on a value that is not zero.
    ChoosePreset(1);
    const std::string preset = HexBytes(Main().Table().GetData(0x49));
    ASSERT_EQ(HexBytes(sim_->Register(0x49)), preset);
    ASSERT_NE(preset, "00 00 00 00") << "the preset sets the point";
    TakeCalls();
    // Apply must send the value the form now holds, which equals the preset's bytes. Sending the
    // value read when the window opened would put the register back to its pre-preset value.
    Click("ApplyBitBtn");
    const auto writes = Writes(TakeCalls());
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().subAddress, 0x49);
    EXPECT_EQ(HexBytes(writes.front().bytes), preset);
    EXPECT_EQ(HexBytes(sim_->Register(0x49)), preset);
}

// Choosing a preset first writes ff to register 0x0F, then writes the file's X records in file
// order, then writes 00 to 0x0F. The device is left with 00 there.
TEST_F(BassManWindowTest, PresetIsSentInsideTheMuteBracket) {
    Start();
    Click("BassMansuiButton");
    TakeCalls();
    ChoosePreset(1);
    const auto writes = Writes(TakeCalls());
    // At least eight records are required so that the order check covers a real preset. The writes
    // must number at least the records plus the two bracket writes; any further writes after those
    // are allowed.
    const std::vector<Record> records = RecordsOf(StartFile("QMX4600BassManTwo.cfg"));
    ASSERT_GE(records.size(), 8u);
    ASSERT_GE(writes.size(), records.size() + 2);
    EXPECT_EQ(writes.front().subAddress, 0x0F);
    EXPECT_EQ(HexBytes(writes.front().bytes), "ff");
    // writes[0] is the opening ff, so record i is matched against writes[i + 1].
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes[i + 1].subAddress, records[i].subAddress);
        EXPECT_EQ(HexBytes(writes[i + 1].bytes), records[i].bytes);
    }
    EXPECT_EQ(writes.back().subAddress, 0x0F);
    EXPECT_EQ(HexBytes(writes.back().bytes), "00");
    EXPECT_EQ(HexBytes(sim_->Register(0x0F)), "00");
    // The tooltips refresh from the loaded table. Preset two sends Ch1 into Ch8 at half gain
    // (-6.02 dB) and sets Ch8's inline biquad point to unity (0 dB).
    EXPECT_EQ(Find<QToolButton>("BassManCh1toCh8MixButton")->toolTip(), "0x49 r_ipmix_1_to_Ch8: -6.02 dB");
    EXPECT_EQ(Find<QToolButton>("BassManCh8EQ2InlineButton")->toolTip(), "0x50 r_Ch8_bq2: 0 dB");
}

// The three delivered presets are real, different configurations that load
// back exactly.
TEST_F(BassManWindowTest, PresetsLoadBackExactlyAndDiffer) {
    // For each preset, both the table and the simulated device must hold every record's bytes. The
    // per-preset maps must then differ pairwise, so no two presets are the same configuration.
    Start();
    Click("BassMansuiButton");
    std::vector<std::map<int, std::string>> loaded;
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        ChoosePreset(item);
        const std::vector<Record> records = RecordsOf(StartFile(TBassManPanel::PresetFiles[item]));
        ASSERT_FALSE(records.empty());
        std::map<int, std::string> registers;
        for (const Record& r : records) {
            EXPECT_EQ(HexBytes(Main().Table().GetData(r.subAddress)), r.bytes) << r.subAddress;
            EXPECT_EQ(HexBytes(sim_->Register(static_cast<uint8_t>(r.subAddress))), r.bytes);
            registers[r.subAddress] = r.bytes;
        }
        loaded.push_back(registers);
    }
    EXPECT_NE(loaded[0], loaded[1]);
    EXPECT_NE(loaded[1], loaded[2]);
    EXPECT_NE(loaded[0], loaded[2]);
}

// With the third preset's file deleted, the bracket still closes: the ff write comes first, the 00
// write to 0x0F comes last, and the help line names the unreadable file.
TEST_F(BassManWindowTest, MissingPresetStillUnmutesAndSaysSo) {
    Start();
    ASSERT_TRUE(QFile::remove(StartFile("QMX4600BassManThree.cfg")));
    Click("BassMansuiButton");
    TakeCalls();
    ChoosePreset(2);
    const auto writes = Writes(TakeCalls());
    // Only the two bracket writes are guaranteed, since no record could be read.
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(HexBytes(writes.front().bytes), "ff");
    EXPECT_EQ(writes.back().subAddress, 0x0F);
    EXPECT_EQ(HexBytes(writes.back().bytes), "00");
    EXPECT_EQ(Text("HelpfulCommentsLabel"), "Error Reading QMX4600BassManThree.cfg");

    // The message tells of the last preset only.
    ChoosePreset(0);
    // "Initialized OK" after a good preset replaces the earlier error text.
    EXPECT_EQ(Text("HelpfulCommentsLabel"), "Initialized OK");
}

// Each equaliser jump hides the bass-management panel and shows the biquad panel with its radio
// items set. By the cases, channel items 0 to 3 go with Ch1, Ch2, Ch7 and Ch8; EQ7 and EQ2 buttons
// pick biquad item 0, and EQ5 buttons pick item 2.
TEST_F(BassManWindowTest, JumpButtonsOpenTheMixerAndTheEqualiserStage) {
    Start();
    struct Case {
        const char* button;
        int channelItem, biquadItem;
    };
    const Case cases[] = {{"EQDAPCh1EQ7BitBtn", 0, 0}, {"EQDAPCh2EQ7BitBtn", 1, 0},
                          {"EQDAPCh7EQ2BitBtn", 2, 0}, {"EQDAPCh8EQ2BitBtn", 3, 0},
                          {"EQDAPCh7EQ5BitBtn", 2, 2}, {"EQDAPCh8EQ5BitBtn", 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The panel is opened again each round, because the previous jump hid it.
        Click("BassMansuiButton");
        Click(c.button);
        EXPECT_FALSE(Find<QWidget>("PanelBiquad")->isHidden());
        EXPECT_TRUE(Find<QWidget>("PanelBassManagement")->isHidden());
        EXPECT_EQ(Find<RadioGroup>("EQDAPCHRadioGroup")->ItemIndex(), c.channelItem);
        EXPECT_EQ(Find<RadioGroup>("EQEQRadioGroup")->ItemIndex(), c.biquadItem);
    }

    QWidget* mixer = Find<QWidget>("PanelMixer");
    // The point is taken from the input group box's geometry. Whichever group box is an ancestor
    // of the widget found there is the one in front, which tells which mixer page the button
    // brought forward.
    const QPoint middle = Find<QGroupBox>("MixerInputGroupBox")->geometry().center();
    for (const char* button : {"OutputMixerBitBtn", "InputMixerBitBtn"}) {
        SCOPED_TRACE(button);
        Click("BassMansuiButton");
        Click(button);
        EXPECT_FALSE(mixer->isHidden());
        const char* front =
            QString(button) == "InputMixerBitBtn" ? "MixerInputGroupBox" : "MixerOutputGroupBox";
        EXPECT_TRUE(Find<QGroupBox>(front)->isAncestorOf(mixer->childAt(middle)));
        EXPECT_FALSE(Find<QToolButton>("DAP1Ch1SpeedButton")->icon().isNull());
    }
}

// With the four-channel picture deleted before start, opening the panel reports exactly one error
// naming the file. The gain points still show and still get their icons.
TEST_F(BassManWindowTest, MissingDiagramIsReportedAndThePanelStillAdapts) {
    ASSERT_TRUE(QFile::remove(StartFile("QMX4600BassMan4Ch.jpg")));
    Start();
    // Messages from start-up are cleared, so that only the panel's own report is counted.
    AppBoxes().errors.clear();
    Click("BassMansuiButton");
    ASSERT_EQ(AppBoxes().errors.size(), 1u);
    EXPECT_TRUE(AppBoxes().errors[0].contains("QMX4600BassMan4Ch.jpg")) << AppBoxes().errors[0].toStdString();
    EXPECT_FALSE(Find<QToolButton>("BassManCh1toCh8MixButton")->isHidden());
    EXPECT_FALSE(Find<QToolButton>("BassManCh1toCh8MixButton")->icon().isNull()) << "the refresh went on";

    // Every refresh meets the same missing file: it is not reported again
    // until the file changes.
    AppBoxes().errors.clear();
    Click("BassMansuiButton");
    Click("BassMansuiButton");
    EXPECT_EQ(AppBoxes().errors.size(), 0u);
    // Writing text over the picture changes the file, so the next refresh reports it again even
    // though it is still no picture. The second click in the pair adds no further report.
    QFile broken(StartFile("QMX4600BassMan4Ch.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    Click("BassMansuiButton");
    Click("BassMansuiButton");
    ASSERT_EQ(AppBoxes().errors.size(), 1u);
    EXPECT_TRUE(AppBoxes().errors[0].contains("QMX4600BassMan4Ch.jpg")) << AppBoxes().errors[0].toStdString();
    AppBoxes().errors.clear();
}

// The gain-point picture is reported at start-up, stays silent while unchanged, stays silent once
// it is put back, and is reported exactly once when removed again.
TEST_F(BassManWindowTest, AMissingGainPictureIsReportedOnceUntilItChanges) {
    ASSERT_TRUE(QFile::remove(StartFile("RedMultiply.BMP")));
    Start();
    Click("BassMansuiButton");
    AppBoxes().errors.clear();
    Main().UpdateGainIndicators();
    Main().UpdateGainIndicators();
    EXPECT_EQ(AppBoxes().errors.size(), 0u) << "reported at start-up already";
    // Once DeliverBuilt has put the picture in place, a refresh raises nothing.
    DeliverBuilt("RedMultiply.BMP");
    Main().UpdateGainIndicators();
    EXPECT_EQ(AppBoxes().errors.size(), 0u);
    ASSERT_TRUE(QFile::remove(StartFile("RedMultiply.BMP")));
    Main().UpdateGainIndicators();
    Main().UpdateGainIndicators();
    ASSERT_EQ(AppBoxes().errors.size(), 1u);
    EXPECT_TRUE(AppBoxes().errors[0].contains("RedMultiply.BMP")) << AppBoxes().errors[0].toStdString();
    AppBoxes().errors.clear();
}

} // namespace

namespace {

// The graph names are returned in plot order, so comparing the whole list fails on an extra curve
// or a reordered one.
QStringList GraphNames(const QCustomPlot* plot) {
    QStringList names;
    for (int i = 0; i < plot->graphCount(); ++i)
        names << plot->graph(i)->name();
    return names;
}

} // namespace

// "Response" shows the crossover the device holds: the outputs the chosen
// input reaches and their sum, at the device's rate. It reads the table only.
TEST_F(BassManWindowTest, ResponseShowsTheCrossoverAndWritesNothing) {
    Start();
    Click("BassMansuiButton");
    ChoosePreset(1); // Ch1 and Ch2 also into Ch8 at half gain
    // Draining here leaves only the response window's own calls, among which there must be no
    // writes.
    TakeCalls();
    Click("BassManResponseButton");
    auto* view = Find<TEqResponseView>("BassManResponseWindow");
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(GraphNames(view->Plot()),
              QStringList({"Ch1", "Ch8 (subwoofer)", "Sum of the outputs", "Sum of the outputs phase"}));
    // In this preset Ch1 has no path to Ch2 or Ch7, so the note lists them and they get no curves.
    // The x axis ends at 24000 Hz, half the 48000 Hz rate.
    EXPECT_EQ(Find<QLabel>("BassManResponseNoteLabel")->text(), "at 48000 Hz; no path to Ch2, Ch7");
    EXPECT_DOUBLE_EQ(view->Plot()->xAxis->range().upper, 24000);

    // The sum curve is the crossover the table holds, at every point shown.
    const BassManResponse::Crossover crossover = BassManResponse::ReadCrossover(Main().Table(), false);
    const QCPGraph* sum = view->Plot()->graph(2);
    ASSERT_GT(sum->dataCount(), 100);
    // Every 97th point of the sum is checked against the crossover model. Its value must equal,
    // within 1e-9, the dB magnitude of the Ch1 output plus the Ch8 output, which are outputs[0]
    // and outputs[3].
    for (int i = 0; i < sum->dataCount(); i += 97) {
        const QCPGraphData point = *(sum->data()->constBegin() + i);
        const auto outputs = BassManResponse::OutputsAt(crossover, BassManResponse::Source::Ch1, point.key, 48000);
        EXPECT_NEAR(point.value, MagnitudeDb(outputs[0] + outputs[3]), 1e-9) << point.key;
    }

    // The preset's 80 Hz crossover is in the device's own Ch8 biquads: the
    // subwoofer output falls well below its pass band above the crossover.
    const QCPGraph* sub = view->Plot()->graph(1);
    // at() keeps the value of the last point whose frequency is at or below the given one, so with
    // ascending keys it works as a step lookup. Below the first point it gives 0.
    auto at = [sub](double hertz) {
        double value = 0;
        for (auto point = sub->data()->constBegin(); point != sub->data()->constEnd(); ++point)
            if (point->key <= hertz)
                value = point->value;
        return value;
    };
    // The subwoofer curve must be more than 30 dB lower at 1 kHz than at 30 Hz.
    EXPECT_GT(at(30) - at(1000), 30.0) << "30 Hz: " << at(30) << " dB, 1 kHz: " << at(1000) << " dB";

    QComboBox* source = Find<QComboBox>("BassManResponseSourceComboBox");
    // Choosing source item 2 redraws the plot for Ch7; only its own curve and the two sum curves
    // appear, and still nothing is written.
    source->setCurrentIndex(2);
    emit source->activated(2);
    EXPECT_EQ(GraphNames(view->Plot()), QStringList({"Ch7", "Sum of the outputs", "Sum of the outputs phase"}));
    EXPECT_TRUE(Writes(TakeCalls()).empty());
}
