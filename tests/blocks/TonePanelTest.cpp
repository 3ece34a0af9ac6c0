/*
 * Drives the tone panel against a simulated device and checks the register writes and window calls
 * it makes, as the hooks record them. Bass and treble each have two level controls, a track bar
 * paired with a scroll bar, sharing one register: control 1 uses byte 0 and control 2 uses byte 3.
 * Bar position 18 reads 0, and the label shows 18 minus the position. The filter-set boxes share
 * registers 0xDA and 0xDC in the same bytes, and the bypass buttons write whole 8-byte words to
 * 0x90 or to 0x89, 0x8A and 0x8F. Every write must keep the register's middle bytes.
 */
#include "TonePanel.h"
#include "Accessibility.h"
#include "DeviceRig.h"
#include "RecordingHooks.h"
#include "Toneunit.h"
#include "TrackBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Timeline = std::vector<std::string>;

// Throws with the control's name instead of returning null, so a renamed control fails clearly.
template <class T> T* FindIn(const QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// One level control: its names, its register and its byte there.
struct LevelCase {
    const char* kind; // "Bass", "Treble"
    int number;       // 1, 2
    // The label that shows 18 minus the bar position.
    const char* valueLabel;
    // The register that this kind's two controls share.
    int subAddress;
    // This control's byte in that register; its partner uses byte 3 - byte.
    size_t byte;
};

// The order is Bass 1, Bass 2, Treble 1, Treble 2, and one test picks Levels[0] and Levels[1] by
// index.
const LevelCase Levels[] = {
    {"Bass", 1, "ToneValueLabel1", 0xDB, 0},
    {"Bass", 2, "ToneValueLabel2", 0xDB, 3},
    {"Treble", 1, "ToneValueLabel3", 0xDD, 0},
    {"Treble", 2, "ToneValueLabel4", 0xDD, 3},
};

// Takes the vector by value, so the caller's copy stays as it was. The index must be in range,
// because operator[] does no check.
std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t index, uint8_t value) {
    bytes[index] = value;
    return bytes;
}

// The tone panel over the simulated device, refreshed once as the window
// does at start-up. The level registers hold device bytes in the middle that
// every write must keep.
class TonePanelTest : public ::testing::Test {
protected:
    // 0x12 (18) in bytes 0 and 3 puts every level bar at 0, and 0x12 0x34 in bytes 1 and 2 are the
    // middle bytes each write must carry. In the filter registers, 0x12 lies above the largest
    // item.
    static inline const std::vector<uint8_t> Middle = {0x12, 0x12, 0x34, 0x12};

    TonePanelTest() {
        // 0xDA and 0xDC hold the bass and treble filter sets, and 0xDB and 0xDD hold the bass and
        // treble levels.
        for (int subAddress : {0xDA, 0xDB, 0xDC, 0xDD})
            rig.Store(subAddress, Middle);
        panel.RefreshTone();
        // Shown so that isVisible can return true for the frames in the sample-rate test, since Qt
        // counts a widget visible only when its window is.
        panel.show();
        hooks.Take();
    }

    TrackBar* Bar(const LevelCase& c) {
        return FindIn<TrackBar>(panel, QString(c.kind) + "ToneTrackBar" + QString::number(c.number));
    }
    QScrollBar* Scroll(const LevelCase& c) {
        return FindIn<QScrollBar>(panel, QString(c.kind) + "TonesuiScrollBar" + QString::number(c.number));
    }
    QPushButton* Zero(const LevelCase& c) {
        return FindIn<QPushButton>(panel, QString(c.kind) + "ToneZerosuiButton" + QString::number(c.number));
    }
    QString Text(const QString& name) { return FindIn<QLabel>(panel, name)->text(); }
    QComboBox* Box(const QString& name) { return FindIn<QComboBox>(panel, name); }
    QPushButton* Button(const QString& name) { return FindIn<QPushButton>(panel, name); }

    // Declared in dependency order: hooks refer to rig, and tone and panel refer to its table.
    DeviceRig rig;
    RecordingHooks hooks{rig};
    TTone tone{rig.table};
    TTonePanel panel{rig.table, tone, hooks};
};

// No refresh comes before the checks, so they see the built-in state, and constructing the panel
// must record nothing.
TEST(TonePanelStart, ShowsTheDesignedTextsUntilTheFirstRefresh) {
    DeviceRig rig;
    RecordingHooks hooks{rig};
    TTone tone{rig.table};
    TTonePanel panel{rig.table, tone, hooks};
    for (const char* box : {"BassFilterSet1suiComboBox", "BassFilterSet2suiComboBox",
                            "TrebleFilterSet1suiComboBox", "TrebleFilterSet2suiComboBox"}) {
        EXPECT_EQ(FindIn<QComboBox>(panel, box)->currentText(), "2") << box;
        EXPECT_EQ(FindIn<QComboBox>(panel, box)->count(), 5) << box;
    }
    for (const LevelCase& c : Levels) {
        EXPECT_EQ(FindIn<QLabel>(panel, c.valueLabel)->text(), "0.00");
        EXPECT_EQ(
            FindIn<TrackBar>(panel, QString(c.kind) + "ToneTrackBar" + QString::number(c.number))->Position(),
            18);
    }
    EXPECT_EQ(FindIn<QPushButton>(panel, "BassTonesuiButton1")->text(), "OFF");
    EXPECT_EQ(FindIn<QPushButton>(panel, "BassTonesuiButton2")->toolTip(),
              "Ch 1,2,7: OFF= Tone Bypassed, ON=Tone Active");
    EXPECT_TRUE(hooks.Take().empty());
    // On Linux Qt names a combo box by its text ("2" in all four); a screen
    // reader names it by the label it is the buddy of.
    QStringList problems = ControlsNotToldApart(&panel);
    // Drops only the combo boxes' same-name problems, which come from their shared text "2"; any
    // other problem still fails.
    problems.removeIf([](const QString& p) {
        return p.contains(QRegularExpression("ComboBox: same name as \\w+ComboBox$"));
    });
    EXPECT_EQ(problems.join("; ").toStdString(), "");
    // The buddy link is what gives each second filter-set box a name of its own for a screen
    // reader.
    for (const char* kind : {"Bass", "Treble"})
        EXPECT_EQ(FindIn<QLabel>(panel, QString(kind) + "FilterSet2Label")->buddy(),
                  FindIn<QComboBox>(panel, QString(kind) + "FilterSet2suiComboBox"));
}

TEST_F(TonePanelTest, EachLevelControlWritesOnlyItsOwnByteTwiceOverThroughItsPartner) {
    struct Move {
        int position;
        const char* label;
    };
    const Move moves[] = {{0, "18"}, {13, "5"}, {36, "-18"}};
    for (const LevelCase& c : Levels) {
        for (const Move& m : moves) {
            SCOPED_TRACE(testing::Message() << c.kind << c.number << " to " << m.position);
            // Resets the register and the bar to 18 before each move, so the last move cannot leak
            // into the expected bytes; the Take drops what the reset wrote.
            rig.Store(c.subAddress, Middle);
            Bar(c)->SetPosition(18);
            hooks.Take();

            Bar(c)->SetPosition(m.position);

            // The expected word has this control's byte set to the position and its partner's byte
            // at 18, with the middle bytes kept. For example, Bass 2 moved to 13 gives 12 12 34
            // 0d, and the label reads 18 - 13 = 5.
            const std::string write = WriteText(
                static_cast<uint8_t>(c.subAddress),
                WithByte(WithByte(Middle, c.byte, static_cast<uint8_t>(m.position)), 3 - c.byte, 18));
            EXPECT_EQ(Text(c.valueLabel), m.label);
            EXPECT_EQ(Scroll(c)->value(), m.position);
            EXPECT_EQ(hooks.Take(), (Timeline{write, write}));
        }
    }
}

// One page step takes a bar from 18 to 28, so the label reads 18 - 28 = -10.
TEST_F(TonePanelTest, ScrollBarMovesItsTrackBarAndWritesTheSameBytesTwice) {
    for (const LevelCase& c : Levels) {
        SCOPED_TRACE(testing::Message() << c.kind << c.number);
        Scroll(c)->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(Bar(c)->Position(), 28);
        EXPECT_EQ(Text(c.valueLabel), "-10");
        const Timeline writes = hooks.Take();
        // Checks that the two writes match each other and that the device byte is right, rather
        // than spelling out the whole word.
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0], writes[1]);
        EXPECT_EQ(rig.device->Register(c.subAddress)[c.byte], 28);
    }
}

TEST_F(TonePanelTest, BassOneAtTheTopAndTwoAtTheBottomKeepTheMiddleBytes) {
    // Bass 1 at 0 writes 0 to byte 0, then Bass 2 at 36 writes 0x24 to byte 3 while keeping the 0
    // just written.
    Bar(Levels[0])->SetPosition(0);
    Bar(Levels[1])->SetPosition(36);
    EXPECT_EQ(rig.device->Register(0xDB), (std::vector<uint8_t>{0x00, 0x12, 0x34, 0x24}));
    EXPECT_EQ(rig.table.GetData(0xDB), (std::vector<uint8_t>{0x00, 0x12, 0x34, 0x24}));
}

// At 18 already, a zero click still writes once, and the label reads "0" rather than the start-up
// "0.00".
TEST_F(TonePanelTest, ZeroButtonWritesOnceWhenTheBarIsAlreadyAtZeroDb) {
    for (const LevelCase& c : Levels) {
        SCOPED_TRACE(testing::Message() << c.kind << c.number);
        Zero(c)->click();
        EXPECT_EQ(Text(c.valueLabel), "0");
        EXPECT_EQ(hooks.Take().size(), 1u);

        // From 30, zero moves both the bar and its scroll bar back to 18. The number of writes is
        // left open; only at least one is required.
        Bar(c)->SetPosition(30);
        hooks.Take();
        Zero(c)->click();
        EXPECT_EQ(Bar(c)->Position(), 18);
        EXPECT_EQ(Scroll(c)->value(), 18);
        const Timeline writes = hooks.Take();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(rig.device->Register(c.subAddress)[c.byte], 18);
    }
}

// A stored byte above 36, such as 0x30 or 0xFF, shows as 36 and "-18"; 0x0D (13) shows "5".
TEST_F(TonePanelTest, RefreshShowsStoredLevelsClampedAtMinusEighteen) {
    struct Case {
        uint8_t stored;
        int position;
        const char* label;
    };
    const Case cases[] = {
        {0x30, 36, "-18"}, {0x24, 36, "-18"}, {0xFF, 36, "-18"}, {0x00, 0, "18"}, {0x0D, 13, "5"}};
    for (const LevelCase& c : Levels) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << c.kind << c.number << " stored " << int(k.stored));
            Bar(c)->SetPosition(18);
            // Changes only this control's byte of what the table holds, so the partner byte and
            // the middle bytes stay as they were.
            rig.Store(c.subAddress, WithByte(rig.table.GetData(c.subAddress), c.byte, k.stored));
            hooks.Take();

            panel.RefreshTone();

            EXPECT_EQ(Bar(c)->Position(), k.position);
            EXPECT_EQ(Text(c.valueLabel), k.label);
        }
    }
}

// The buttons say what their registers hold, after any refresh, and a click
// switches to the other state.
TEST_F(TonePanelTest, InlineBypassButtonsShowTheirRegistersAndSwitchToTheOtherState) {
    // ON has 0x80 in byte 5 and OFF has 0x80 in byte 1. Each string starts with a space so that it
    // follows "90:" as WriteText formats a write.
    const std::string on = " 00 00 00 00 00 80 00 00", off = " 00 80 00 00 00 00 00 00";
    const std::vector<uint8_t> onBytes = {0, 0, 0, 0, 0, 0x80, 0, 0}, offBytes = {0, 0x80, 0, 0, 0, 0, 0, 0};
    // The device holds ON already (a file, a reset): the caption says so and
    // the click bypasses.
    rig.Store(0x90, onBytes);
    panel.RefreshTone();
    EXPECT_EQ(Button("BassTonesuiButton1")->text(), "ON");
    hooks.Take();
    Button("BassTonesuiButton1")->click();
    EXPECT_EQ(Button("BassTonesuiButton1")->text(), "OFF");
    // A click writes the other state's word and then calls UpdateGainIndicators.
    EXPECT_EQ(hooks.Take(), (Timeline{"90:" + off, "UpdateGainIndicators"}));
    Button("BassTonesuiButton1")->click();
    EXPECT_EQ(Button("BassTonesuiButton1")->text(), "ON");
    EXPECT_EQ(hooks.Take(), (Timeline{"90:" + on, "UpdateGainIndicators"}));

    // An accessibility press is the user's click.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Button("BassTonesuiButton2"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->actionInterface(), nullptr);
    // The press goes through the accessibility action interface, not through a mouse event.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is animated: the click comes a moment later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Button("BassTonesuiButton2")->text() == "ON"; }, 2000));
    // Button 2 writes its word to 0x89, 0x8A and 0x8F, in that order.
    EXPECT_EQ(hooks.Take(), (Timeline{"89:" + on, "8a:" + on, "8f:" + on, "UpdateGainIndicators"}));

    // One of the three bypassed behind the panel's back: OFF, and the next
    // click puts all three inline.
    rig.Store(0x8A, offBytes);
    panel.RefreshTone();
    EXPECT_EQ(Button("BassTonesuiButton2")->text(), "OFF");
    hooks.Take();
    Button("BassTonesuiButton2")->click();
    // All three registers are rewritten to ON, including the two that already held it.
    EXPECT_EQ(hooks.Take(), (Timeline{"89:" + on, "8a:" + on, "8f:" + on, "UpdateGainIndicators"}));
    // Any word other than the ON pair counts as bypassed.
    rig.Store(0x90, {0, 0, 0, 0, 0, 0x7F, 0xFF, 0xFF});
    // The stored word has a nonzero byte 5 that is not the ON pair, and the caption still reads
    // OFF.
    panel.RefreshTone();
    EXPECT_EQ(Button("BassTonesuiButton1")->text(), "OFF");
}

// A box's choice goes into its own byte (Set 1 in byte 0, Set 2 in byte 3), and the other byte
// gets the other box's current item, so one write carries both sets.
TEST_F(TonePanelTest, FilterSetBoxesWriteBothSetsAndKeepTheMiddleBytes) {
    struct Case {
        const char* box;
        int subAddress;
    };
    const Case cases[] = {{"BassFilterSet1suiComboBox", 0xDA},
                          {"BassFilterSet2suiComboBox", 0xDA},
                          {"TrebleFilterSet1suiComboBox", 0xDC},
                          {"TrebleFilterSet2suiComboBox", 0xDC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const bool first = QString(c.box).contains("Set1");
        // Both boxes of the kind show the last item: the stored 0x12 is above 5.
        rig.Store(c.subAddress, Middle);
        panel.RefreshTone();
        hooks.Take();
        QComboBox* box = Box(c.box);

        // A choice from the list, by the keyboard as a user would.
        box->setFocus();
        // Down moves from index 1 to index 2, which is item "3", and the box's byte becomes 3. The
        // timeline must hold just this one write.
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), 2);
        // After the refresh the other box shows "5", so its byte is written as 5 rather than the
        // stored 0x12.
        const uint8_t other = 5;
        EXPECT_EQ(hooks.Take(), Timeline{WriteText(static_cast<uint8_t>(c.subAddress),
                                                   first ? std::vector<uint8_t>{3, 0x12, 0x34, other}
                                                         : std::vector<uint8_t>{other, 0x12, 0x34, 3})});

        // Typed text that is no item writes 0 in the box's byte.
        QTest::keyClicks(box->lineEdit(), "x");
        EXPECT_EQ(hooks.Take(), Timeline{WriteText(static_cast<uint8_t>(c.subAddress),
                                                   first ? std::vector<uint8_t>{0, 0x12, 0x34, other}
                                                         : std::vector<uint8_t>{other, 0x12, 0x34, 0})});
    }
}

// A byte below 1 shows item "1" and one above 5 shows "5". The other box of each register keeps
// the item its own byte gives.
TEST_F(TonePanelTest, RefreshPicksTheFilterSetItemFromEachByteAndSendsNothing) {
    struct Case {
        uint8_t stored;
        QString item;
    };
    const Case cases[] = {{0, "1"}, {1, "1"}, {2, "2"}, {5, "5"}, {6, "5"}, {0xFF, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.stored));
        // The case's value goes to Bass set 1 (byte 0) and Treble set 2 (byte 3), while the other
        // two boxes' bytes are fixed at 2 and 3.
        rig.Store(0xDA, {c.stored, 0, 0, 2});
        rig.Store(0xDC, {3, 0, 0, c.stored});
        panel.RefreshTone();
        EXPECT_EQ(Box("BassFilterSet1suiComboBox")->currentText(), c.item);
        EXPECT_EQ(Box("BassFilterSet2suiComboBox")->currentText(), "2");
        EXPECT_EQ(Box("TrebleFilterSet1suiComboBox")->currentText(), "3");
        EXPECT_EQ(Box("TrebleFilterSet2suiComboBox")->currentText(), c.item);
        EXPECT_TRUE(hooks.Take().empty());
    }
}

// At the high rate the channel lists drop channel 3, and the above-96K frame and the blank panels
// appear in place of the below-96K frame.
TEST_F(TonePanelTest, HighRateModeNamesChannelsOneAndTwoAndShowsTheBlankPanels) {
    struct Case {
        bool highRate;
        const char* number;
        const char* setLabel;
    };
    const Case cases[] = {{true, "1,2", "DAP Ch 1,2"}, {false, "1,2,3", "DAP Ch 1,2,3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highRate);
        panel.AdjustToSampleRate(c.highRate);
        for (const char* label : {"BassNumLabel2", "TrebleNumLabel2"})
            EXPECT_EQ(Text(label), c.number);
        for (const char* label : {"BassFilterSet2Label", "TrebleFilterSet2Label"})
            EXPECT_EQ(Text(label), c.setLabel);
        for (const char* shownWhenHigh : {"PanelGreaterThan96K", "BassBlankPanel", "TrebleBlankPanel"})
            EXPECT_EQ(FindIn<QFrame>(panel, shownWhenHigh)->isVisible(), c.highRate) << shownWhenHigh;
        EXPECT_EQ(FindIn<QFrame>(panel, "PanelLessThan96K")->isVisible(), !c.highRate);
        // Adjusting to the sample rate changes only what is shown: nothing is written and no
        // window call is made.
        EXPECT_TRUE(hooks.Take().empty());
    }
}

} // namespace
