// The configuration compare window, its register compare and the device
// check, driven in the whole program against the simulated device.

#include "AppFixture.h"

#include "Accessibility.h"
#include "Configcompare.h"
#include "Look.h"
#include "Mainunit.h"
#include "RadioGroup.h"
#include "RegisterCompareWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>

#include <stdexcept>

namespace {

// These are four-byte words as HexBytes prints them. In the compare and verify texts, Unity reads
// as 0 dB and Zero as -inf dB.
const QString Unity = "00 80 00 00";
const QString Zero = "00 00 00 00";

// For example, Zeros(7) gives seven Zero words joined by single spaces; these pad the eight-word
// register 0x41 after its first word.
QString Zeros(int words) {
    QStringList list;
    for (int i = 0; i < words; ++i)
        list << Zero;
    return list.join(' ');
}

// Starts the program before each test and reaches the compare window and its register compare
// window, both kept by the program. In() throws instead of returning null, so a renamed control
// fails with its name.
class ConfigCompareTest : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    TConfigCompareForm& Form() { return program_->ConfigCompare(); }
    TRegisterCompareForm& Compare() { return Form().RegisterCompare(); }

    template <class T> T* In(QWidget& window, const QString& name) {
        T* found = window.findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no control named " + name.toStdString());
        return found;
    }
    void Press(QWidget& window, const QString& name) { In<QPushButton>(window, name)->click(); }
    QComboBox* Combo(const QString& name) { return In<QComboBox>(Form(), name); }

    // Each line is written followed by a newline. The same start-folder path is returned, so it
    // can be passed straight to BrowseInto.
    QString WriteFile(const QString& name, const QStringList& lines) {
        QFile file(StartFile(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("cannot write " + name.toStdString());
        QTextStream out(&file);
        for (const QString& line : lines)
            out << line << '\n';
        return StartFile(name);
    }

    // Puts a file into a slot through its browse button.
    void BrowseInto(const QString& slot, const QString& file) {
        // The queued answer is what the browse button's file dialog returns here; an empty QString
        // acts as a cancel.
        dialogs_.answers = {file};
        Press(Form(), slot + "BrowsesuiButton");
    }

    // Each side is a TRegisterCompareForm constant such as SlotA, SlotC, Table or Device, and the
    // compare runs on the button press.
    void CompareSides(int left, int right) {
        In<QComboBox>(Compare(), "LeftSourceComboBox")->setCurrentIndex(left);
        In<QComboBox>(Compare(), "RightSourceComboBox")->setCurrentIndex(right);
        Press(Compare(), "CompareButton");
    }

    QTableWidget* Table() { return In<QTableWidget>(Compare(), "RegisterTable"); }
    // An empty cell has no item and is returned as an empty string, so comparing with "" works.
    QString Cell(int row, int column) {
        QTableWidgetItem* item = Table()->item(row, column);
        return item ? item->text() : QString();
    }
};

// The Tools entry shows one form that outlives a close: a file browsed into slot B before CLOSE is
// still selected after the entry reopens the form.
TEST_F(ConfigCompareTest, ToolsEntryShowsTheOneWindowKeptForTheProgramsLife) {
    auto* entry = Main().findChild<QAction*>("ConfigCompare");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Configuration Compare");
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_FALSE(Form().isVisible());
    Trigger("ConfigCompare");
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Form().windowTitle(), "Compare Audio Configurations");

    const char* const captions[][2] = {{"AFileGroupBox", "A configuration"},
                                       {"BFileGroupBox", "B configuration"},
                                       {"CFileGroupBox", "C configuration"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(In<QGroupBox>(Form(), name)->title(), caption);
    const char* const buttons[][2] = {
        {"AClearsuiButton", "A clear"},   {"BClearsuiButton", "B clear"},   {"CClearsuiButton", "C clear"},
        {"ABrowsesuiButton", "A browse"}, {"BBrowsesuiButton", "B browse"}, {"CBrowsesuiButton", "C browse"},
        {"ASendsuiButton", "A send"},     {"BSendsuiButton", "B send"},     {"CSendsuiButton", "C send"},
        {"EditsuiButton", "File Diff"},   {"CloseButton", "CLOSE"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(In<QPushButton>(Form(), name)->text(), caption);
    // The slot combo boxes start empty and editable, so a path can be typed as well as browsed.
    for (const char* combo : {"AsuiComboBox", "BsuiComboBox", "CsuiComboBox"}) {
        EXPECT_TRUE(Combo(combo)->isEditable());
        EXPECT_EQ(Combo(combo)->count(), 0);
    }
    EXPECT_TRUE(In<QLabel>(Form(), "NoteLabel")->text().contains("built-in register compare"));
    EXPECT_TRUE(ControlsNotToldApart(&Form()).isEmpty())
        << ControlsNotToldApart(&Form()).join("; ").toStdString();

    BrowseInto("B", StartFile("kept.cfg"));
    Press(Form(), "CloseButton");
    EXPECT_FALSE(Form().isVisible());
    Trigger("ConfigCompare");
    EXPECT_TRUE(Form().isVisible());
    EXPECT_EQ(Combo("BsuiComboBox")->currentText(), StartFile("kept.cfg"));
}

// Each browse appends its answer to that slot's list and moves the selection one past the current
// index, rather than to the new entry.
TEST_F(ConfigCompareTest, BrowsingAppendsToTheHistoryAndMovesTheSelectionOneOn) {
    QComboBox* a = Combo("AsuiComboBox");
    // Cancelled: an empty entry, selected.
    dialogs_.answers = {QString()};
    Press(Form(), "ABrowsesuiButton");
    ASSERT_EQ(dialogs_.requests.size(), 1u);
    // The dialog is asked for *.cfg files with CFG as the default suffix.
    EXPECT_EQ(dialogs_.requests[0].defaultSuffix, "CFG");
    EXPECT_EQ(dialogs_.requests[0].fileName, "*.cfg");
    EXPECT_EQ(a->count(), 1);
    EXPECT_EQ(a->itemText(0), "");
    EXPECT_EQ(a->currentIndex(), 0);

    BrowseInto("A", "/x/one.cfg");
    BrowseInto("A", "/x/two.cfg");
    // Traced: the empty entry sits at 0 and is selected, one.cfg is added at 1 and selected, and
    // two.cfg is added at 2 and selected. The newest is current only because it was also the next
    // one.
    EXPECT_EQ(a->count(), 3);
    EXPECT_EQ(a->currentText(), "/x/two.cfg");

    // The first of three selected: a fourth selects the second, not itself.
    a->setCurrentIndex(0);
    BrowseInto("A", "/x/three.cfg");
    EXPECT_EQ(a->count(), 4);
    EXPECT_EQ(a->itemText(3), "/x/three.cfg");
    // Worked: the current index is 0 and three.cfg is appended at 3, so the selection becomes 0 +
    // 1 = 1, which is one.cfg.
    EXPECT_EQ(a->currentIndex(), 1);
    EXPECT_EQ(a->currentText(), "/x/one.cfg");

    // Clear empties slot A's list only; the next browse then selects that list's first entry.
    Press(Form(), "AClearsuiButton");
    EXPECT_EQ(a->count(), 0);
    EXPECT_EQ(a->currentText(), "");
    BrowseInto("A", "/x/four.cfg");
    EXPECT_EQ(a->currentText(), "/x/four.cfg");
    EXPECT_EQ(Combo("BsuiComboBox")->count(), 0) << "each slot keeps its own list";
}

// Send writes each X record in file order and skips the "!" name line. The refresh that follows
// must not write 0x40 from the bank panel.
TEST_F(ConfigCompareTest, SendWritesEveryRegisterOfTheFileInOrderAndLeavesTheBankPanelAsItWas) {
    const QString file = WriteFile("send.cfg", {"!r_serial_format", "X0e 03", "Xd1 00 00 00 50",
                                                "X41 " + Unity + " " + Zeros(7), "X40 00 03 b0 44"});
    BrowseInto("C", file);
    TakeCalls();
    Press(Form(), "CSendsuiButton");
    const auto writes = Writes(TakeCalls());
    ASSERT_GE(writes.size(), 4u);
    // Each sub-address is the value of the single character in its string literal. 0x41 carries 32
    // bytes: one unity word and seven zero words.
    const char* const expected[][2] = {{"\x0e", "03"},
                                       {"\xd1", "00 00 00 50"},
                                       {"\x41",
                                        "00 80 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                        "00 00 00 00 00 00 00 00 00 00"},
                                       {"\x40", "00 03 b0 44"}};
    for (size_t i = 0; i < 4; ++i) {
        // The cast to uint8_t makes 0xd1 compare as 209 even where char is signed.
        EXPECT_EQ(writes[i].subAddress, static_cast<uint8_t>(expected[i][0][0])) << i;
        EXPECT_EQ(HexBytes(writes[i].bytes), expected[i][1]) << i;
    }
    // The refresh that follows brings the panels in line: the volume shows
    // the file's value, and nothing writes the file's registers again.
    for (size_t i = 4; i < writes.size(); ++i)
        EXPECT_NE(writes[i].subAddress, 0x40) << "the bank panel wrote over the file";
    // The file's r_ch1_vol word, 00 00 00 50, shows as -2 dB on the Ch1 volume label.
    EXPECT_EQ(Text("Ch1VdBLabel"), "-2");

    // The bank panel is not set from the register; it says the device holds other banks.
    EXPECT_EQ(Find<RadioGroup>("BankSelectRadioGroup")->ItemIndex(), 0);
    EXPECT_EQ(Find<RadioGroup>("Bank38kRadioGroup")->ItemIndex(), 0);
    EXPECT_EQ(Text("LabelBankAutoMan"), "MAN");
    EXPECT_EQ(Text("LabelBankSelected"), "1");
    // The notice quotes the bytes the file sent to 0x40, while both radio groups stay on their
    // first item.
    EXPECT_EQ(Text("BankRegisterNoticeLabel"), "Device bank register differs from this panel: 00 03 b0 44");
    EXPECT_EQ(In<QLabel>(Form(), "MessageLabel")->text(), "");
}

// A typed path to a file that is absent causes no bus call and no message, and leaves the help
// line unchanged.
TEST_F(ConfigCompareTest, AFileThatCannotBeOpenedSendsAndShowsNothing) {
    Combo("AsuiComboBox")->setEditText(StartFile("missing.cfg"));
    const QString comment = Text("HelpfulCommentsLabel");
    TakeCalls();
    Press(Form(), "ASendsuiButton");
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(In<QLabel>(Form(), "MessageLabel")->text(), "");
    EXPECT_EQ(Text("HelpfulCommentsLabel"), comment);
}

// File Diff opens the built-in register compare, and two file sides need no bus traffic. The two
// files share five registers and three of them differ (0x41, 0xd1 and 0xda), so three rows show by
// default.
TEST_F(ConfigCompareTest, FileDiffComparesTwoFilesRegisterByRegister) {
    const QStringList common = {"X0e 05", "Xd9 00 00 00 48"};
    BrowseInto("A", WriteFile("a.cfg", common + QStringList{"X41 " + Unity + " " + Zeros(7),
                                                            "Xd1 00 00 00 48", "Xda 02 00 00 02"}));
    BrowseInto("B", WriteFile("b.cfg", common + QStringList{"X41 00 40 00 00 " + Zeros(7), "Xd1 00 00 00 50",
                                                            "Xda 02 00 00 03"}));
    TakeCalls();
    Press(Form(), "EditsuiButton");
    EXPECT_TRUE(Compare().isVisible());
    EXPECT_FALSE(Main().isMinimized()) << "a built-in window needs no waiting";
    CompareSides(TRegisterCompareForm::SlotA, TRegisterCompareForm::SlotB);
    EXPECT_TRUE(TakeCalls().empty()) << "two files need no device";

    ASSERT_EQ(Table()->rowCount(), 3);
    EXPECT_EQ(Cell(0, 0), "0x41 r_A_to_ipmix[1]");
    // Column 2 holds side A's values in dB, one per word, and column 4 holds side B's. Columns 1
    // and 3 hold the hex, with differing bytes in bold.
    EXPECT_EQ(Cell(0, 2), "0 dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB");
    EXPECT_EQ(Cell(0, 4), "-6.02 dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB");
    EXPECT_EQ(Cell(1, 0), "0xd1 r_ch1_vol");
    EXPECT_EQ(Cell(1, 2), "0 dB");
    EXPECT_EQ(Cell(1, 4), "-2 dB");
    EXPECT_EQ(Cell(2, 0), "0xda r_bass_filter_set");
    // 0xda gets no dB reading, so its value cell is empty.
    EXPECT_EQ(Cell(2, 2), "");
    // The accessible text states "differs" in words, which the cell widget shows only by font
    // weight.
    EXPECT_EQ(Table()->item(1, 3)->data(Qt::AccessibleTextRole).toString(), "00 00 00 50, differs");
    auto* marked = qobject_cast<QLabel*>(Table()->cellWidget(1, 3));
    ASSERT_NE(marked, nullptr);
    EXPECT_TRUE(marked->text().contains("font-weight:bold\">50</span>")) << marked->text().toStdString();
    EXPECT_FALSE(marked->text().contains("bold\">00")) << "equal bytes are not marked";
    EXPECT_EQ(Table()->horizontalHeaderItem(1)->text(), "A: a.cfg");
    EXPECT_EQ(Table()->horizontalHeaderItem(3)->text(), "B: b.cfg");
    EXPECT_EQ(In<QLabel>(Compare(), "SummaryLabel")->text(), "3 of 5 registers differ");
    EXPECT_FALSE(In<QLabel>(Compare(), "ProblemsLabel")->isVisible());

    // With the filter unticked, all five shared registers are listed, with 0x0e first.
    In<QCheckBox>(Compare(), "OnlyDifferencesCheckBox")->click();
    EXPECT_EQ(Table()->rowCount(), 5);
    EXPECT_EQ(Cell(0, 0), "0x0e r_serial_format");

    // Copy puts the differences on the clipboard as text, one line per register with both sides'
    // hex and dB, followed by a count.
    Press(Compare(), "CopyDifferencesButton");
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("\n0xd1 r_ch1_vol  Left: 00 00 00 48 (0 dB)  Right: 00 00 00 50 (-2 dB)\n"))
        << copied.toStdString();
    EXPECT_TRUE(copied.contains("3 registers differ"));
    EXPECT_TRUE(ControlsNotToldApart(&Compare()).isEmpty())
        << ControlsNotToldApart(&Compare()).join("; ").toStdString();
}

// A record shorter than its register is reported and not loaded, and an empty slot is reported as
// such. The problems label lists both, one line per side.
TEST_F(ConfigCompareTest, FileProblemsAreListedAboveTheTable) {
    BrowseInto("A", WriteFile("bad.cfg", {"X0e 05", "Xd1 00 00", "Xd2 00 00 00 50"}));
    Press(Form(), "EditsuiButton");
    CompareSides(TRegisterCompareForm::SlotA, TRegisterCompareForm::SlotC);
    QLabel* problems = In<QLabel>(Compare(), "ProblemsLabel");
    EXPECT_TRUE(problems->isVisible());
    EXPECT_EQ(problems->text(), "A: bad.cfg: record X (register 0xd1) has 2 of its 4 bytes; not loaded\n"
                                "C: (no file): No file in slot C");
    // What the file holds is still listed, as far as it reads.
    EXPECT_EQ(Table()->rowCount(), 2);
}

// The device's 0xd1 is changed outside the program. Comparing the table with the device reads 256
// registers and finds only that row; Send Left writes the table's 00 00 00 48 back and the compare
// runs again with no differences.
TEST_F(ConfigCompareTest, TheDeviceReadBackShowsARegisterChangedBehindTheToolsBackAndSendsItRight) {
    sim_->SetRegister(0xD1, std::vector<uint8_t>{0x00, 0x00, 0x00, 0x50});
    Press(Form(), "EditsuiButton");
    TakeCalls();
    CompareSides(TRegisterCompareForm::Table, TRegisterCompareForm::Device);
    EXPECT_EQ(Reads(TakeCalls()).size(), 256u) << "every register the map defines";
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(Cell(0, 0), "0xd1 r_ch1_vol");
    EXPECT_EQ(Cell(0, 2), "0 dB");
    EXPECT_EQ(Cell(0, 4), "-2 dB");

    Table()->selectRow(0);
    Press(Compare(), "SendLeftButton");
    const auto writes = Writes(TakeCalls());
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].subAddress, 0xD1);
    EXPECT_EQ(HexBytes(writes[0].bytes), "00 00 00 48");
    EXPECT_EQ(Table()->rowCount(), 0) << "compared again after the send";
    EXPECT_EQ(In<QLabel>(Compare(), "MessageLabel")->text(), "Sent 0xd1 r_ch1_vol: 00 00 00 48");
}

// Verify reads only the file's registers. It reports a match in green, or else the count and each
// differing register in red, and it writes nothing.
TEST_F(ConfigCompareTest, VerifyReportsWhatTheDeviceHoldsOtherwise) {
    const QString file =
        WriteFile("line.cfg", {"X0e 05", "Xd1 00 00 00 50", "X41 " + Unity + " " + Zeros(7)});
    BrowseInto("A", file);
    Press(Form(), "ASendsuiButton");
    QLabel* result = In<QLabel>(Form(), "VerifyResultLabel");
    QPlainTextEdit* list = In<QPlainTextEdit>(Form(), "VerifyResultList");

    TakeCalls();
    dialogs_.answers = {file};
    Press(Form(), "VerifyDevicesuiButton");
    EXPECT_EQ(Reads(TakeCalls()).size(), 3u) << "only the file's registers";
    EXPECT_EQ(result->text(), "Device matches line.cfg");
    EXPECT_EQ(TextColour(result), Colours::Green);
    EXPECT_EQ(list->toPlainText(), "");

    // Zeroing all 32 bytes of 0x41 on the device makes it differ from the file's unity first word.
    sim_->SetRegister(0x41, std::vector<uint8_t>(32, 0));
    dialogs_.answers = {file};
    Press(Form(), "VerifyDevicesuiButton");
    EXPECT_EQ(result->text(), "Device differs from line.cfg in 1 register");
    EXPECT_EQ(TextColour(result), Colours::Red);
    EXPECT_EQ(list->toPlainText(),
              "0x41 r_A_to_ipmix[1]  file: " + Unity + " " + Zeros(7) +
                  " (0 dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB)  device: " +
                  Zeros(8) + " (-inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB, -inf dB)");
    EXPECT_TRUE(Writes(TakeCalls()).empty()) << "a check writes nothing";

    // A cancelled choice checks nothing and leaves the last result.
    dialogs_.answers = {QString()};
    Press(Form(), "VerifyDevicesuiButton");
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(result->text(), "Device differs from line.cfg in 1 register");

    // The result tells of the device as it was: the next send or a reset
    // of the device clears it.
    Press(Form(), "ASendsuiButton");
    EXPECT_EQ(result->text(), "");
    EXPECT_EQ(list->toPlainText(), "");
    sim_->SetRegister(0x41, std::vector<uint8_t>(32, 0));
    dialogs_.answers = {file};
    Press(Form(), "VerifyDevicesuiButton");
    ASSERT_EQ(result->text(), "Device differs from line.cfg in 1 register");
    // A device reset clears the verify result and its list, just as a send does.
    Click("RESETsuiButton");
    EXPECT_EQ(result->text(), "");
    EXPECT_EQ(list->toPlainText(), "");
}

// Sending a file with a short record leaves a message naming the file, and a device reset clears
// it.
TEST_F(ConfigCompareTest, TheMessageLineTellsOfTheLastActionOnly) {
    BrowseInto("A", WriteFile("bad.cfg", {"X0e 05", "Xd1 00 00"}));
    Press(Form(), "ASendsuiButton");
    QLabel* message = In<QLabel>(Form(), "MessageLabel");
    ASSERT_TRUE(message->text().startsWith("bad.cfg") || message->text().contains("bad.cfg"))
        << message->text().toStdString();
    Click("RESETsuiButton");
    EXPECT_EQ(message->text(), "");
}

// A register the device did not give back is not a difference: with the
// bus already failed nothing is read, and the check says it could not verify.
TEST_F(ConfigCompareTest, VerifyWithoutAnAnsweringDeviceIsNotVerifiedAndCountsNothing) {
    // With every transfer refused, the write to 0xD9 fails the bus. The verify then makes no
    // transfer, names 0x0e, the first file register it could not read, and counts no difference.
    const QString file = WriteFile("line.cfg", {"X0e 05", "Xd1 00 00 00 50"});
    BrowseInto("A", file);
    Press(Form(), "ASendsuiButton");
    QLabel* result = In<QLabel>(Form(), "VerifyResultLabel");
    sim_->NackAll(true);
    Main().Table().WriteRegister(0xD9); // the bus fails and stays failed
    TakeCalls();
    dialogs_.answers = {file};
    Press(Form(), "VerifyDevicesuiButton");
    EXPECT_TRUE(TakeCalls().empty()) << "no transfer after the failure";
    EXPECT_EQ(result->text(), "Not verified: the device did not answer at register 0x0e");
    EXPECT_EQ(TextColour(result), Colours::Red);
    const QString list = In<QPlainTextEdit>(Form(), "VerifyResultList")->toPlainText();
    // A register that was not read is listed as unreadable, not as a difference against an empty
    // device value.
    EXPECT_FALSE(list.contains("device: (none)")) << list.toStdString();
    EXPECT_TRUE(list.contains("could not be read from register 0x0e")) << list.toStdString();
}

} // namespace
