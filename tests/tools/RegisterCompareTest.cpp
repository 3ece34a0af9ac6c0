/*
 * Compares register images from three sources: configuration files written to a temporary
 * directory, the rig's register table, and a simulated device. Each source is turned into a
 * RegisterImage. CompareImages lines two images up into rows, and DifferenceLine or
 * DifferencesText renders the rows that differ. A file image collects problems instead of failing,
 * and a device read that stops leaves the remaining registers marked unread. Reading the device
 * must leave the table untouched. The last test sends a file through the compare form and checks,
 * on one timeline, the device writes against the main-window calls that follow them.
 */
#include "RegisterCompare.h"
#include "Configcompare.h"
#include "DeviceRig.h"
#include "FileDialogs.h"
#include "MainWindowHooks.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A configuration file of the records given ("X41 00 80 00 00 ..."), one a line.
std::string WriteFile(const QTemporaryDir& dir, const std::string& name,
                      const std::vector<std::string>& lines) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    // The stream is flushed and closed when it leaves scope at the return, so the file is complete
    // before FileImage reads it.
    std::ofstream out(path);
    for (const std::string& line : lines)
        out << line << '\n';
    return path;
}

// The expected lines below show Unity decoding as 0 dB, Zero as -inf dB and Half as -6.02 dB.
const std::string Unity = "00 80 00 00";
const std::string Zero = "00 00 00 00";
const std::string Half = "00 40 00 00";

// Joins the copies with single spaces and no trailing space, e.g. Repeat(Zero, 2) gives "00 00 00
// 00 00 00 00 00"; times of 0 gives an empty string.
std::string Repeat(const std::string& word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i ? " " : "") + word;
    return text;
}

// Records shared by both files; each file adds its own on top.
std::vector<std::string> Common() {
    return {"!r_soft_mute", "X0f 00", "X0e 05", "Xd9 00 00 00 48", "Xdb 12 00 00 12"};
}

// Each test gets a fresh temporary directory, removed with the fixture, and a fresh rig whose
// table every image is read against.
class RegisterCompareTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DeviceRig rig;
};

TEST_F(RegisterCompareTest, TwoFilesDifferingInThreeRegistersListExactlyThoseWithNamesAndValues) {
    // The four registers from Common plus X41, X51 and Xd1 make the 7 rows; only the three added
    // ones differ between a and b.
    std::vector<std::string> a = Common(), b = Common();
    a.push_back("X41 " + Unity + " " + Repeat(Zero, 7));
    b.push_back("X41 " + Half + " " + Repeat(Zero, 7));
    a.push_back("X51 " + Unity + " " + Repeat(Zero, 4));
    // B's biquad is 20 bytes: Half, then ff e0 00 00, then three zero words.
    b.push_back("X51 " + Half + " ff e0 00 00 " + Repeat(Zero, 3));
    a.push_back("Xd1 00 00 00 48");
    b.push_back("Xd1 00 00 00 50");
    const RegisterImage left = FileImage(rig.table, WriteFile(dir, "a.cfg", a), "A: a.cfg");
    const RegisterImage right = FileImage(rig.table, WriteFile(dir, "b.cfg", b), "B: b.cfg");
    EXPECT_TRUE(left.problems.empty());
    EXPECT_TRUE(right.problems.empty());

    // The table is passed so each row can carry the register's name, as the expected lines show.
    const RegisterComparison comparison = CompareImages(rig.table, left, right);
    EXPECT_EQ(comparison.rows.size(), 7u);
    EXPECT_EQ(comparison.differences, 3);
    std::vector<std::string> lines;
    for (const RegisterRow& row : comparison.rows)
        if (row.differs)
            lines.push_back(DifferenceLine(row, "A", "B"));
    EXPECT_EQ(lines, std::vector<std::string>({
                         "0x41 r_A_to_ipmix[1]  A: " + Unity + " " + Repeat(Zero, 7) +
                             " (0 dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB)  B: " +
                             Half + " " + Repeat(Zero, 7) +
                             " (-6.02 dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB)",
                         "0x51 r_ch1_bq[1]  A: " + Unity + " " + Repeat(Zero, 4) +
                             " (b0 1 b1 0 b2 0 a1 0 a2 0)  B: " + Half + " ff e0 00 00 " + Repeat(Zero, 3) +
                             " (b0 0.5 b1 -0.25 b2 0 a1 0 a2 0)",
                         "0xd1 r_ch1_vol  A: 00 00 00 48 (0 dB)  B: 00 00 00 50 (-2 dB)",
                     }));

    // The bytes that differ, and only those, are marked.
    const RegisterRow& biquad = comparison.rows[3];
    // Rows follow sub-address order (0x0e, 0x0f, 0x41, 0x51, 0xd1, 0xd9, 0xdb), so index 3 is the
    // biquad; the assert stops the test if that order breaks.
    ASSERT_EQ(biquad.subAddress, 0x51);
    std::vector<bool> marked(20, false);
    // Of the 20 bytes only byte 1 (80 against 40), byte 4 (00 against ff) and byte 5 (00 against
    // e0) differ.
    marked[1] = marked[4] = marked[5] = true;
    EXPECT_EQ(biquad.byteDiffers, marked);
}

TEST(CountedTest, OneIsSingularEveryOtherCountPlural) {
    const struct {
        long long count;
        const char* text;
    } cases[] = {{0, "0 registers"}, {1, "1 register"}, {2, "2 registers"}, {256, "256 registers"}};
    for (const auto& c : cases)
        EXPECT_EQ(Counted(c.count, "register"), c.text);
    EXPECT_EQ(Counted(1, "difference"), "1 difference");
}

TEST(DecodeRegisterTest, KnownFormatsOnly) {
    struct Case {
        int subAddress;
        std::vector<uint8_t> bytes;
        const char* value;
    };
    const Case cases[] = {
        {0xD9, {0x00, 0x00, 0x00, 0x00}, "18 dB"},
        {0xD1, {0x00, 0x00, 0x00, 0x49}, "-0.25 dB"},
        {0xD8, {0x00, 0x00, 0x02, 0x45}, "MUTE"}, // step 581
        {0xD7, {0xff, 0xff, 0xf0, 0x48}, "0 dB"}, // only the low 12 bits count
        {0x4D, {0x00, 0x80, 0x00, 0x00}, "0 dB"}, // bass management gain
        {0xAA,
         {0x10, 0x40, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00},
         "-6.02 dB, -inf dB"}, // source nibble ignored
        {0x95,
         {0x00, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xc0, 0, 0, 0x00, 0x20, 0, 0},
         "b0 1 b1 0 b2 0 a1 -0.5 a2 0.25"},
        {0x0E, {0x05}, ""}, // serial format: shown as bytes only
        {0x40, {0x00, 0x03, 0xb0, 0x44}, ""},
        {0xD1, {0x00, 0x48}, ""}, // a short register is not guessed at
    };
    // The sub-address is streamed in hex so that a failing case names its register.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeRegister(c.subAddress, c.bytes), c.value) << std::hex << c.subAddress;
}

TEST_F(RegisterCompareTest, AFileWithProblemsIsComparedAsFarAsItReads) {
    // The second record is cut short by the third.
    const std::string path = WriteFile(dir, "bad.cfg", {"X0e 05", "Xd1 00 00", "Xd2 00 00 00 50"});
    const RegisterImage file = FileImage(rig.table, path, "bad.cfg");
    // The short 0xd1 record is dropped, but reading goes on, so the records on either side of it
    // still load.
    EXPECT_EQ(file.registers.size(), 2u);
    EXPECT_TRUE(file.registers.contains(0x0E));
    EXPECT_TRUE(file.registers.contains(0xD2));
    EXPECT_EQ(file.problems,
              std::vector<std::string>({"record X (register 0xd1) has 2 of its 4 bytes; not loaded"}));

    // A file that cannot be opened yields no registers and exactly one problem naming the path.
    const RegisterImage missing = FileImage(rig.table, dir.filePath("none.cfg").toStdString(), "none.cfg");
    EXPECT_TRUE(missing.registers.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0], "Cannot read " + dir.filePath("none.cfg").toStdString());
    // Loading files sends nothing to the device.
    EXPECT_TRUE(rig.TakeWrites().empty());
}

TEST_F(RegisterCompareTest, RegistersOnlyOneSideHolds) {
    const RegisterImage small = FileImage(rig.table, WriteFile(dir, "small.cfg", {"X0e 05"}), "small");
    const RegisterImage big = FileImage(rig.table, WriteFile(dir, "big.cfg", {"X0e 05", "X0f 01"}), "big");
    // Between two files a register only one holds is a difference ...
    const RegisterComparison files = CompareImages(rig.table, small, big);
    ASSERT_EQ(files.rows.size(), 2u);
    EXPECT_EQ(files.differences, 1);
    // The side that lacks the register shows "(none)" in place of bytes.
    EXPECT_EQ(DifferenceLine(files.rows[1], "A", "B"), "0x0f r_soft_mute  A: (none)  B: 01");
    // ... but the table holds every register, which a file need not.
    rig.Store(0x0E, {0x05});
    // Registers that small lacks still appear as rows here (over 200), but they are not counted as
    // differences against the table.
    const RegisterComparison withTable = CompareImages(rig.table, small, TableImage(rig.table));
    EXPECT_EQ(withTable.differences, 0);
    EXPECT_GT(withTable.rows.size(), 200u);
}

TEST_F(RegisterCompareTest, DeviceReadBackFindsWhatChangedBehindTheToolsBack) {
    // The table's copy is kept so the read-back can be shown to leave it as it was.
    const std::vector<uint8_t> before = rig.table.GetData(0xD2);
    const std::vector<uint8_t> changed = {0x00, 0x00, 0x00, 0x50};
    // The device is changed directly, without going through the table.
    rig.device->SetRegister(0xD2, changed);

    const RegisterImage device = DeviceImage(rig.table);
    EXPECT_TRUE(device.problems.empty());
    // Every register the map defines is read, one transfer each, and the
    // table is left as it was.
    const std::vector<int> reads = rig.TakeReads();
    EXPECT_EQ(reads.size(), 256u);
    EXPECT_EQ(rig.table.GetData(0xD2), before);

    const RegisterComparison comparison = CompareImages(rig.table, TableImage(rig.table), device);
    EXPECT_EQ(comparison.differences, 1);
    std::vector<std::string> lines;
    for (const RegisterRow& row : comparison.rows)
        if (row.differs)
            lines.push_back(DifferenceLine(row, "Table", "Device"));
    EXPECT_EQ(lines, std::vector<std::string>(
                         {"0xd2 r_ch2_vol  Table: 00 00 00 48 (0 dB)  Device: 00 00 00 50 (-2 dB)"}));
    // The text opens with the two images' names and the count, then each differing line labelled
    // Left and Right rather than the names passed to DifferenceLine above.
    EXPECT_EQ(DifferencesText(comparison, TableImage(rig.table), device),
              "Left: Register table\nRight: Device\n1 register differs\n"
              "0xd2 r_ch2_vol  Left: 00 00 00 48 (0 dB)  Right: 00 00 00 50 (-2 dB)\n");
}

TEST_F(RegisterCompareTest, AFailingBusStopsTheReadBackAndSaysSo) {
    // Every transfer from 0x10 on fails.
    rig.device->NackSubAddress(0x10);
    const RegisterImage device = DeviceImage(rig.table);
    ASSERT_EQ(device.problems.size(), 1u);
    EXPECT_EQ(device.problems[0], "The device could not be read from register 0x10 on");
    // Only sub-addresses 0x00 to 0x0f, 16 registers, were read before the failure.
    EXPECT_EQ(device.registers.size(), 0x10u);
    // What could not be read is not known to differ: it is marked unread.
    const RegisterComparison comparison = CompareImages(rig.table, TableImage(rig.table), device);
    EXPECT_EQ(comparison.differences, 0);
    const auto unread = std::count_if(comparison.rows.begin(), comparison.rows.end(),
                                      [](const RegisterRow& row) { return row.unread; });
    // The 240 registers from 0x10 to 0xff are marked unread rather than counted as differences.
    EXPECT_EQ(unread, 256 - 0x10);
    // Rows follow the 256 sub-addresses in order, so index 0x10 is the first register that was not
    // read.
    const std::string line = DifferenceLine(comparison.rows[0x10], "Table", "Device");
    EXPECT_NE(line.find("Device: (not read)"), std::string::npos) << line;
}

} // namespace

namespace {

// The main window as the compare window sees it: its calls in one timeline
// with the device writes made before each.
class TimelineHooks : public IMainWindowHooks {
public:
    // Device writes are taken from the rig lazily, whenever a hook is called or Take runs.
    explicit TimelineHooks(DeviceRig& rig) : rig_(rig) {}
    void RefreshAll() override { Note("RefreshAll"); }
    void AdjustToSampleRateMode() override { Note("AdjustToSampleRateMode"); }
    void StopFsPoll() override { Note("StopFsPoll"); }
    void ResumeFsPoll() override { Note("ResumeFsPoll"); }
    void RestoreStartDirectory() override { Note("RestoreStartDirectory"); }
    void ShowMessage(const std::string& text) override { Note("message: " + text); }
    void OpenDocument(const std::string& fileName) override { Note("document: " + fileName); }
    void ShowPanel(QWidget*) override { Note("ShowPanel"); }
    void UpdateGainIndicators() override { Note("UpdateGainIndicators"); }

    std::vector<std::string> Take() {
        // Trailing writes made after the last hook call are collected first; the timeline is then
        // handed over and left empty.
        Flush();
        return std::exchange(timeline_, {});
    }

private:
    void Flush() {
        for (std::string& write : rig_.TakeWrites())
            timeline_.push_back(std::move(write));
    }
    void Note(const std::string& entry) {
        // Pending writes go in before the call's own entry, so each call appears after the writes
        // that preceded it.
        Flush();
        timeline_.push_back(entry);
    }
    DeviceRig& rig_;
    std::vector<std::string> timeline_;
};

class NoDialogs : public IFileDialogs {
public:
    // An empty name means no file was chosen, so any path in the form that asks for a file gets
    // nothing.
    QString GetOpenFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    QString GetSaveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
};

TEST(ConfigCompareSendTest, WritesTheFileInOrderThenTheGainPicturesThenTheRefresh) {
    QTemporaryDir dir;
    DeviceRig rig;
    TimelineHooks hooks(rig);
    NoDialogs dialogs;
    TConfigCompareForm form(rig.table, rig.bus, hooks, dialogs);
    // The combo is found by object name, and the assert stops the test before it could be
    // dereferenced as null.
    auto* combo = form.findChild<QComboBox*>("BsuiComboBox");
    ASSERT_NE(combo, nullptr);

    combo->setEditText(QString::fromStdString(WriteFile(dir, "two.cfg", {"Xd1 00 00 00 50", "X0e 03"})));
    form.BSendsuiButtonClick();
    // The records are written in file order, then the gain indicators are updated, then the window
    // is refreshed.
    EXPECT_EQ(hooks.Take(),
              std::vector<std::string>({"d1: 00 00 00 50", "0e: 03", "UpdateGainIndicators", "RefreshAll"}));

    // Nothing at all for a file that cannot be opened, nor for an empty slot.
    combo->setEditText(dir.filePath("gone.cfg"));
    form.BSendsuiButtonClick();
    combo->setEditText(QString());
    form.BSendsuiButtonClick();
    // Neither the missing file nor the empty slot writes anything or calls any hook.
    EXPECT_TRUE(hooks.Take().empty());
    // The form's own message label also stays empty for both cases.
    EXPECT_EQ(form.findChild<QLabel*>("MessageLabel")->text(), "");
}

} // namespace
