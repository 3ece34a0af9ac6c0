// The mixer panel and its gain pictures in the whole program against the
// simulated device: the pictures and combos read from the registers, the
// mixing points opening the gain window, and the pictures following every
// path that changes a gain register.

#include "AppFixture.h"

#include "Accessibility.h"
#include "Configdataunit.h"
#include "Gainformunit.h"
#include "Look.h"
#include "Mainunit.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <vector>

namespace {

// Turns a brace list into the vector that SetData takes.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) {
    return bytes;
}

// Eight input-mixer words, each given as its four bytes.
std::vector<uint8_t> Words(std::initializer_list<std::array<uint8_t, 4>> words) {
    // Words are appended in order, so word k lands at bytes 4(k-1) to 4k-1: the fifth word starts
    // at byte 16.
    std::vector<uint8_t> bytes;
    for (const auto& word : words)
        bytes.insert(bytes.end(), word.begin(), word.end());
    return bytes;
}

// Reads what the mixer panel shows, pictures, tooltips and combos, and the fields of the gain
// window.
class MixerWindowTest : public ProgramTest {
protected:
    // The picture a button shows, as the file it should come from would look.
    QImage Shown(const char* button) {
        // Rendered at 32 by 32 in RGB32, the same way File renders, so equal pictures compare
        // equal whatever their source format.
        return Find<QToolButton>(button)
            ->icon()
            .pixmap(QSize(32, 32))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Loads a picture from the start directory through the same icon, scaling and format as Shown.
    QImage File(const QString& name) {
        return QIcon(QPixmap(StartFile(name)))
            .pixmap(QSize(32, 32))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Names the file whose rendering matches; "none" when the button has no icon, "other" for any
    // other picture.
    std::string Picture(const char* button) {
        const QImage shown = Shown(button);
        for (const char* name : {"GreenMultiply.BMP", "RedMultiply.BMP", "BlueMultiply.BMP"})
            if (shown == File(name))
                return name;
        return shown.isNull() ? "none" : "other";
    }
    std::string Tip(const char* button) { return Find<QToolButton>(button)->toolTip().toStdString(); }
    std::string Combo(const char* name) { return Find<QComboBox>(name)->currentText().toStdString(); }
    TGainForm& Gain() { return Main().GainForm(); }
    std::string Field(const QString& name) {
        return Gain().findChild<QLineEdit*>(name)->text().toStdString();
    }
};

TEST_F(MixerWindowTest, PicturesAndSourcesFollowTheRegisters) {
    Start();
    // As a configuration file would have stored them.
    Main().Table().SetData(0x41, Words({{0x00, 0x40, 0x00, 0x00},
                                        {0x00, 0x80, 0x00, 0x01},
                                        {0x00, 0x80, 0x00, 0x00},
                                        {0x00, 0x00, 0x00, 0x00},
                                        {0xFF, 0x80, 0x00, 0x00},
                                        {0x00, 0x00, 0x00, 0x00},
                                        {0x00, 0x00, 0x00, 0x00},
                                        {0x00, 0x00, 0x00, 0x00}}));
    // Three rows of four bytes for 0xB1: rows a, b and c of PWM 4.
    Main().Table().SetData(0xB1,
                           Bytes({0x70, 0x80, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x61, 0x00, 0x00, 0x00}));
    Click("MixersuiButton");
    struct Case {
        const char* button;
        const char* picture;
        const char* tip;
    };
    // 00 80 00 00 is exactly 0 dB and green, zero is off and red, and anything else is blue: 00 40
    // 00 00 at -6.02 dB, 00 80 00 01 one lowest bit from 0 dB (so 0.00 dB), FF 80 00 00 inverted.
    // Row a, 70 80 00 00, reads 0 dB and row c, 61 00 00 00, reads 6.02 dB, once the source part
    // is left out.
    const Case cases[] = {
        {"DAP1Ch1SpeedButton", "BlueMultiply.BMP", "0x41 r_A_to_ipmix[1]: -6.02 dB"},
        {"DAP1Ch2SpeedButton", "BlueMultiply.BMP", "0x41 r_B_to_ipmix[1]: 0.00 dB"},
        {"DAP1Ch3SpeedButton", "GreenMultiply.BMP", "0x41 r_C_to_ipmix[1]: 0 dB"},
        {"DAP1Ch4SpeedButton", "RedMultiply.BMP", "0x41 r_D_to_ipmix[1]: off"},
        {"DAP1Ch5SpeedButton", "BlueMultiply.BMP", "0x41 r_E_to_ipmix[1]: 0.00 dB inverted"},
        {"PWM4DAPCHaSpeedButton", "GreenMultiply.BMP", "0xB1 row a (sel op1-8 and Mix to Z): 0 dB"},
        {"PWM4DAPCHbSpeedButton", "RedMultiply.BMP", "0xB1 row b (sel op1-8 and Mix to Z): off"},
        {"PWM4DAPCHcSpeedButton", "BlueMultiply.BMP", "0xB1 row c (sel op1-8 and Mix to Z): 6.02 dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Picture(c.button), c.picture);
        EXPECT_EQ(Tip(c.button), c.tip);
    }
    // Row a's first byte 0x70 selects DAP Ch4, and row c's 0x61 selects DAP Ch3.
    EXPECT_EQ(Combo("PWM4DAPasuiComboBox"), "DAP Ch4  ");
    EXPECT_EQ(Combo("PWM4DAPbsuiComboBox"), "DAP Ch1  ") << "code 0x2 reads as the first item";
    EXPECT_EQ(Combo("PWM4DAPcsuiComboBox"), "DAP Ch3  ");
    EXPECT_EQ(HexBytes(Main().Table().GetData(0xB1)), "70 80 00 00 20 00 00 00 61 00 00 00")
        << "the source code is cleared only in a copy";
    // The legend shows the same three pictures.
    EXPECT_EQ(Picture("MixerZeroSpeedButton"), "RedMultiply.BMP");
    EXPECT_EQ(Picture("MixerOneSpeedButton"), "GreenMultiply.BMP");
    EXPECT_EQ(Picture("MixerOtherSpeedButton"), "BlueMultiply.BMP");
}

TEST_F(MixerWindowTest, PanelIsBuiltFromItsTables) {
    Start();
    Click("MixersuiButton");
    // Four DAPs by eight inputs, each point found by its own name: DAP1Ch1 up to DAP4Ch8.
    for (int n = 1; n <= 4; ++n)
        for (int m = 1; m <= 8; ++m)
            EXPECT_NE(Find<QToolButton>(QString("DAP%1Ch%2SpeedButton").arg(n).arg(m).toUtf8()), nullptr);
    const char* const combos[] = {"PWM1DAPasuiComboBox", "PWM1DAPbsuiComboBox", "PWM2DAPasuiComboBox",
                                  "PWM2DAPbsuiComboBox", "PWM3DAPasuiComboBox", "PWM3DAPbsuiComboBox",
                                  "PWM3DAPcsuiComboBox", "PWM4DAPasuiComboBox", "PWM4DAPbsuiComboBox",
                                  "PWM4DAPcsuiComboBox"};
    for (const char* name : combos) {
        QComboBox* combo = Find<QComboBox>(name);
        ASSERT_NE(combo, nullptr);
        // PWM1's b combo holds a fifth, empty item; in every combo the third item is DAP Ch3 with
        // two trailing spaces.
        const int expected = QString(name) == "PWM1DAPbsuiComboBox" ? 5 : 4;
        ASSERT_EQ(combo->count(), expected) << name;
        EXPECT_EQ(combo->itemText(2), "DAP Ch3  ");
    }
    EXPECT_EQ(Find<QComboBox>("PWM1DAPbsuiComboBox")->itemText(4), "");
    EXPECT_TRUE(Find<QGroupBox>("MixerBlankGroupBox")->isHidden());
    EXPECT_FALSE(Find<QGroupBox>("DAP3InMixGroupBox")->isHidden());
    // ControlsNotToldApart finds nothing to report in the mixer panel.
    EXPECT_EQ(ControlsNotToldApart(Find<QWidget>("PanelMixer")), QStringList());

    // The two boxes share one place; each button shows its own box and
    // hides the other, so no click, focus or screen reader reaches it.
    QWidget* panel = Find<QWidget>("PanelMixer");
    auto* input = Find<QGroupBox>("MixerInputGroupBox");
    auto* output = Find<QGroupBox>("MixerOutputGroupBox");
    // Both boxes cover this point, so childAt finds which one a click there reaches.
    const QPoint middle = input->geometry().center();
    EXPECT_FALSE(input->isHidden());
    EXPECT_TRUE(output->isHidden());
    Click("MixerOutputsuiButton");
    EXPECT_TRUE(output->isAncestorOf(panel->childAt(middle)) || panel->childAt(middle) == output);
    EXPECT_TRUE(input->isHidden());
    EXPECT_FALSE(output->isHidden());
    Click("MixerInputsuiButton");
    EXPECT_TRUE(input->isAncestorOf(panel->childAt(middle)) || panel->childAt(middle) == input);
    EXPECT_FALSE(input->isHidden());
    EXPECT_TRUE(output->isHidden());
}

TEST_F(MixerWindowTest, InputPointOpensItsRegisterWithTheRowFocused) {
    Start();
    Click("MixersuiButton");
    TakeCalls();
    Click("DAP3Ch5SpeedButton");
    EXPECT_TRUE(Gain().isVisible());
    EXPECT_EQ(Gain().RowsInUse(), 8);
    EXPECT_EQ(Field("Address"), "43");
    // Row k is named for input letter k: k = 1 gives r_A_to_ipmix[3], and k = 8 gives
    // r_H_to_ipmix[3].
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(Field(QString("Description%1").arg(k)),
                  QString("r_%1_to_ipmix[3]").arg(QChar('A' + k - 1)).toStdString());
    // The clicked point, input 5, has its gain field focused with its whole text selected, ready
    // to type over.
    EXPECT_EQ(Gain().focusWidget(), Gain().findChild<QLineEdit*>("FloatEdit5"));
    EXPECT_EQ(Gain().findChild<QLineEdit*>("FloatEdit5")->selectedText().toStdString(), Field("FloatEdit5"));
    EXPECT_TRUE(Writes(TakeCalls()).empty());
}

TEST_F(MixerWindowTest, SourceChoiceOpensTheWindowAndApplyWritesIt) {
    Start();
    Main().Table().SetData(0xB0,
                           Bytes({0x00, 0x80, 0x00, 0x00, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    Click("MixersuiButton");
    Click("MixerOutputsuiButton");
    TakeCalls();
    QComboBox* combo = Find<QComboBox>("PWM3DAPbsuiComboBox");
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it.
    combo->setCurrentIndex(2);
    emit combo->activated(2); // as the user's choice of "DAP Ch3  "
    EXPECT_TRUE(Gain().isVisible());
    EXPECT_EQ(Gain().RowsInUse(), 3);
    EXPECT_EQ(Field("Address"), "b0");
    // Row 1 keeps the 0x00 of B0's first byte; row 2, stored as 0x10, takes 0x60 for the chosen
    // DAP Ch3.
    EXPECT_EQ(Gain().RowMode(1), 0x00);
    EXPECT_EQ(Gain().RowMode(2), 0x60);
    EXPECT_EQ(Field("Byte1Edit2"), "60");
    EXPECT_EQ(Field("Description3"), "sel op1-8 and Mix to Y");
    EXPECT_EQ(Gain().focusWidget(), Gain().findChild<QLineEdit*>("FloatEdit2"));
    EXPECT_TRUE(Writes(TakeCalls()).empty()) << "nothing reaches the device before Apply";

    Gain().findChild<QLineEdit*>("FloatEdit2")->setText("1");
    Click("ApplyBitBtn");
    const auto writes = Writes(TakeCalls());
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().subAddress, 0xB0);
    // Row 2 becomes 60 80 00 00, the source 0x60 and a gain of 1 (80 00 00), and rows 1 and 3 stay
    // as the table held them.
    EXPECT_EQ(HexBytes(writes.front().bytes), "00 80 00 00 60 80 00 00 00 00 00 00");
    EXPECT_EQ(Combo("PWM3DAPbsuiComboBox"), "DAP Ch3  ");
    EXPECT_EQ(Picture("PWM3DAPCHbSpeedButton"), "GreenMultiply.BMP");
}

TEST_F(MixerWindowTest, ThePollLeavesTheCombosWhileShownAndMarksThem) {
    Start();
    Click("MixersuiButton");
    QComboBox* combo = Find<QComboBox>("PWM2DAPasuiComboBox");
    const int stored = combo->currentIndex();
    // Picks an index other than the stored one, so the difference can be seen.
    combo->setCurrentIndex(stored == 3 ? 2 : 3);
    const int chosen = combo->currentIndex();
    // A refresh after a poll keeps the unsent choice on screen and marks it instead of overwriting
    // it.
    Main().RefreshAfterPoll();
    EXPECT_EQ(combo->currentIndex(), chosen) << "a choice not yet written stays while the user looks at it";
    EXPECT_TRUE(IsMarkedUnsent(combo));
    EXPECT_TRUE(combo->accessibleDescription().startsWith("Not sent: the device's source is "));
    Main().RefreshAll();
    EXPECT_EQ(combo->currentIndex(), stored) << "any other refresh puts back the stored source";
    EXPECT_FALSE(IsMarkedUnsent(combo));
}

// With detection on and the output mixer showing, a file load still shows
// the file's sources, and the gain window opened from a mixing point writes
// them back as loaded, not the old ones.
TEST_F(MixerWindowTest, AFileLoadShowsItsSourcesAndTheGainWindowKeepsThem) {
    Start();
    Main().show();
    // Turns automatic detection on; the test's last line turns it off again.
    Trigger("AutomaticFsDetection");
    Click("MixersuiButton");
    Click("MixerOutputsuiButton");
    // Register 0xAA: row a 70 80 00 00 and row b 10 40 00 00, shown as DAP Ch4 and DAP Ch2.
    WriteStartFile("sources.cfg", "Xaa 70 80 00 00 10 40 00 00\n");
    dialogs_.answers = {StartFile("sources.cfg")};
    Trigger("ConfigFileL");
    EXPECT_EQ(Combo("PWM1DAPasuiComboBox"), "DAP Ch4  ");
    EXPECT_EQ(Combo("PWM1DAPbsuiComboBox"), "DAP Ch2  ");

    // The combo shows a source nobody sent; the point's window still takes
    // the sources the register holds.
    Find<QComboBox>("PWM1DAPasuiComboBox")->setCurrentIndex(0);
    TakeCalls();
    // OK writes 0xAA exactly as loaded, source 0x70 included, not the index 0 left in the combo.
    Click("PWM1DAPCHaSpeedButton");
    Click("AOKBitBtn");
    const auto writes = Writes(TakeCalls());
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().subAddress, 0xAA);
    EXPECT_EQ(HexBytes(writes.front().bytes), "70 80 00 00 10 40 00 00");
    Trigger("AutomaticFsDetection");
}

// RESET and REINIT read the device back: the pictures and tooltips follow.
TEST_F(MixerWindowTest, ResetSetsThePicturesFromWhatTheDeviceHolds) {
    Start();
    Click("MixersuiButton");
    Main().Table().SetData(0x41, Words({{0x00, 0x40, 0x00, 0x00}}));
    // SetData alone does not redraw the pictures; this puts the -6.02 dB tip on the point.
    Main().UpdateGainIndicators();
    ASSERT_EQ(Tip("DAP1Ch1SpeedButton"), "0x41 r_A_to_ipmix[1]: -6.02 dB");
    Click("RESETsuiButton");
    // The first 11 characters, "xx xx xx xx", are the first word, input A of DAP 1.
    const std::string held = HexBytes(sim_->Register(0x41)).substr(0, 11);
    EXPECT_EQ(HexBytes(Main().Table().GetData(0x41)).substr(0, 11), held);
    EXPECT_NE(Tip("DAP1Ch1SpeedButton"), "0x41 r_A_to_ipmix[1]: -6.02 dB") << "the device holds " << held;
}

// Every path that changes a gain register sets the pictures again.
TEST_F(MixerWindowTest, PicturesFollowEveryPathThatChangesAGain) {
    Start();
    Click("MixersuiButton");

    // The gain window.
    Click("DAP2Ch2SpeedButton");
    // 0.5 is neither one nor zero, so the picture turns blue.
    Gain().findChild<QLineEdit*>("FloatEdit2")->setText("0.5");
    Click("AOKBitBtn");
    EXPECT_EQ(Picture("DAP2Ch2SpeedButton"), "BlueMultiply.BMP");

    // A configuration file loaded from the menu.
    WriteStartFile(
        "mix.cfg",
        "!r_A_to_ipmix[2]\nX42 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 00 00 \n");
    dialogs_.answers = {StartFile("mix.cfg")};
    Trigger("ConfigFileL");
    // The file's A word 00 40 00 00 gives blue, and its B word, all zero, gives red.
    EXPECT_EQ(Picture("DAP2Ch1SpeedButton"), "BlueMultiply.BMP");
    EXPECT_EQ(Picture("DAP2Ch2SpeedButton"), "RedMultiply.BMP");

    // A file sent from the configuration compare window.
    WriteStartFile(
        "send.cfg",
        "!r_A_to_ipmix[3]\nX43 00 00 00 00 00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 00 00 \n");
    // The path is typed into the combo and the file sent to the device.
    Find<QComboBox>("AsuiComboBox")->setEditText(StartFile("send.cfg"));
    Click("ASendsuiButton");
    EXPECT_EQ(Picture("DAP3Ch1SpeedButton"), "RedMultiply.BMP");
    EXPECT_EQ(Picture("DAP3Ch2SpeedButton"), "GreenMultiply.BMP");

    // REINIT: the table, changed behind the pictures' back, is sent again.
    Main().Table().SetData(0x44, Words({{0x00, 0x80, 0x00, 0x00}}));
    // REINIT sends the table again, so DAP 4 input A, 00 80 00 00, turns green and the device
    // holds it.
    Click("REINITsuiButton");
    EXPECT_EQ(Picture("DAP4Ch1SpeedButton"), "GreenMultiply.BMP");
    EXPECT_EQ(HexBytes(sim_->Register(0x44)).substr(0, 11), "00 80 00 00");
}

TEST_F(ProgramTest, PicturesAreSetAtStartWhenTheInitFileFillsTheTable) {
    Start({}, false);
    // The init file feeds DAP 1 from input A at 0 dB and nothing else.
    auto* button = Find<QToolButton>("DAP1Ch1SpeedButton");
    // The pictures and tooltips are set during start, before the mixer panel is ever opened.
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(button->toolTip(), "0x41 r_A_to_ipmix[1]: 0 dB");
    EXPECT_EQ(Find<QToolButton>("DAP1Ch2SpeedButton")->toolTip(), "0x41 r_B_to_ipmix[1]: off");
}

TEST_F(MixerWindowTest, PicturesAreReadFromTheStartDirectoryWhateverTheirCase) {
    // A user's own picture for "one", saved in lower case.
    ASSERT_TRUE(QFile::remove(StartFile("GreenMultiply.BMP")));
    // A plain yellow 16 by 16 picture that matches none of the shipped ones.
    QImage mine(16, 16, QImage::Format_RGB32);
    mine.fill(Qt::yellow);
    ASSERT_TRUE(mine.save(StartFile("greenmultiply.bmp"), "BMP"));
    Start();
    Click("MixersuiButton");
    // The lower-case file is the one the point shows, so the lookup ignores case.
    EXPECT_EQ(Shown("DAP1Ch1SpeedButton"), File("greenmultiply.bmp"));
}

TEST_F(MixerWindowTest, AMissingPictureIsReportedAndTheProgramGoesOn) {
    ASSERT_TRUE(QFile::remove(StartFile("BlueMultiply.BMP")));
    // Reported once, whether the start-up's pictures or the panel first
    // needs it.
    AppBoxes().errors.clear();
    Start();
    // Input A at -6.02 dB needs the blue picture, which has been removed.
    Main().Table().SetData(0x41, Words({{0x00, 0x40, 0x00, 0x00}}));
    Click("MixersuiButton");
    ASSERT_FALSE(AppBoxes().errors.empty());
    EXPECT_TRUE(AppBoxes().errors.back().contains("BlueMultiply.BMP"))
        << AppBoxes().errors.back().toStdString();
    // Despite the missing picture, the panel still opens.
    EXPECT_FALSE(Find<QWidget>("PanelMixer")->isHidden());
    AppBoxes().errors.clear();
}

} // namespace
