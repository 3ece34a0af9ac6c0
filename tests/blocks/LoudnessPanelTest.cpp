/*
 * Drives the loudness panel through its controls against a simulated device, and checks through
 * the hooks' timeline which register writes and window calls each action makes. Each of the four
 * parameters has a decimal edit and one or two rows of four byte edits. Typing or ENTER turns the
 * decimal into bytes, HEX turns the bytes into a decimal, and SEND writes only what the byte edits
 * show. A refresh copies the table into the controls, except that a poll on a shown panel keeps
 * unsent input and marks it. The file tests create files in the fixture's own start directory and
 * check the combo's listing and what LOAD writes.
 */
#include "LoudnessPanel.h"
#include "Accessibility.h"
#include "ByteEdit.h"
#include "DeviceRig.h"
#include "FilePanelRig.h"
#include "Look.h"
#include "Loudnessunit.h"
#include "RecordingHooks.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

using Timeline = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Throws instead of returning null, so a missing or renamed control fails the test with its name
// rather than crashing on a null pointer.
template <class T> T* FindIn(const QObject& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found)
        throw std::runtime_error("no control named " + name.toStdString());
    return found;
}

// A parameter's decimal edit, its byte edit rows and its register.
struct Parameter {
    // Also the prefix of the parameter's control names: "<name>Edit", "<name>HEXsuiButton" and
    // "<name>FloatsuiButton".
    const char* name; // "LG"
    // Byte edits are named Byte<column>Edit<row>, and a parameter's bytes start on this row at
    // four to a row.
    int firstRow;     // Byte1Edit<firstRow> ...
    // One row holds a 4-byte word and two rows hold an 8-byte word.
    int rows;
    // The register SEND writes and a refresh reads.
    int subAddress;
};
// The rows do not overlap: LG uses row 1, G row 2, LO rows 3–4 and O rows 5–6. Register order (LG,
// LO, G, O) differs from the panel order (LG, G, LO, O).
const Parameter LG{"LG", 1, 1, 0x91}, G{"G", 2, 1, 0x93}, LO{"LO", 3, 2, 0x92}, O{"O", 5, 2, 0x94};

// The loudness panel over the simulated device, in a start directory of its
// own, refreshed once as the window does at start-up.
class LoudnessPanelTest : public ::testing::Test, public FilePanelRig {
protected:
    // onRefresh lets a RefreshAll hook reach the panel as the window's would. The Take drops what
    // start-up recorded, so each test's timeline starts empty.
    LoudnessPanelTest() {
        hooks.onRefresh = [this] { panel.RefreshLoudness(); };
        panel.RefreshLoudness();
        hooks.Take();
    }

    QLineEdit* Decimal(const Parameter& p) { return FindIn<QLineEdit>(panel, QString(p.name) + "Edit"); }
    // Index 0–7 runs in row order. For example, O's index 5 gives column 5 % 4 + 1 = 2 and row 5 +
    // 5 / 4 = 6, which is "Byte2Edit6".
    ByteEdit* Byte(const Parameter& p, int index) {
        return FindIn<ByteEdit>(panel,
                                QString("Byte%1Edit%2").arg(index % 4 + 1).arg(p.firstRow + index / 4));
    }
    // The row's bytes as the edits show them.
    std::string Row(const Parameter& p) {
        // Gives a string such as "00 80 00 00", with one space between bytes and none at either
        // end.
        std::string text;
        for (int i = 0; i < 4 * p.rows; ++i)
            text += (i ? " " : "") + Byte(p, i)->text().toStdString();
        return text;
    }
    void SetRow(const Parameter& p, const std::vector<QString>& texts) {
        for (int i = 0; i < static_cast<int>(texts.size()); ++i)
            Byte(p, i)->setText(texts[static_cast<size_t>(i)]);
    }
    // Clears first, so the typed text is the edit's whole content. keyClicks sends one key event
    // per character, as a user's typing would.
    void Type(const Parameter& p, const QString& text) {
        Decimal(p)->clear();
        QTest::keyClicks(Decimal(p), text);
    }
    QPushButton* Button(const QString& name) { return FindIn<QPushButton>(panel, name); }
    QComboBox* Files() { return FindIn<QComboBox>(panel, "LoudnessFileLoadComboBox"); }

    // Declared before panel, so it is constructed before the panel that is handed a reference to
    // it.
    TLoudness loudness{rig.table};
    // folder.path() is the start directory in which the file list looks.
    TLoudnessPanel panel{rig.table, loudness, strip, hooks, folder.path()};
};

// A "&&" in a caption shows one ampersand, while the accessible name holds a single "&".
TEST_F(LoudnessPanelTest, CaptionsShowOneAmpersandAndEveryControlHasItsOwnName) {
    EXPECT_EQ(Button("LoudnessApplysuiButton")->text(), "SEND LG,  G,  LO && O to Device");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Button("LoudnessApplysuiButton"))->text(QAccessible::Name),
        "SEND LG,  G,  LO & O to Device");
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(Button("LoudnessFileLoadsuiButton"))->text(QAccessible::Name),
        "LOAD File & Apply to Device");
    EXPECT_EQ(Button("LoudnessFileLoadsuiButton")->toolTip(),
              "Send the Contents of this file to the device.");
    EXPECT_EQ(FindIn<QLabel>(panel, "LoudnessWarningLabel")->text(),
              "Loudness Data applies to all DAP Channels.");
    // An empty join means that no control shares its accessible name with another.
    EXPECT_EQ(ControlsNotToldApart(&panel).join("; ").toStdString(), "");
}

// The words are fixed point, with 1 as 0x800000. For example, 0.1 × 2^23 = 838860.8 truncates to
// 0x0CCCCC, and -0.1 gives -838860, which is ff f3 33 34. 100 × 2^23 exceeds the 28-bit maximum
// 0x7FFFFFF, so the row saturates at 07 ff ff ff. "-" and "abc" are no numbers and give zero.
TEST_F(LoudnessPanelTest, TypingADecimalFillsItsRowAtOnceAndSendsNothing) {
    struct Case {
        Parameter parameter;
        const char* typed;
        const char* row;
    };
    const Case cases[] = {
        {G, "1", "00 80 00 00"},
        {G, "-", "00 00 00 00"},
        {LG, "abc", "00 00 00 00"},
        {LG, "0.1", "00 0c cc cc"},
        {LG, "-0.1", "ff f3 33 34"},
        {LG, "100", "07 ff ff ff"},
        {LO, "1", "00 00 00 00 00 80 00 00"},
        {O, "-1", "ff ff ff ff ff 80 00 00"},
        {O, "-", "00 00 00 00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter.name << " " << c.typed);
        // Every byte edit gets junk first, so the expected row proves that the typed text
        // overwrote all of them. A 4-byte parameter uses only the first four texts.
        SetRow(c.parameter, {"12", "34", "56", "78", "9a", "bc", "de", "f0"});
        Type(c.parameter, c.typed);
        EXPECT_EQ(Row(c.parameter), c.row);
        // Converting the decimal only changes edits: no register is written and no hook is called.
        EXPECT_EQ(hooks.Take(), Timeline{});
    }
}

// The bytes are spoiled after the text is set, so the row can only come from ENTER reading the
// text: 2 × 2^23 = 0x1000000, which is 01 00 00 00 in the low word.
TEST_F(LoudnessPanelTest, EnterFillsTheRowFromTheDecimalText) {
    Decimal(LO)->setText("2");
    SetRow(LO, {"ff", "ff", "ff", "ff", "ff", "ff", "ff", "ff"});
    Button("LOFloatsuiButton")->click();
    EXPECT_EQ(Row(LO), "00 00 00 00 01 00 00 00");
    EXPECT_EQ(hooks.Take(), Timeline{});
}

// HEX reads the row as a word sign-extended from 28 or 48 bits, shows it over 2^23, and rewrites
// the bytes in that form. F0 80 00 00 keeps 0x0800000, which is 1. 7F 80 00 00 keeps 0xF800000,
// whose bit 27 is set, so it extends to ff 80 00 00, which is -1. The digit "5" reads as 0x50 and
// "x" as 00, giving 0x50000C.
TEST_F(LoudnessPanelTest, ConvertHexToFloatShowsTheValueAndNormalisesTheBytes) {
    struct Case {
        Parameter parameter;
        std::vector<QString> bytes;
        const char* text;
        const char* row;
    };
    const Case cases[] = {
        {LG, {"F0", "80", "00", "00"}, "1.00000000", "00 80 00 00"},
        {LG, {"7F", "80", "00", "00"}, "-1.00000000", "ff 80 00 00"},
        // The same text once more: the bytes still follow it.
        {LG, {"F0", "80", "00", "00"}, "1.00000000", "00 80 00 00"},
        // The text reads back as the same word: no count is lost.
        {G, {"00", "5", "x", "0c"}, "0.62500144", "00 50 00 0c"},
        {LO, {"FF", "FF", "00", "00", "00", "80", "00", "00"}, "1.00000000", "00 00 00 00 00 80 00 00"},
        // All 48 significant bits are kept.
        {O, {"00", "00", "12", "34", "56", "78", "9A", "BC"}, "2386092.94222212", "00 00 12 34 56 78 9a bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter.name << " " << c.text);
        SetRow(c.parameter, c.bytes);
        // Each parameter's HEX button is named "<name>HEXsuiButton".
        Button(QString(c.parameter.name) + "HEXsuiButton")->click();
        EXPECT_EQ(Decimal(c.parameter)->text(), c.text);
        EXPECT_EQ(Row(c.parameter), c.row);
        EXPECT_EQ(hooks.Take(), Timeline{});
    }
}

// The expected timeline runs in register order 0x91 to 0x94 (LG, LO, G, O), not in the panel's
// order.
TEST_F(LoudnessPanelTest, SendWritesTheFourRowsInRegisterOrderFromTheByteEditsOnly) {
    for (const Parameter& p : {LG, G, LO, O})
        SetRow(p, {"00", "00", "00", "00", "00", "00", "00", "00"});
    Button("LoudnessApplysuiButton")->click();
    EXPECT_EQ(hooks.Take(), (Timeline{"91: 00 00 00 00", "92: 00 00 00 00 00 00 00 00", "93: 00 00 00 00",
                                      "94: 00 00 00 00 00 00 00 00"}));

    // A decimal not turned into bytes is not what goes out; "5" is 0x50.
    Type(G, "1");
    // G's row becomes 50 80 00 00, while its decimal still shows "1".
    Byte(G, 0)->setText("5");
    // With signals blocked the text "3" is not converted, so LG's row keeps 00 00 00 00, and that
    // row is what SEND must write.
    Decimal(LG)->blockSignals(true);
    Decimal(LG)->setText("3");
    Decimal(LG)->blockSignals(false);
    SetRow(O, {"00", "00", "12", "34", "56", "78", "9A", "BC"});
    // These bytes already have their normal form, so HEX leaves O's row as set.
    Button("OHEXsuiButton")->click();
    Button("LoudnessApplysuiButton")->click();
    EXPECT_EQ(hooks.Take(), (Timeline{"91: 00 00 00 00", "92: 00 00 00 00 00 00 00 00", "93: 50 80 00 00",
                                      "94: 00 00 12 34 56 78 9a bc"}));
    // SEND updates the table as well as the device.
    EXPECT_EQ(rig.table.GetData(0x93), (Bytes{0x50, 0x80, 0x00, 0x00}));
}

// The cases show that only a poll while the panel is shown keeps the typed texts. A hidden poll,
// or a refresh caused by an action, overwrites them from the table.
TEST_F(LoudnessPanelTest, RefreshShowsTheTableButThePollKeepsWhatTheUserTypesAndMarksIt) {
    rig.Store(0x91, {0x00, 0x40, 0x00, 0x00});
    rig.Store(0x94, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00});
    struct Case {
        RefreshCause cause;
        bool shown;
        bool refreshed;
    };
    const Case cases[] = {{RefreshCause::Poll, true, false},
                          {RefreshCause::Poll, false, true},
                          {RefreshCause::Action, true, true},
                          {RefreshCause::Action, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cause == RefreshCause::Poll ? "poll" : "action")
                                        << (c.shown ? " shown" : " hidden"));
        // "7" fills LG with 7 × 2^23 = 0x3800000, which is 03 80 00 00, and fills O's low word the
        // same way. Both differ from the stored words, so both count as unsent.
        Type(LG, "7");
        Type(O, "7");
        Type(G, "0"); // as the table holds it: never marked
        // Each cause runs once with the panel shown and once hidden.
        panel.setVisible(c.shown);
        panel.RefreshLoudness(c.cause);
        EXPECT_EQ(Decimal(LG)->text(), c.refreshed ? "0.50000000" : "7");
        EXPECT_EQ(Row(LG), c.refreshed ? "00 40 00 00" : "03 80 00 00");
        EXPECT_EQ(Decimal(O)->text(), c.refreshed ? "-1.00000000" : "7");
        EXPECT_EQ(Row(O), c.refreshed ? "ff ff ff ff ff 80 00 00" : "00 00 00 00 03 80 00 00");
        // What the device does not hold is marked, for the eye and the
        // screen reader alike.
        EXPECT_EQ(IsMarkedUnsent(Decimal(LG)), !c.refreshed);
        // Byte 7 is O's last byte edit, so the marking covers byte edits as well as the decimal.
        EXPECT_EQ(IsMarkedUnsent(Byte(O, 7)), !c.refreshed);
        // The description quotes the word the device holds, here the stored 00 40 00 00.
        EXPECT_EQ(Decimal(LG)->accessibleDescription().toStdString(),
                  c.refreshed ? "" : "Not sent: the device holds 00 40 00 00");
        EXPECT_FALSE(IsMarkedUnsent(Decimal(G)));
        EXPECT_EQ(hooks.Take(), Timeline{});
    }
}

// Random words in the four registers: however many refreshes come between,
// SEND writes exactly what the table holds, and so does ENTER on the text
// a refresh showed.
TEST_F(LoudnessPanelTest, RefreshAndSendNeverChangeAWord) {
    // A fixed seed makes every run check the same 1000 rounds.
    std::mt19937_64 random(4600);
    auto word = [&random](size_t bytes) {
        uint64_t value = random();
        // A sign-extended word of 28 or 48 significant bits, as the format holds it.
        const int bits = bytes == 4 ? 28 : 48;
        // With 28 bits, the mask keeps 0x0FFFFFFF; when bit 27 is set, the OR sets every bit from
        // 28 upward.
        value &= (uint64_t{1} << bits) - 1;
        if (value >> (bits - 1))
            value |= ~uint64_t{0} << bits;
        Bytes out(bytes);
        // Big-endian order: out[0] is the most significant of the low 4 or 8 bytes.
        for (size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
        return out;
    };
    for (int round = 0; round < 1000; ++round) {
        std::vector<std::string> expected;
        for (const Parameter& p : {LG, LO, G, O}) {
            const Bytes bytes = word(p.rows == 1 ? 4 : 8);
            rig.Store(p.subAddress, bytes);
            // WriteText formats the same "91: ..." string that the timeline records for a write.
            expected.push_back(WriteText(static_cast<uint8_t>(p.subAddress), bytes));
        }
        // Each string starts with its sub-address in hex, so sorting gives the register order in
        // which SEND writes.
        std::sort(expected.begin(), expected.end());
        for (int cycle = 0; cycle < 10; ++cycle) {
            // Refreshing without a change between must leave each row equal to the table's word.
            panel.RefreshLoudness();
            if (cycle == 9) // the user presses ENTER on every unchanged text
                for (const Parameter& p : {LG, G, LO, O})
                    Button(QString(p.name) + "FloatsuiButton")->click();
            // On cycle 9 the ENTER clicks turn the refreshed texts back into bytes, so a matching
            // SEND proves that each shown text reads back as the same word.
            Button("LoudnessApplysuiButton")->click();
            const Timeline writes = hooks.Take();
            // ASSERT stops at the first mismatch instead of reporting all 10000 cycles.
            ASSERT_EQ(writes, expected) << "round " << round << ", cycle " << cycle;
        }
    }
}

// Cancel calls RefreshAll, which runs the panel refresh through onRefresh, so the typed "2" gives
// way to the stored 1.
TEST_F(LoudnessPanelTest, CancelRefreshesAndExamplesOpenTheDocument) {
    Type(G, "2");
    rig.Store(0x93, {0x00, 0x80, 0x00, 0x00});
    Button("LoudnessCancelsuiButton")->click();
    EXPECT_EQ(Decimal(G)->text(), "1.00000000");
    Button("LoudnessExamplesuiButton")->click();
    // Cancel writes nothing, and Examples only opens the document.
    EXPECT_EQ(hooks.Take(), (Timeline{"RefreshAll", "document: QMX4600Loudness.PDF"}));
}

// Lines starting with "X" hold a sub-address and its bytes and are written as they stand. The "!"
// lines produce no write.
TEST_F(LoudnessPanelTest, LoadSendsTheFileFoundWithoutRegardToCaseThenAdaptsAndRefreshes) {
    Put("Soft Room.ld46xx",
        "!r_loudness_bq\nX95 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01\n"
        "!r_loudness_g\nX93 00 40 00 00\n");
    // The combo lists the names in upper case, although the file on disk is named in mixed case.
    panel.FillLoudnessFileCombo();
    ASSERT_EQ(Files()->currentText(), "SOFT ROOM.LD46XX");
    Button("LoudnessFileLoadsuiButton")->click();
    // The window calls follow the file's writes, and RefreshAll runs onRefresh, so G shows the
    // loaded 0x400000, which is 0.5.
    EXPECT_EQ(hooks.Take(),
              (Timeline{"95: 00 40 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01", "93: 00 40 00 00",
                        "UpdateGainIndicators", "AdjustToSampleRateMode", "RefreshAll"}));
    EXPECT_EQ(Decimal(G)->text(), "0.50000000");

    // A name that matches no file changes nothing.
    Files()->setEditText("GONE.LD46XX");
    Button("LoudnessFileLoadsuiButton")->click();
    // Even when no file is found, the same three window calls follow.
    EXPECT_EQ(hooks.Take(), (Timeline{"UpdateGainIndicators", "AdjustToSampleRateMode", "RefreshAll"}));
}

// Files match the .LD46xx extension in any case, are listed in upper case and sorted, and c.cfg is
// left out.
TEST_F(LoudnessPanelTest, FileListSaysWhenThereIsNoneAndKeepsTheItemsItHad) {
    panel.FillLoudnessFileCombo();
    // With no matching file, a message is shown and the combo gets no items.
    EXPECT_EQ(hooks.Take(), Timeline{"message: No Loudness (*.LD46xx) Files Exist"});
    Put("b.LD46xx", "");
    Put("A.ld46XX", "");
    Put("c.cfg", "");
    panel.FillLoudnessFileCombo();
    ASSERT_EQ(Files()->count(), 2);
    EXPECT_EQ(Files()->itemText(0), "A.LD46XX");
    EXPECT_EQ(Files()->itemText(1), "B.LD46XX");
    QFile::remove(QDir(folder.path()).filePath("b.LD46xx"));
    QFile::remove(QDir(folder.path()).filePath("A.ld46XX"));
    panel.FillLoudnessFileCombo();
    EXPECT_EQ(hooks.Take(), Timeline{"message: No Loudness (*.LD46xx) Files Exist"});
    // Once the folder is empty again, the message returns, but the combo keeps its earlier items
    // and current text.
    EXPECT_EQ(Files()->count(), 2);
    EXPECT_EQ(Files()->currentText(), "A.LD46XX");
}

} // namespace
