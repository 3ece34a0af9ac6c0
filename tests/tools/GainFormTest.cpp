// The gain entry window over the simulated device: the three entries of a
// row, the row modes, the layouts and the write of a register.

#include "Gainformunit.h"

#include "Accessibility.h"
#include "ByteEdit.h"
#include "DeviceRig.h"
#include "RecordingHooks.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

// The main window as the gain window sees it, noting the gain pictures too.
class GainHooks : public RecordingHooks {
public:
    using RecordingHooks::RecordingHooks;
    // Records the call as a note, so tests that take the notes can check that the gain pictures
    // are updated after the write and after "RefreshAll".
    void UpdateGainIndicators() override { Note("UpdateGainIndicators"); }
};

// Notes what the register table held for a register when its write went out.
class WatchingBus : public IRegisterBus {
public:
    // Both references are kept, not copied, so the inner bus and the table must outlive this
    // object; the fixture declares the rig first for that reason.
    WatchingBus(IRegisterBus& inner, const TConfigDataUnit& table) : inner_(inner), table_(table) {}
    // The table's contents for the register are copied before the call is passed on. If Apply
    // updated the table first, tableAtWrite would already hold the new words, so it shows the
    // order of bus and table.
    void I2CWrite(uint8_t deviceAddress, uint8_t subAddress, int count, const uint8_t* bytes) override {
        counts.push_back(count);
        tableAtWrite.push_back(table_.GetData(subAddress));
        inner_.I2CWrite(deviceAddress, subAddress, count, bytes);
    }
    // Reads pass straight through and are not recorded; only writes are watched.
    void I2CRead(uint8_t deviceAddress, uint8_t subAddress, int count, uint8_t* buffer) override {
        inner_.I2CRead(deviceAddress, subAddress, count, buffer);
    }
    bool IsTransferOk() const override { return inner_.IsTransferOk(); }

    // Byte count of each write, in order: a one-row register gives {4}, eight rows give 32.
    std::vector<int> counts;
    std::vector<std::vector<uint8_t>> tableAtWrite;

private:
    IRegisterBus& inner_;
    const TConfigDataUnit& table_;
};

// Member order matters: hooks, bus and form each take references to members declared above them,
// and members are built in declaration order.
class GainFormTest : public ::testing::Test {
protected:
    // The body runs after every member, the form included, is built, so this discards any notes
    // the form made while being constructed.
    GainFormTest() { hooks.Take(); }

    // Throws rather than returning null, so a misspelled control name fails the test with its name
    // instead of crashing on a null pointer.
    template <class T> T* Get(const QString& name) {
        T* found = form.findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no control named " + name.toStdString());
        return found;
    }
    QLineEdit* Edit(const QString& name) { return Get<QLineEdit>(name); }
    std::string Text(const QString& name) { return Edit(name)->text().toStdString(); }
    // "10 80 00 00": the four byte edits of a row as shown.
    std::string RowBytes(int row) {
        std::string bytes;
        for (int b = 1; b <= 4; ++b)
            bytes += (b > 1 ? " " : "") + Text(QString("Byte%1Edit%2").arg(b).arg(row));
        return bytes;
    }
    void Press(const QString& name) { Get<QPushButton>(name)->click(); }
    // Each open starts from a known state, with no toggle button and every row mode cleared,
    // before the window loads the register from the table.
    void Open(int subAddress, int rows, const std::vector<std::string>& descriptions) {
        form.SetGainLayout(rows, false);
        form.ClearRowModes();
        form.ShowGainWindow(subAddress, rows, descriptions);
    }

    DeviceRig rig;
    GainHooks hooks{rig};
    WatchingBus bus{rig.bus, rig.table};
    TGainForm form{rig.table, bus, hooks};
};

TEST_F(GainFormTest, WindowIsBuiltAsDescribed) {
    EXPECT_EQ(form.windowTitle(), "Mixer Settings");
    EXPECT_FALSE(form.isModal());
    const char* const captions[] = {"1st 32 bit Word", "2nd 32 bit Word", "3rd 32 bit Word",
                                    "4th 32 bit Word", "5th 32 bit Word", "6th 32 bit Word",
                                    "7th 32 bit Word", "8th 32 bit Word"};
    // Rows are numbered from 1, so caption k is captions[k - 1].
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Get<QGroupBox>(QString("GainValueGroupBox%1").arg(k))->title(), captions[k - 1]);
        EXPECT_EQ(Text(QString("Description%1").arg(k)), "Description");
        EXPECT_EQ(Text(QString("FloatEdit%1").arg(k)), "0.00");
        EXPECT_EQ(Text(QString("dBEdit%1").arg(k)), "0");
        for (const char* button : {"FloatEnterBitBtn", "HexEnterBitBtn", "DBEnterBitBtn"})
            EXPECT_EQ(Get<QPushButton>(QString("%1%2").arg(button).arg(k))->text(), "<-");
    }
    EXPECT_EQ(Text("Address"), "00");
    EXPECT_EQ(Get<QPushButton>("AOKBitBtn")->text(), "&OK");
    EXPECT_EQ(Get<QPushButton>("ApplyBitBtn")->text(), "&Apply");
    EXPECT_TRUE(Get<QPushButton>("ApplyBitBtn")->isDefault());
    EXPECT_EQ(Get<QPushButton>("CancelBitBtn")->text(), "&Cancel");
    EXPECT_EQ(Get<QPushButton>("TogglesuiButton")->toolTip(),
              "Toggle 1st and 2nd Word alternating between 0 and 1");
}

TEST_F(GainFormTest, EveryControlCanBeToldApart) {
    // An empty list is the only passing result; any entry names a control the check could not
    // distinguish.
    EXPECT_EQ(ControlsNotToldApart(&form), QStringList());
}

TEST_F(GainFormTest, LayoutsShowTheirRowsAtTheirSizes) {
    struct Case {
        int rows;
        bool toggle;
        int width, height;
        bool toggleShown;
    };
    // The designed sizes, wider where the row boxes need room for
    // "Negative Infinity" and the longest descriptions (3 and 4 across).
    const Case cases[] = {{1, false, 471, 193, false},
                          {2, true, 471, 193, true},
                          {2, false, 471, 193, false},
                          {3, false, 604, 193, false},
                          {8, false, 768, 329, false}};
    // The form must be shown first: in a hidden window isVisible() is false for every child, so
    // row visibility could not be checked.
    form.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        form.SetGainLayout(c.rows, c.toggle);
        EXPECT_EQ(form.size(), QSize(c.width, c.height));
        EXPECT_EQ(Get<QPushButton>("TogglesuiButton")->isVisible(), c.toggleShown);
        for (int k = 1; k <= 8; ++k)
            EXPECT_EQ(Get<QGroupBox>(QString("GainValueGroupBox%1").arg(k))->isVisible(), k <= c.rows) << k;
        // Every row box and button lies inside the window.
        for (QWidget* w : form.findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == &form) {
                // Geometry is relative to the parent, so only the form's direct children are
                // compared with its rect.
                EXPECT_TRUE(form.rect().contains(w->geometry())) << w->objectName().toStdString();
            }
    }
}

TEST_F(GainFormTest, RowModesFromSelectionIndex) {
    // Selection indexes 0 to 3 give modes 0x00, 0x10, 0x60 and 0x70; index 4, past the end, and
    // -1, no selection, both give 0x00.
    const std::pair<int, uint8_t> cases[] = {{0, 0x00}, {1, 0x10}, {2, 0x60},
                                             {3, 0x70}, {4, 0x00}, {-1, 0x00}};
    for (auto [index, mode] : cases) {
        form.SetRowMode(2, index);
        EXPECT_EQ(form.RowMode(2), mode) << index;
    }
    form.ClearRowModes();
    EXPECT_EQ(form.RowMode(2), 0x00);
}

// Decimal, hex and decibel entry of one row, each shown in all three views.
TEST_F(GainFormTest, EntriesFillEveryViewOfTheRow) {
    struct Case {
        const char* what;
        // The row's mode is set from this index and entered into the row's bytes before the case's
        // own entry.
        int selection; // source item of an output-mixer row; -1 for none
        const char* edit;
        const char* text;
        // With nullptr, setting the text alone must update the other views.
        const char* button; // nullptr: the text change alone
        const char* floatText;
        const char* bytes;
        const char* db;
    };
    // The expectations show the word layout: the top nibble holds the row mode and 0x00800000 is
    // 1.0. So 0.5 is 00 40 00 00, and under mode 0x70 it is 70 40 00 00 at 20·log10(0.5) ≈ -6.0206
    // dB. The largest value, 07 ff ff ff, is just under 16, which is 24.08 dB. That is why 40, and
    // 1e+50 from 10000 dB, saturate there, and 1e-50 underflows to zero.
    const Case cases[] = {
        {"1 with mode 0x10", 1, "FloatEdit1", "1", nullptr, "1", "10 80 00 00", "0.00000000"},
        {"-1 with mode 0x00", -1, "FloatEdit1", "-1", nullptr, "-1", "ff 80 00 00", "0.00000000"},
        {"-1 from DAP Ch1", 0, "FloatEdit1", "-1", nullptr, "-1", "0f 80 00 00", "0.00000000"},
        {"0.5 with mode 0x70", 3, "FloatEdit1", "0.5", "FloatEnterBitBtn1", "0.5", "70 40 00 00",
         "-6.02059991"},
        {"-6 dB", -1, "dBEdit1", "-6", "DBEnterBitBtn1", "0.501187233627272", "00 40 26 e7", "-6.00000049"},
        {"not a number in dB", -1, "dBEdit1", "loud", "DBEnterBitBtn1", "1", "00 80 00 00", "0.00000000"},
        {"zero", -1, "FloatEdit1", "0", nullptr, "0", "00 00 00 00", "Negative Infinity"},
        {"hex with upper case", -1, "Byte2Edit1", "E0", "HexEnterBitBtn1", "-0.25000000", "ff e0 00 00",
         "-12.04119983"},
        {"hex with mode 0x60", 2, "Byte1Edit1", "0F", "HexEnterBitBtn1", "-0.50000000", "6f c0 00 00",
         "-6.02059991"},
        {"beyond the range", -1, "FloatEdit1", "40", nullptr, "40", "07 ff ff ff", "24.08239959"},
        // Saturates as 400 dB does, never an infinity that reads as 0.
        {"far beyond in dB", -1, "dBEdit1", "10000", "DBEnterBitBtn1", "1e+50", "07 ff ff ff", "24.08239959"},
        {"far below in dB", -1, "dBEdit1", "-1e999", "DBEnterBitBtn1", "1e-50", "00 00 00 00",
         "Negative Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(0xAA, 2, {"sel op1-4 and Mix to S", "sel op1-4 and Mix to S"});
        // HexEnter puts the mode into the shown bytes, so the entry that follows starts from a row
        // that already carries it.
        if (c.selection >= 0) {
            form.SetRowMode(1, c.selection);
            form.HexEnter(1);
        }
        if (QString(c.edit).startsWith("Byte"))
            Edit("FloatEdit1")->setText("-0.5"); // a known start for the hex cases
        Edit(c.edit)->setText(c.text);
        if (c.button)
            Press(c.button);
        EXPECT_EQ(Text("FloatEdit1"), c.floatText);
        EXPECT_EQ(RowBytes(1), c.bytes);
        EXPECT_EQ(Text("dBEdit1"), c.db);
    }
    // Every case only edits the window; the device must not have been written by any of them.
    EXPECT_TRUE(rig.TakeWrites().empty()) << "entries write nothing";
}

TEST_F(GainFormTest, DecibelButtonDoesNothingAtNegativeInfinity) {
    Open(0x49, 1, {"r_ipmix_1_to_Ch8"});
    Edit("FloatEdit1")->setText("0");
    ASSERT_EQ(Text("dBEdit1"), "Negative Infinity");
    // "Negative Infinity" is not a number to convert, so the press leaves the row at zero instead
    // of producing some finite gain.
    Press("DBEnterBitBtn1");
    EXPECT_EQ(Text("FloatEdit1"), "0");
    EXPECT_EQ(RowBytes(1), "00 00 00 00");
    EXPECT_EQ(Text("dBEdit1"), "Negative Infinity");
}

TEST_F(GainFormTest, OpeningLoadsTheRegisterWithTheRowModes) {
    // Three words: 20 80 00 00, F0 40 00 00 and 71 00 00 00.
    rig.Store(0xB0, {0x20, 0x80, 0x00, 0x00, 0xF0, 0x40, 0x00, 0x00, 0x71, 0x00, 0x00, 0x00});
    form.SetGainLayout(3, false);
    form.ClearRowModes();
    form.SetRowMode(1, 3);
    form.SetRowMode(2, 0);
    form.SetRowMode(3, 1);
    // Loading replaces each top nibble with the row's mode. Row 1 under index 3 becomes 70 80 00
    // 00, row 2 under index 0 becomes 00 40 00 00, and row 3 under index 1 becomes 11 00 00 00.
    form.LoadGainRows(rig.table.GetData(0xB0), 3);
    // As loaded: the row mode in the top nibble, upper-case digits.
    EXPECT_EQ(RowBytes(1), "70 80 00 00");
    EXPECT_EQ(RowBytes(3), "11 00 00 00");
    form.ShowGainWindow(0xB0, 3,
                        {"sel op1-8 and Mix to Y", "sel op1-8 and Mix to Y", "sel op1-8 and Mix to Y"});
    EXPECT_EQ(Text("Address"), "b0");
    EXPECT_EQ(Text("Description3"), "sel op1-8 and Mix to Y");
    // After the hex entry of each row: lower-case digits, the modes kept.
    EXPECT_EQ(RowBytes(1), "70 80 00 00");
    EXPECT_EQ(Text("FloatEdit1"), "1.00000000");
    EXPECT_EQ(RowBytes(2), "00 40 00 00");
    EXPECT_EQ(RowBytes(3), "11 00 00 00");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(GainFormTest, ApplyWritesTheBusThenTheTableThenRefreshes) {
    Open(0x41, 8, {"a", "b", "c", "d", "e", "f", "g", "h"});
    rig.TakeWrites();
    Edit("FloatEdit3")->setText("0.5");
    Edit("FloatEdit8")->setText("-1");
    const std::vector<uint8_t> before = rig.table.GetData(0x41);
    Press("ApplyBitBtn");

    std::vector<uint8_t> expected = before;
    // Row 3 occupies bytes 8 to 11 and row 8 bytes 28 to 31, each four bytes. 0.5 is 00 40 00 00,
    // and -1 with no mode is ff 80 00 00.
    expected[8] = 0x00, expected[9] = 0x40, expected[10] = 0x00, expected[11] = 0x00;
    expected[28] = 0xff, expected[29] = 0x80, expected[30] = 0x00, expected[31] = 0x00;
    EXPECT_EQ(hooks.Take(),
              (std::vector<std::string>{WriteText(0x41, expected), "RefreshAll", "UpdateGainIndicators"}));
    ASSERT_EQ(bus.tableAtWrite.size(), 1u);
    EXPECT_EQ(bus.tableAtWrite[0], before) << "the bus is written before the table";
    EXPECT_EQ(rig.table.GetData(0x41), expected);
    EXPECT_TRUE(form.isVisible()) << "Apply keeps the window";
}

TEST_F(GainFormTest, OneRowAfterEightWritesOnlyItsSize) {
    Open(0x41, 8, {"a", "b", "c", "d", "e", "f", "g", "h"});
    Edit("FloatEdit2")->setText("0.25");
    Open(0x4F, 1, {"r_Ch8_bp_bq2"});
    EXPECT_FALSE(Get<QGroupBox>("GainValueGroupBox2")->isVisible());
    // Row 2 still holds the 0.25 typed while eight rows were shown. The later OK must not send it,
    // which bus.counts == {4} confirms.
    EXPECT_EQ(RowBytes(2), "00 20 00 00") << "hidden rows keep what they held";
    Edit("FloatEdit1")->setText("1");
    hooks.Take();
    Press("AOKBitBtn");
    EXPECT_EQ(hooks.Take(), (std::vector<std::string>{WriteText(0x4F, {0x00, 0x80, 0x00, 0x00}), "RefreshAll",
                                                      "UpdateGainIndicators"}));
    EXPECT_EQ(bus.counts, std::vector<int>{4});
    EXPECT_FALSE(form.isVisible()) << "OK hides the window";
}

TEST_F(GainFormTest, AnotherAddressIsWrittenOnlyWhenTheUserSaysYes) {
    Open(0x49, 1, {"r_ipmix_1_to_Ch8"});
    Edit("FloatEdit1")->setText("0.5");
    Edit("Address")->setText("4A");
    hooks.Take();
    hooks.yesNoAnswer = false;
    Press("ApplyBitBtn");
    const std::vector<std::string> asked = hooks.Take();
    // A "no" answer stops before the bus: the question is the only note.
    ASSERT_EQ(asked.size(), 1u) << "only the question, nothing written";
    EXPECT_NE(asked[0].find("question: Write these words to register 0x4a"), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("instead of 0x49"), std::string::npos) << asked[0];

    hooks.yesNoAnswer = true;
    Press("ApplyBitBtn");
    const std::vector<std::string> written = hooks.Take();
    // Question, write, "RefreshAll", "UpdateGainIndicators", so the write is the second note.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[1], WriteText(0x4A, {0x00, 0x40, 0x00, 0x00}));
    EXPECT_EQ(rig.table.GetData(0x4A), (std::vector<uint8_t>{0x00, 0x40, 0x00, 0x00}));
    // The window now belongs to the register it wrote: no question again.
    Press("ApplyBitBtn");
    EXPECT_EQ(hooks.Take().front(), WriteText(0x4A, {0x00, 0x40, 0x00, 0x00}));
}

TEST_F(GainFormTest, AnAddressThatIsNoRegisterIsRefusedAndWritesNothing) {
    // Giving 0xff a size of zero makes "ff" well-formed hex that still names no register.
    rig.table.SetSize(0xFF, 0);
    const std::vector<uint8_t> clock = rig.table.GetData(0x00);
    // Not hex, empty, three digits, a bad digit, a register of size zero, and a prefix with a
    // space: every one must be refused, not parsed as 0.
    for (const char* typed : {"zz", "", "123", "4g", "ff", " 0x"}) {
        SCOPED_TRACE(typed);
        Open(0x49, 1, {"r_ipmix_1_to_Ch8"});
        Edit("FloatEdit1")->setText("0.5");
        Edit("Address")->setText(typed);
        hooks.Take();
        bus.counts.clear();
        Press("AOKBitBtn");
        const std::vector<std::string> shown = hooks.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("message: \"" + std::string(typed) + "\" is not a register", 0), 0u) << shown[0];
        EXPECT_TRUE(bus.counts.empty()) << "nothing reaches the bus";
        EXPECT_TRUE(form.isVisible()) << "the window stays for a correction";
    }
    // A failed parse that fell back to 0x00 would overwrite this register, so it is compared in
    // full.
    EXPECT_EQ(rig.table.GetData(0x00), clock) << "the clock register untouched";
}

// Left open, the window follows the table for every row the user has not
// changed, and keeps (and marks) the one they have.
TEST_F(GainFormTest, RefreshReloadsUntouchedRowsAndKeepsChangedOnes) {
    Open(0x41, 8, {"a", "b", "c", "d", "e", "f", "g", "h"});
    Edit("FloatEdit2")->setText("0.25");
    std::vector<uint8_t> stored(32, 0);
    // Byte 5 is the second byte of row 2, so row 2 in the table reads 00 80 00 00, which is 1.0.
    stored[0] = 0x00, stored[1] = 0x40; // row 1: 0.5
    stored[5] = 0x80;                   // row 2: 1.0
    rig.table.SetData(0x41, stored);
    form.RefreshFromTable();
    EXPECT_EQ(RowBytes(1), "00 40 00 00");
    EXPECT_EQ(Text("FloatEdit1"), "0.50000000");
    EXPECT_EQ(RowBytes(2), "00 20 00 00") << "the user's row is kept";
    EXPECT_TRUE(Get<QLineEdit>("FloatEdit2")->property("unsent").toBool());
    EXPECT_FALSE(Get<QLineEdit>("FloatEdit1")->property("unsent").toBool());

    hooks.Take();
    Press("ApplyBitBtn");
    std::vector<uint8_t> expected = stored;
    // Only row 2 differs from the table, carrying the user's 0.25 (00 20 00 00); the write then
    // clears its edited mark.
    expected[5] = 0x20;
    EXPECT_EQ(hooks.Take().front(), WriteText(0x41, expected)) << "the table's rows and the user's row";
    EXPECT_FALSE(form.RowEdited(2));
}

// Random words left untouched go out as the table holds them, however many
// refreshes come between.
TEST_F(GainFormTest, RefreshAndApplyNeverChangeAWord) {
    // A fixed seed makes every run draw the same words, so a failing round and cycle can be
    // repeated.
    std::mt19937 random(4600);
    Open(0x41, 8, {"a", "b", "c", "d", "e", "f", "g", "h"});
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> words;
        for (int w = 0; w < 8; ++w) {
            uint32_t value = random() & 0x0FFFFFFF;
            // Bit 27 is the sign of the 28-bit value; copying it into the top nibble gives the
            // form a sign-extended word. For example, 0x0F800000 becomes 0xFF800000.
            if (value & 0x08000000)
                value |= 0xF0000000;
            // Each word is stored high byte first.
            for (int i = 3; i >= 0; --i)
                words.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        rig.table.SetData(0x41, words);
        // Ten refresh-and-apply cycles on the same words show that converting to text and back
        // never drifts by even one bit.
        for (int cycle = 0; cycle < 10; ++cycle) {
            form.RefreshFromTable();
            hooks.Take();
            Press("ApplyBitBtn");
            ASSERT_EQ(hooks.Take().front(), WriteText(0x41, words)) << "round " << round << ", cycle " << cycle;
        }
    }
}

TEST_F(GainFormTest, CancelAndEscapeHideWithoutWriting) {
    Open(0x49, 1, {"r_ipmix_1_to_Ch8"});
    Edit("FloatEdit1")->setText("0.75");
    hooks.Take();
    Press("CancelBitBtn");
    EXPECT_FALSE(form.isVisible());
    Open(0x49, 1, {"r_ipmix_1_to_Ch8"});
    // Cancel wrote nothing, so the table still holds zero, and reopening shows it instead of the
    // 0.75 that was typed.
    EXPECT_EQ(Text("FloatEdit1"), "0.00000000") << "reopening reloads from the table";
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Neither Cancel nor Escape left any note, so nothing was written or refreshed.
    EXPECT_EQ(hooks.Take(), std::vector<std::string>{});
}

TEST_F(GainFormTest, ToggleAlternatesTheFirstTwoWords) {
    form.SetGainLayout(2, true);
    form.ClearRowModes();
    form.ShowGainWindow(0xAA, 2, {"sel op1-4 and Mix to S", "sel op1-4 and Mix to S"});
    EXPECT_TRUE(Get<QPushButton>("TogglesuiButton")->isVisible());
    hooks.Take();
    const std::pair<const char*, const char*> presses[] = {
        {"00 00 00 00", "00 80 00 00"}, {"00 80 00 00", "00 00 00 00"}, {"00 00 00 00", "00 80 00 00"}};
    for (auto [first, second] : presses) {
        Press("TogglesuiButton");
        EXPECT_EQ(RowBytes(1), first);
        EXPECT_EQ(RowBytes(2), second);
    }
    EXPECT_EQ(hooks.Take(), std::vector<std::string>{}) << "nothing is written before Apply";
}

TEST_F(GainFormTest, FocusRowSelectsTheWholeFloatText) {
    Open(0x43, 8, {"a", "b", "c", "d", "e", "f", "g", "h"});
    form.activateWindow();
    form.FocusRow(5);
    // Pending events are delivered first, and focus is accepted from any of the three ways Qt
    // reports it.
    QApplication::processEvents();
    EXPECT_TRUE(Edit("FloatEdit5")->hasFocus() || QApplication::focusWidget() == Edit("FloatEdit5") ||
                form.focusWidget() == Edit("FloatEdit5"));
    EXPECT_EQ(Edit("FloatEdit5")->selectedText().toStdString(), Text("FloatEdit5"));
}

} // namespace
