/*
 * Checks the DRC panel and the TCompression model behind it. The CompressionModel tests call the
 * model's control-mode reading and its alpha and time-constant conversions directly. The fixture
 * builds a TDrcPanel over a DeviceRig table, with recording hooks that log each register write as
 * "sub: bytes" text and each refresh request as "RefreshAll". Each test drives the panel's
 * controls by object name and compares hooks.Take(), which drains the log, with the expected
 * timeline. Errors that escape a handler are collected in errors instead of opening a box.
 */
#include "DrcPanel.h"
#include "Accessibility.h"
#include "ByteEdit.h"
#include "Compressionunit.h"
#include "DeviceRig.h"
#include "FilePanelRig.h"
#include "HandlerGuard.h"
#include "Look.h"
#include "RadioGroup.h"
#include "RecordingHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

using Timeline = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Looks a control up by object name and throws with that name when none is found, so a renamed
// control fails the test with a readable message instead of a null dereference.
template <class T> T* FindIn(const QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// Byte texts appended to the channel writes 0xA2..0xA9. Through is used when the mode is No DRC;
// Compressed is used for either DRC mode. Each starts with a space to follow the prefix that
// WriteText gives for no bytes.
const std::string Through = " 00 80 00 00 00 00 00 00", Compressed = " 00 00 00 00 00 80 00 00";

// One entry for each of the eight sub-addresses 0xA2 to 0xA9 inclusive, in ascending order. For
// example, with Through the first entry is "a2: 00 80 00 00 00 00 00 00".
Timeline ChannelWrites(const std::string& bytes) {
    Timeline writes;
    for (int channel = 0xA2; channel <= 0xA9; ++channel)
        writes.push_back(WriteText(static_cast<uint8_t>(channel), {}) + bytes);
    return writes;
}

// Joins the timelines in the order given, keeping duplicates.
Timeline Concat(std::initializer_list<Timeline> parts) {
    Timeline all;
    for (const Timeline& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Mode 1 or 2 is reported only when 0x96 and 0x97 hold the same pre- or post-volume word. A
// mismatch, one copy at zero, or a word one step away (0x1556) all give 0. The same rig is reused,
// and each case overwrites both registers.
TEST(CompressionModel, ControlModeCountsOnlyWhenBothCopiesAgree) {
    struct Case {
        Bytes first, second;
        int mode;
    };
    const Bytes none{0, 0, 0, 0}, pre{0x00, 0x00, 0x15, 0x55}, post{0x00, 0x00, 0x2A, 0xAA};
    const Case cases[] = {
        {none, none, 0},
        {pre, pre, 1},
        {post, post, 2},
        {pre, post, 0},
        {post, pre, 0},
        {pre, none, 0},
        {{0x00, 0x00, 0x15, 0x56}, {0x00, 0x00, 0x15, 0x56}, 0},
    };
    DeviceRig rig;
    TCompression compression{rig.table};
    for (const Case& c : cases) {
        rig.Store(0x96, c.first);
        rig.Store(0x97, c.second);
        EXPECT_EQ(compression.GetControlMode(), c.mode)
            << WriteText(0x96, c.first) << WriteText(0x97, c.second);
    }
}

// AlphaText prints 18 decimals, with the digits past about 15 significant ones coming out as zeros
// (1/3 gives 0.333333333333333000). TimeConstantMs undoes CalcAlpha (5 ms at 96 kHz gives 5 back)
// and returns an empty result for alpha 0, alpha 1 or rate 0. GeneralText drops trailing zeros, so
// 1 - 0.1 shows as 0.9.
TEST(CompressionModel, AlphaAndItsTimeConstant) {
    EXPECT_NEAR(TCompression::CalcAlpha(1, 48000), 0.0206178, 1e-7);
    EXPECT_EQ(TCompression::AlphaText(TCompression::CalcAlpha(1, 48000)), "0.020617818668759900");
    EXPECT_EQ(TCompression::AlphaText(0.5), "0.500000000000000000");
    EXPECT_EQ(TCompression::AlphaText(1.0 / 3.0), "0.333333333333333000");
    EXPECT_LT(TCompression::CalcAlpha(-1, 48000), 0.0);
    EXPECT_NEAR(*TCompression::TimeConstantMs(TCompression::CalcAlpha(5, 96000), 96000), 5.0, 1e-9);
    EXPECT_FALSE(TCompression::TimeConstantMs(0.0, 48000));
    EXPECT_FALSE(TCompression::TimeConstantMs(1.0, 48000));
    EXPECT_FALSE(TCompression::TimeConstantMs(0.5, 0));
    EXPECT_EQ(TCompression::GeneralText(1.0 - 0.1), "0.9");
    EXPECT_EQ(TCompression::GeneralText(0.5), "0.5");
}

// The DRC panel over the simulated device at 48 kHz, in a start directory
// of its own, refreshed once as the window does at start-up. Errors that
// escape a handler are collected as the error box would show them.
class DrcPanelTest : public ::testing::Test, public FilePanelRig {
protected:
    // onRefresh makes each refresh request from the panel re-run RefreshDrc, as the window would.
    // Draining the hooks after the first refresh means every test starts from an empty timeline.
    DrcPanelTest() {
        SetHandlerErrorReport([this](QWidget*, const QString& message) { errors.push_back(message); });
        hooks.onRefresh = [this] { panel.RefreshDrc(); };
        panel.RefreshDrc();
        hooks.Take();
    }
    // Clears the report so that a later handler error does not push into the vector of a destroyed
    // fixture.
    ~DrcPanelTest() override { SetHandlerErrorReport({}); }

    QLineEdit* Edit(const QString& name) { return FindIn<QLineEdit>(panel, name); }
    QPushButton* Button(const QString& name) { return FindIn<QPushButton>(panel, name); }
    RadioGroup* Group(const QString& name) { return FindIn<RadioGroup>(panel, name); }
    // Hex edits 1..8 of a filter ("E", "A", "D") as shown.
    std::string Hex(const char* filter) {
        // Joins the eight byte edits with single spaces. This matches WriteText's spacing, so the
        // result can be compared with a logged write (see the SEND check in the time-constant
        // test).
        std::string text;
        for (int i = 1; i <= 8; ++i)
            text +=
                (i > 1 ? " " : "") +
                FindIn<ByteEdit>(panel, QString("Alpha%1HexEdit%2").arg(filter).arg(i))->text().toStdString();
        return text;
    }
    // Clearing first and then sending key presses delivers the text the way a user types it, one
    // character at a time, so each partial text reaches the panel.
    void Type(const QString& edit, const QString& text) {
        Edit(edit)->clear();
        QTest::keyClicks(Edit(edit), text);
    }

    // Members are built in declaration order after the FilePanelRig base, so rig, strip, hooks and
    // folder exist before the panel, and compression and errors are built before the panel that
    // uses them. The panel's rate callback is fixed at 48000.
    TCompression compression{rig.table};
    std::vector<QString> errors;
    TDrcPanel panel{rig.table, compression, strip, hooks, folder.path(), [] { return 48000; }};
};

// The control-mode items and "DRC1 (1,2,3)" with its space are the panel's own start-up items. The
// minus-alpha edits and hex edit 5 are derived and therefore disabled. An empty join means the
// accessibility check reported no controls it could not tell apart.
TEST_F(DrcPanelTest, StartsWithTheWindowsItemsAndEveryControlNamed) {
    EXPECT_EQ(Group("DRCSelectRadioGroup")->Items(), (QStringList{"DRC1 (1,2,3)", "DRC2 (4)"}));
    EXPECT_EQ(Group("DRCSelectRadioGroup")->ItemIndex(), 0);
    EXPECT_EQ(Group("DRCControlRadioGroup")->Items(),
              (QStringList{"No DRC", "Pre-Volume DRC", "Post-Volume DRC"}));
    EXPECT_EQ(Edit("SampleRateEdit")->text(), "48000");
    EXPECT_EQ(Edit("TimeConstantEdit")->text(), "0");
    EXPECT_FALSE(Edit("MinusDecayAlpha")->isEnabled());
    EXPECT_FALSE(FindIn<ByteEdit>(panel, "AlphaAHexEdit5")->isEnabled());
    EXPECT_EQ(ControlsNotToldApart(&panel).join("; ").toStdString(), "");
}

// The compressor selector and the control mode are seen on either page, and
// every button that writes names the compressor it writes to.
TEST_F(DrcPanelTest, SelectorsStayInSightAndWritingButtonsNameTheirCompressor) {
    // Showing the panel is needed because isVisible stays false for a widget that was never shown.
    panel.show();
    auto* pages = FindIn<QTabWidget>(panel, "DRCPagesTabWidget");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        EXPECT_TRUE(Group("DRCSelectRadioGroup")->isVisible()) << page;
        EXPECT_TRUE(Group("DRCControlRadioGroup")->isVisible()) << page;
    }
    // Going 1, 0, 1 checks that the button texts follow the selection both ways. In a button text,
    // "&&" shows a single ampersand.
    for (int item : {1, 0, 1}) {
        Group("DRCSelectRadioGroup")->SetItemIndex(item);
        const QString target = item == 1 ? "DRC2" : "DRC1";
        EXPECT_EQ(Button("DRCParameterssuiButton")->text(), "LOAD File into " + target);
        EXPECT_EQ(Button("DRCApplysuiButton")->text(), "SEND Alpha E, A && D to " + target);
        EXPECT_EQ(Button("DRCAlphaUpdateDsuiButton")->text(), "Alpha D into " + target);
        EXPECT_EQ(Button("DRCAlphaEgosuiButton")->accessibleName(), "Alpha E ENTER into " + target);
    }
}

// The cases go 2, 1, 0 from the start mode 0, so every SetItemIndex is a change. For item 2 the
// log is: 0f ff, 96 and 97 with 00 00 2a aa, eight channel writes with Compressed, then 0f 00.
TEST_F(DrcPanelTest, ControlModeChangeRewritesEveryControlRegisterInsideTheMuteBracket) {
    struct Case {
        int item;
        std::string control;
        std::string channel;
    };
    const Case cases[] = {
        {2, " 00 00 2a aa", Compressed}, {1, " 00 00 15 55", Compressed}, {0, " 00 00 00 00", Through}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Group("DRCControlRadioGroup")->SetItemIndex(c.item);
        EXPECT_EQ(
            hooks.Take(),
            Concat({{"0f: ff", "96:" + c.control, "97:" + c.control}, ChannelWrites(c.channel), {"0f: 00"}}));
    }
}

// The first refresh after the store shows mode 2 and sends the whole mute bracket. The second
// refresh, over the same table, sends nothing.
TEST_F(DrcPanelTest, RefreshRewritesAModeStoredOtherwiseInItsCanonicalForm) {
    rig.Store(0x96, {0x00, 0x00, 0x2A, 0xAA});
    rig.Store(0x97, {0x00, 0x00, 0x2A, 0xAA});
    panel.RefreshDrc();
    EXPECT_EQ(Group("DRCControlRadioGroup")->ItemIndex(), 2);
    EXPECT_EQ(
        hooks.Take(),
        Concat({{"0f: ff", "96: 00 00 2a aa", "97: 00 00 2a aa"}, ChannelWrites(Compressed), {"0f: 00"}}));
    panel.RefreshDrc();
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// ENTER with 0.5 fills both words with 0x00400000, for alpha and for 1 - alpha. Typing 0.1 into
// the decay field fills its words as the keys arrive, 0x000CCCCC and 0x00733333, and shows 0.9.
// Nothing is written to the bus.
TEST_F(DrcPanelTest, EnterFillsAlphaAndOneMinusAlphaAndSendsNothing) {
    Edit("EnergyAlpha")->setText("0.5");
    Button("DRCAlphaEgosuiButton")->click();
    EXPECT_EQ(Hex("E"), "00 40 00 00 00 40 00 00");
    EXPECT_EQ(Edit("MinusEnergyAlpha")->text(), "0.5");

    Type("DecayAlpha", "0.1");
    EXPECT_EQ(Hex("D"), "00 0c cc cc 00 73 33 33");
    EXPECT_EQ(Edit("MinusDecayAlpha")->text(), "0.9");
    EXPECT_EQ(hooks.Take(), Timeline{});
    EXPECT_TRUE(errors.empty());
}

// While typing, the partial text "-" raises no error. The alpha word reads zero, while 1 - alpha
// keeps the 0.75 from the earlier 0.25. Only ENTER reports the error, and it leaves 1 - alpha
// unchanged and writes nothing.
TEST_F(DrcPanelTest, TextThatIsNoNumberStopsEnterWithTheErrorButNotTyping) {
    Edit("AttackAlpha")->setText("0.25");
    Type("AttackAlpha", "-");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Hex("A"), "00 00 00 00 00 60 00 00");
    EXPECT_EQ(Edit("MinusAttackAlpha")->text(), "0.75");

    Button("DRCAlphaAgosuiButton")->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'-' is not a valid floating point value");
    EXPECT_EQ(Edit("MinusAttackAlpha")->text(), "0.75");
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// The single digit "4" in byte edit 2 becomes 0x40, so the alpha word is 00 40 00 00. Converting
// it shows 0.5 with eight decimals, and fills 1 - alpha and its bytes.
TEST_F(DrcPanelTest, ConvertHexToFloatShowsWhatTheBytesHold) {
    FindIn<ByteEdit>(panel, "AlphaEHexEdit2")->setText("4");
    Button("DRCAlphaEHexgosuiButton")->click();
    EXPECT_EQ(Edit("EnergyAlpha")->text(), "0.50000000");
    EXPECT_EQ(Edit("MinusEnergyAlpha")->text(), "0.50000000");
    EXPECT_EQ(Hex("E"), "00 40 00 00 00 40 00 00");
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// DRC2 writes 0x9D to 0xA1 and DRC1 writes 0x98 to 0x9C, in ascending order and with no mute
// bracket. Attack and decay share the fifth register, 16 bytes long. The bytes stored in 0x9E show
// up only for DRC2. Every change of selection first requests one RefreshAll.
TEST_F(DrcPanelTest, SendWritesTheSelectedCompressorsFiveRegistersWithoutMute) {
    struct Case {
        int item;
        Timeline writes;
    };
    rig.Store(0x9E, {1, 2, 3, 4, 5, 6, 7, 8});
    // Attack and decay as stored: the refresh shows them as they are.
    for (int subAddress : {0x9C, 0xA1})
        rig.Store(subAddress, {0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0});
    const std::string attackDecay = " 00 00 00 00 00 80 00 00 50 00 00 00 00 80 00 00";
    const Case cases[] = {
        {1,
         {"9d: 00 40 00 00 00 40 00 00", "9e: 01 02 03 04 05 06 07 08", "9f: 00 00 00 00",
          "a0: 00 00 00 00 00 00 00 00", "a1:" + attackDecay}},
        {0,
         {"98: 00 40 00 00 00 40 00 00", "99: 00 00 00 00 00 00 00 00", "9a: 00 00 00 00",
          "9b: 00 00 00 00 00 00 00 00", "9c:" + attackDecay}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Group("DRCSelectRadioGroup")->SetItemIndex(c.item);
        EXPECT_EQ(hooks.Take(), Timeline{"RefreshAll"});
        Edit("EnergyAlpha")->setText("0.5");
        // A hex edit holding one digit is its high nibble.
        FindIn<ByteEdit>(panel, "AlphaDHexEdit1")->setText("5");
        Button("DRCApplysuiButton")->click();
        EXPECT_EQ(hooks.Take(), c.writes);
    }
}

// With a stored attack of zero, the calculator turns time constant 0 into 1 ms, and rate 0 into 1,
// which gives alpha 1.0. Update A fills the attack and sends the selected compressor's five
// registers. In the last one, the new attack is followed by the decay taken from the table.
TEST_F(DrcPanelTest, CalculatorTurnsZeroIntoOneAndTransfersSendTheAlpha) {
    rig.Store(0x9C, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0});
    panel.RefreshDrc();
    hooks.Take();
    Button("DRCAlphaCalcsuiButton")->click();
    EXPECT_EQ(Edit("TimeConstantEdit")->text(), "1");
    EXPECT_EQ(Edit("AlphaEdit")->text(), "0.020617818668759900");

    Edit("SampleRateEdit")->setText("0");
    Button("DRCAlphaCalcsuiButton")->click();
    EXPECT_EQ(Edit("SampleRateEdit")->text(), "1");
    EXPECT_EQ(Edit("AlphaEdit")->text(), "1.000000000000000000");

    Edit("AlphaEdit")->setText("0.5");
    Button("DRCAlphaUpdateAsuiButton")->click();
    EXPECT_EQ(Edit("AttackAlpha")->text(), "0.5");
    EXPECT_EQ(Hex("A"), "00 40 00 00 00 40 00 00");
    const Timeline writes = hooks.Take();
    ASSERT_EQ(writes.size(), 5u);
    // The decay goes out as the table holds it.
    EXPECT_EQ(writes[4], "9c: 00 40 00 00 00 40 00 00 00 00 00 00 00 80 00 00");

    // Inputs that are no numbers: the error, and nothing calculated or sent.
    Edit("SampleRateEdit")->setText("48 kHz");
    Button("DRCAlphaCalcsuiButton")->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'48 kHz' is not a valid floating point value");
    Edit("AlphaEdit")->setText("half");
    Button("DRCAlphaUpdateEsuiButton")->click();
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// The calculation also runs as the focus comes to the Calculate button and
// leaves it, but not when an error box takes the focus with the window.
TEST_F(DrcPanelTest, CalculateRunsOnEntryAndExitOfItsButton) {
    // Focus-in with 2 ms gives the alpha for 2 ms at 48000. Focus-out with 0 rewrites the time
    // constant to 1, as the click does. A focus-out caused by the window losing activation, here
    // with the text "x", runs no calculation, so no error is reported.
    panel.show();
    auto* calculate = Button("DRCAlphaCalcsuiButton");
    Edit("TimeConstantEdit")->setText("2");
    QFocusEvent entry(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(calculate, &entry);
    EXPECT_EQ(Edit("AlphaEdit")->text(), "0.010362601085003400");
    Edit("TimeConstantEdit")->setText("0");
    QFocusEvent exit(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(calculate, &exit);
    EXPECT_EQ(Edit("TimeConstantEdit")->text(), "1");

    Edit("TimeConstantEdit")->setText("x");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(calculate, &away);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// The energy alpha 0.0206178... stands for 1 ms, and the label names the calculator's rate. Alpha
// 0 has no time constant, so the field shows "-".
TEST_F(DrcPanelTest, EachAlphaShowsTheTimeConstantItStandsFor) {
    Edit("EnergyAlpha")->setText("0.020617818668759900");
    EXPECT_EQ(Edit("EnergyTimeConstantEdit")->text(), "1");
    EXPECT_EQ(FindIn<QLabel>(panel, "EnergyTimeConstantLabel")->text(), "ms at 48000 Hz");
    Edit("DecayAlpha")->setText("0");
    EXPECT_EQ(Edit("DecayTimeConstantEdit")->text(), "-");
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// A time constant typed beside an alpha gives the alpha the calculator
// gives for it at the device's rate, its bytes and 1 - alpha; only SEND
// sends them. 0 ms counts as 1 ms, as in the calculator.
TEST_F(DrcPanelTest, TimeConstantFillsTheAlphaAsTheCalculatorDoesAndSendsNothing) {
    // For each field, the calculator run at 48000 first gives the expected alpha. Typing the same
    // time in the field and pressing Return must give that alpha, and Decay's 0 becomes 1. The
    // first word must be nonzero. SEND then writes 0x98 first with the energy bytes, and 0x9C last
    // with the attack bytes followed by the decay bytes.
    panel.show();
    const struct {
        const char* field;
        const char* letter;
        const char* ms;
        const char* calculatorMs;
    } cases[] = {{"Energy", "E", "2", "2"}, {"Attack", "A", "0.35", "0.35"}, {"Decay", "D", "0", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Edit("TimeConstantEdit")->setText(c.calculatorMs);
        Edit("SampleRateEdit")->setText("48000");
        Button("DRCAlphaCalcsuiButton")->click();
        const QString calculated = Edit("AlphaEdit")->text();

        QLineEdit* ms = Edit(QString(c.field) + "TimeConstantEdit");
        ms->setFocus();
        ms->selectAll();
        QTest::keyClicks(ms, c.ms);
        QTest::keyClick(ms, Qt::Key_Return);
        EXPECT_EQ(Edit(QString(c.field) + "Alpha")->text(), calculated);
        EXPECT_EQ(ms->text(), c.calculatorMs);
        const std::string shown = Hex(c.letter);
        EXPECT_NE(shown.substr(0, 11), "00 00 00 00");
        // 1 - alpha is there too.
        EXPECT_EQ(Edit(QString("Minus") + c.field + "Alpha")->text().toStdString(),
                  TCompression::GeneralText(1.0 - Edit(QString(c.field) + "Alpha")->text().toDouble()));
    }
    EXPECT_EQ(hooks.Take(), Timeline{});
    const std::string energy = Hex("E"), attack = Hex("A"), decay = Hex("D");
    Button("DRCApplysuiButton")->click();
    const Timeline sent = hooks.Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), WriteText(0x98, {}) + " " + energy);
    EXPECT_EQ(sent.back(), WriteText(0x9C, {}) + " " + attack + " " + decay);
    EXPECT_TRUE(errors.empty());
}

// A time that is not a number opens the error box, leaves the alpha as it was and sends nothing.
TEST_F(DrcPanelTest, TimeConstantThatIsNoNumberIsRefusedWithTheErrorBox) {
    panel.show();
    const QString before = Edit("EnergyAlpha")->text();
    QLineEdit* ms = Edit("EnergyTimeConstantEdit");
    ms->setFocus();
    ms->selectAll();
    QTest::keyClicks(ms, "fast");
    QTest::keyClick(ms, Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "'fast' is not a valid floating point value");
    EXPECT_EQ(Edit("EnergyAlpha")->text(), before);
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// The calculator starts at the device's rate and follows it, until the user
// types a rate of his own.
TEST_F(DrcPanelTest, CalculatorRateStartsAtTheDevicesRate) {
    // A second panel whose rate callback reads the local rate, which is declared first and so
    // outlives it. The field follows the callback until "44100" is typed, after which a change of
    // rate leaves it.
    int rate = 96000;
    TDrcPanel other{rig.table, compression, strip, hooks, folder.path(), [&rate] { return rate; }};
    other.AdjustToSampleRate(false);
    QLineEdit* field = FindIn<QLineEdit>(other, "SampleRateEdit");
    EXPECT_EQ(field->text(), "96000");
    EXPECT_EQ(FindIn<QLabel>(other, "AttackTimeConstantLabel")->text(), "ms at 96000 Hz");
    rate = 192000;
    other.AdjustToSampleRate(true);
    EXPECT_EQ(field->text(), "192000");
    field->setText("44100");
    rate = 48000;
    other.AdjustToSampleRate(false);
    EXPECT_EQ(field->text(), "44100");
    // Renaming the selector refreshes the window; nothing reaches the device.
    for (const std::string& entry : hooks.Take())
        EXPECT_EQ(entry, "RefreshAll");
}

// Under the poll, a shown panel keeps the typed 0.25 and marks it unsent. It also keeps the
// control group at 0 and rewrites nothing, although the table holds the pre-volume mode. CANCEL
// then shows 0x00400000 as 0.50000000 and the mode as 1. Once the panel is hidden, the poll
// overwrites typed text as well.
TEST_F(DrcPanelTest, ThePollKeepsWhatTheUserTypesAndMarksItEveryActionShowsTheTable) {
    rig.Store(0x98, {0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00});
    rig.Store(0x96, {0x00, 0x00, 0x15, 0x55});
    rig.Store(0x97, {0x00, 0x00, 0x15, 0x55});
    panel.show();
    Type("EnergyAlpha", "0.25");
    panel.RefreshDrc(RefreshCause::Poll);
    EXPECT_EQ(Edit("EnergyAlpha")->text(), "0.25");
    EXPECT_TRUE(IsMarkedUnsent(Edit("EnergyAlpha")));
    EXPECT_EQ(Group("DRCControlRadioGroup")->ItemIndex(), 0);
    EXPECT_EQ(hooks.Take(), Timeline{});

    // CANCEL is the user's: the fields show the table again, unmarked.
    Button("DRCCancellsuiButton")->click();
    EXPECT_EQ(Edit("EnergyAlpha")->text(), "0.50000000");
    EXPECT_FALSE(IsMarkedUnsent(Edit("EnergyAlpha")));
    EXPECT_EQ(Group("DRCControlRadioGroup")->ItemIndex(), 1);

    panel.hide();
    Type("EnergyAlpha", "0.25");
    panel.RefreshDrc(RefreshCause::Poll);
    EXPECT_EQ(Edit("EnergyAlpha")->text(), "0.50000000") << "a hidden panel is refreshed by the poll too";
}

// Choosing the other compressor shows that compressor's values, so SEND
// writes them back unchanged, not the first compressor's into the second.
TEST_F(DrcPanelTest, ChoosingACompressorShowsItsOwnValues) {
    // 0x9D's first word, 0x00100000, shows as 0.125. SEND writes those bytes back unchanged as its
    // first entry.
    rig.Store(0x98, {0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00});
    rig.Store(0x9D, {0x00, 0x10, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00});
    panel.show();
    Group("DRCSelectRadioGroup")->SetItemIndex(1);
    EXPECT_EQ(Edit("EnergyAlpha")->text(), "0.12500000");
    EXPECT_EQ(Hex("E"), "00 10 00 00 00 70 00 00");
    hooks.Take();
    Button("DRCApplysuiButton")->click();
    const Timeline writes = hooks.Take();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0], "9d: 00 10 00 00 00 70 00 00");
}

// Random words in every register SEND writes: refresh after refresh, the
// bytes on the bus are the table's.
TEST_F(DrcPanelTest, RefreshAndSendNeverChangeAWord) {
    // The fixed seed makes every run draw the same words. Each word is 28 random bits with bit 27
    // copied into the top nibble; for example 0x08000001 becomes 0xF8000001, logged as f8 00 00
    // 01. GetSize/4 gives the number of words in each register.
    std::mt19937_64 random(46);
    auto words = [&random](size_t count) {
        Bytes bytes;
        for (size_t w = 0; w < count; ++w) {
            uint32_t value = static_cast<uint32_t>(random()) & 0x0FFFFFFF;
            if (value & 0x08000000)
                value |= 0xF0000000; // the sign copied into the unused nibble
            for (int i = 3; i >= 0; --i)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return bytes;
    };
    for (int round = 0; round < 1000; ++round) {
        Timeline expected;
        for (int subAddress = 0x98; subAddress <= 0x9C; ++subAddress) {
            const Bytes bytes = words(static_cast<size_t>(rig.table.GetSize(subAddress) / 4));
            rig.Store(subAddress, bytes);
            expected.push_back(WriteText(static_cast<uint8_t>(subAddress), bytes));
        }
        for (int cycle = 0; cycle < 10; ++cycle) {
            panel.RefreshDrc();
            Button("DRCApplysuiButton")->click();
            ASSERT_EQ(hooks.Take(), expected) << "round " << round << ", cycle " << cycle;
        }
    }
}

// The alpha word goes to its largest value, 07 ff ff ff. 1 - alpha goes to f8 00 00 00, the lowest
// 28-bit value with its sign copied into the top nibble.
TEST_F(DrcPanelTest, AnAlphaBeyondTheFormatSaturatesBothWords) {
    Edit("EnergyAlpha")->setText("1e999");
    Button("DRCAlphaEgosuiButton")->click();
    EXPECT_EQ(Hex("E"), "07 ff ff ff f8 00 00 00") << "1 - alpha at its lowest, not 0";
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// The panel starts with "DRC1 (1,2,3)", so the first call already differs and rebuilds the items.
// A rebuild selects DRC1 again and requests one RefreshAll. A call with an unchanged mode keeps
// DRC2 and logs nothing.
TEST_F(DrcPanelTest, HighRateRenamesTheCompressorsOnlyWhenTheModeChanges) {
    struct Case {
        bool highRate;
        QStringList items;
        Timeline timeline;
    };
    const Case cases[] = {
        {false, {"DRC1(1,2,3)", "DRC2(4)"}, {}}, // first time: built, DRC1 already chosen
        {false, {"DRC1(1,2,3)", "DRC2(4)"}, {}}, {true, {"DRC1(1,2)", "DRC2(4)"}, {"RefreshAll"}},
        {true, {"DRC1(1,2)", "DRC2(4)"}, {}},    {false, {"DRC1(1,2,3)", "DRC2(4)"}, {"RefreshAll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highRate);
        Group("DRCSelectRadioGroup")->SetItemIndex(1);
        hooks.Take();
        panel.AdjustToSampleRate(c.highRate);
        EXPECT_EQ(Group("DRCSelectRadioGroup")->Items(), c.items);
        // Each case's timeline only marks whether the items change. The first case expects a
        // rebuild even though its timeline is empty.
        const bool rebuilt = !c.timeline.empty() || &c == &cases[0];
        EXPECT_EQ(Group("DRCSelectRadioGroup")->ItemIndex(), rebuilt ? 0 : 1);
        EXPECT_EQ(hooks.Take(), rebuilt ? Timeline{"RefreshAll"} : Timeline{});
    }
}

// The extension matches regardless of case, and the list shows the name in capitals. For DRC2 the
// T, K and O lines go to 0x9E, 0x9F and 0xA0, and X0e writes 0x0E. The selected compressor's
// control copy (0x97) is then zeroed, all inside the mute bracket, and a RefreshAll follows.
TEST_F(DrcPanelTest, LoadSendsTheFileIntoTheSelectedCompressorInsideTheMuteBracket) {
    Put("Gentle Speech.drc46XX", "T 01 02 03 04 05 06 07 08\nK 00 00 00 2a\nO 11 12 13 14 15 16 17 18\n"
                                 "X0e 03\n");
    panel.FillDrcFileCombo();
    auto* files = FindIn<QComboBox>(panel, "DRCParametersComboBox");
    ASSERT_EQ(files->currentText(), "GENTLE SPEECH.DRC46XX");
    Group("DRCSelectRadioGroup")->SetItemIndex(1);
    hooks.Take();
    Button("DRCParameterssuiButton")->click();
    EXPECT_EQ(hooks.Take(), (Timeline{"0f: ff", "9e: 01 02 03 04 05 06 07 08", "9f: 00 00 00 2a",
                                      "a0: 11 12 13 14 15 16 17 18", "0e: 03", "97: 00 00 00 00", "0f: 00",
                                      "RefreshAll"}));

    // A file that cannot be opened: the bracket and the control register only.
    files->setEditText("NOT THERE.DRC46XX");
    Group("DRCSelectRadioGroup")->SetItemIndex(0);
    hooks.Take();
    Button("DRCParameterssuiButton")->click();
    EXPECT_EQ(hooks.Take(), (Timeline{"0f: ff", "96: 00 00 00 00", "0f: 00", "RefreshAll"}));

    Button("DRCExamplesuiButton")->click();
    EXPECT_EQ(hooks.Take(), Timeline{"document: QMX4600DRC.PDF"});
}

// The names are padded to three digits, so text order is number order. The combo keeps 200 names,
// sorted ascending, with the first one selected, and writes nothing. An empty directory produces
// the "No DRC" message instead.
TEST_F(DrcPanelTest, FileListTakesTheFirstTwoHundredOfTwoHundredAndFifty) {
    for (int i = 0; i < 250; ++i)
        Put(QString("set%1.DRC46xx").arg(i, 3, 10, QChar('0')), "");
    panel.FillDrcFileCombo();
    auto* files = FindIn<QComboBox>(panel, "DRCParametersComboBox");
    EXPECT_EQ(files->count(), 200);
    EXPECT_EQ(files->currentIndex(), 0);
    for (int i = 1; i < files->count(); ++i)
        EXPECT_LT(files->itemText(i - 1), files->itemText(i));
    EXPECT_EQ(hooks.Take(), Timeline{});

    QTemporaryDir empty;
    TDrcPanel other{rig.table, compression, strip, hooks, empty.path(), [] { return 48000; }};
    other.FillDrcFileCombo();
    EXPECT_EQ(hooks.Take(), Timeline{"message: No DRC (*.DRC46xx) Files Exist"});
}

} // namespace
