// Edit > Undo, Redo and History against the simulated device: the bytes
// written back, the mute bracket around them, the history window, and what
// RESET and failed transfers do to the history.

#include "AppFixture.h"

#include "Ackerrordialog.h"
#include "ChangeHistory.h"
#include "HistoryWindow.h"
#include "Mainunit.h"
#include "TrackBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <set>

namespace {

using Image = std::map<int, std::vector<uint8_t>>;

// Helpers over the program fixture for reading the device, the history and the formatted writes.
class HistoryTest : public ProgramTest {
protected:
    // Calls made at start and when the panel opens are drained, so a test's next TakeCalls sees
    // only its own writes.
    void StartOnVolumes() {
        Start();
        Click("VolumesuiButton");
        TakeCalls();
    }
    TChangeHistory& History() { return Main().History(); }
    QAction* Action(const char* name) { return Main().findChild<QAction*>(name); }
    // Every register the device holds.
    Image DeviceImage() const {
        Image image;
        // All sub-addresses 0 to 0xFF; a size of 0 marks one the simulation does not hold, which
        // is left out.
        for (int s = 0; s <= 0xFF; ++s)
            if (sim_->RegisterSize(static_cast<uint8_t>(s)) > 0)
                image[s] = sim_->Register(static_cast<uint8_t>(s));
        return image;
    }
    // Drains the recorded calls and formats each write as "d1: 00 00 00 5e": two lowercase hex
    // digits, a colon, then the bytes.
    std::vector<std::string> WritesText() {
        std::vector<std::string> text;
        for (const auto& call : Writes(TakeCalls()))
            text.push_back(QString("%1: ").arg(call.subAddress, 2, 16, QLatin1Char('0')).toStdString() +
                           HexBytes(call.bytes));
        return text;
    }
    // Same format as WritesText, for building the expected lines.
    static std::string Line(int sub, const std::vector<uint8_t>& bytes) {
        return QString("%1: ").arg(sub, 2, 16, QLatin1Char('0')).toStdString() + HexBytes(bytes);
    }
    void ProcessEvents() { QApplication::processEvents(); }
    QTreeWidget* Tree() { return Find<QTreeWidget>("HistoryTree"); }
};

TEST_F(HistoryTest, StartUpIsNoStepAndTheEditMenuSitsBetweenFileAndTools) {
    StartOnVolumes();
    EXPECT_TRUE(History().Entries().empty());
    EXPECT_FALSE(Action("EditUndo")->isEnabled());
    EXPECT_FALSE(Action("EditRedo")->isEnabled());

    QStringList menus;
    for (QAction* menu : Main().menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Tools", "&Help"}));

    // No control of the tool takes the keys of Undo and Redo.
    // Menus are windows of their own: each action and button counts once.
    std::set<QObject*> controls;
    std::map<QString, int> uses;
    // Menus are top-level widgets and also children of the main window, so the set keeps one
    // action from being counted twice.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QAction* action : top->findChildren<QAction*>())
            if (controls.insert(action).second)
                for (const QKeySequence& key : action->shortcuts())
                    ++uses[key.toString()];
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (controls.insert(button).second && !button->shortcut().isEmpty())
                ++uses[button->shortcut().toString()];
    }
    // Each undo and redo key is bound exactly once in the whole program; Alt+E belongs to no
    // action or button, the &Edit mnemonic being no shortcut.
    for (const char* key : {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y"})
        EXPECT_EQ(uses[key], 1) << key;
    EXPECT_EQ(Action("EditUndo")->shortcut().toString(), "Ctrl+Z");
    EXPECT_EQ(uses["Alt+E"], 0) << "the Edit menu's mnemonic is its own";
}

// Two moves of the bar merge into one step from 0 to -5.5 dB; position 94 is 0x5e.
TEST_F(HistoryTest, AVolumeDragIsOneStepThatUndoAndRedoWriteBack) {
    StartOnVolumes();
    const std::vector<uint8_t> before = sim_->Register(0xD1);
    auto* bar = Find<TrackBar>("Ch1VTrackBar");
    const int start = bar->Position();
    bar->SetPosition(80);
    bar->SetPosition(94);
    TakeCalls();
    ASSERT_EQ(History().Entries().size(), 1u);
    const std::string name = History().DisplayName(History().Entries()[0]);
    EXPECT_EQ(name, "DAP 1 volume 0 \u2192 -5.5 dB");
    EXPECT_EQ(Action("EditUndo")->text().toStdString(), "&Undo " + name);

    Trigger("EditUndo");
    const std::vector<std::string> undo = WritesText();
    ASSERT_FALSE(undo.empty());
    // However many writes the undo makes, each one must be D1's bytes from before the drag.
    for (const std::string& write : undo)
        EXPECT_EQ(write, Line(0xD1, before)) << "only the register, as it was";
    EXPECT_EQ(sim_->Register(0xD1), before);
    EXPECT_EQ(bar->Position(), start);
    EXPECT_EQ(Text("Ch1VdBLabel"), "0");
    EXPECT_EQ(History().Entries().size(), 1u) << "undo is no step of its own";

    Trigger("EditRedo");
    const std::vector<std::string> redo = WritesText();
    ASSERT_FALSE(redo.empty());
    for (const std::string& write : redo)
        EXPECT_EQ(write, "d1: 00 00 00 5e");
    EXPECT_EQ(bar->Position(), 94);
    EXPECT_EQ(Text("Ch1VdBLabel"), "-5.5");
    // After redoing the only step there is nothing left to redo.
    EXPECT_FALSE(Action("EditRedo")->isEnabled());
}

TEST_F(HistoryTest, UndoingAFileLoadRestoresEveryRegisterInsideTheMuteBracket) {
    StartOnVolumes();
    Find<QCheckBox>("Ch2VMuteCheckBox")->click();
    const std::vector<uint8_t> mutes = sim_->Register(0x0F);
    ASSERT_NE(HexBytes(mutes), "00");
    const Image beforeLoad = DeviceImage();

    // The file sets the mutes to 00, clearing the channel 2 mute set above, then loads D1 and D9.
    const QString file = WriteStartFile("board.cfg", "X0f 00\nXd1 00 00 00 60\nXd9 00 00 00 50\n");
    dialogs_.answers = {file};
    Trigger("ConfigFileL");
    const Image afterLoad = DeviceImage();
    ASSERT_EQ(HexBytes(afterLoad.at(0x0F)), "00");
    ASSERT_EQ(History().Entries().size(), 2u);
    const THistoryEntry& load = History().Entries()[1];
    EXPECT_EQ(History().DisplayName(load), "Load board.cfg: 3 registers");
    // bracket marks a step whose undo and redo are wrapped in the mute.
    EXPECT_TRUE(load.bracket);
    TakeCalls();

    Trigger("EditUndo");
    const std::vector<std::string> undo = WritesText();
    // Undo mutes all, restores D9 then D1 in reverse of the file, and ends with the mutes from
    // before the load instead of restoring 0x0F in its reverse place.
    ASSERT_GE(undo.size(), 4u);
    EXPECT_EQ(undo[0], "0f: ff") << "muted first";
    EXPECT_EQ(undo[1], Line(0xD9, beforeLoad.at(0xD9))) << "reverse order";
    EXPECT_EQ(undo[2], Line(0xD1, beforeLoad.at(0xD1)));
    EXPECT_EQ(undo[3], Line(0x0F, mutes)) << "ends with the mutes from before the load";
    EXPECT_EQ(DeviceImage(), beforeLoad);
    EXPECT_TRUE(Find<QCheckBox>("Ch2VMuteCheckBox")->isChecked());

    Trigger("EditRedo");
    const std::vector<std::string> redo = WritesText();
    ASSERT_GE(redo.size(), 4u);
    // Redo replays the file in its own order, with its 0x0F 00 held back to close the bracket.
    EXPECT_EQ(redo[0], "0f: ff");
    EXPECT_EQ(redo[1], "d1: 00 00 00 60");
    EXPECT_EQ(redo[2], "d9: 00 00 00 50");
    EXPECT_EQ(redo[3], "0f: 00");
    EXPECT_EQ(DeviceImage(), afterLoad);
}

TEST_F(HistoryTest, TheHistoryWindowListsTheStepsAndGoesToTheOneChosen) {
    StartOnVolumes();
    const std::vector<uint8_t> ch1 = sim_->Register(0xD1), ch2 = sim_->Register(0xD2);
    Find<TrackBar>("Ch1VTrackBar")->SetPosition(80);
    Find<TrackBar>("Ch2VTrackBar")->SetPosition(100);
    Trigger("EditHistory");
    ProcessEvents();
    QTreeWidget* tree = Tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    // A Start row, then one row per step; position 80 shows as -2 dB and 100 (0x64) as -7 dB.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Start");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "DAP 1 volume 0 \u2192 -2 dB");
    QTreeWidgetItem* second = tree->topLevelItem(2);
    EXPECT_EQ(second->text(0), "DAP 2 volume 0 \u2192 -7 dB");
    // One child per register changed: its name, then old and new bytes, each with its dB.
    ASSERT_EQ(second->childCount(), 1);
    EXPECT_EQ(second->child(0)->text(1), "0xd2 r_ch2_vol");
    EXPECT_EQ(second->child(0)->text(2), QString::fromStdString(HexBytes(ch2)) + " (0 dB)");
    EXPECT_EQ(second->child(0)->text(3), "00 00 00 64 (-7 dB)");
    EXPECT_EQ(tree->currentItem(), second) << "the step the device is at";

    TakeCalls();
    // Going to Start undoes both steps, newest first, and keeps them listed as undone.
    tree->setCurrentItem(tree->topLevelItem(0));
    Click("HistoryGoButton");
    ProcessEvents();
    EXPECT_EQ(sim_->Register(0xD1), ch1);
    EXPECT_EQ(sim_->Register(0xD2), ch2);
    const std::vector<std::string> undo = WritesText();
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo.front(), Line(0xD2, ch2)) << "the newest step first";
    EXPECT_EQ(History().Position(), 0u);
    EXPECT_TRUE(Tree()->topLevelItem(2)->text(0).endsWith("(undone)"));

    // Going to the first step redoes only it: D1 gets 0x50 for position 80, and D2 stays as it
    // was.
    Tree()->setCurrentItem(Tree()->topLevelItem(1));
    Click("HistoryGoButton");
    ProcessEvents();
    EXPECT_EQ(History().Position(), 1u);
    EXPECT_EQ(HexBytes(sim_->Register(0xD1)), "00 00 00 50");
    EXPECT_EQ(sim_->Register(0xD2), ch2);
}

TEST_F(HistoryTest, ResetKeepsTheStepsButUndoStopsThere) {
    StartOnVolumes();
    Find<TrackBar>("Ch1VTrackBar")->SetPosition(80);
    Click("RESETsuiButton");
    ASSERT_EQ(History().Entries().size(), 2u);
    // RESET adds a mark, and undo cannot cross it.
    EXPECT_EQ(History().Entries()[1].kind, THistoryEntry::Kind::Mark);
    EXPECT_FALSE(Action("EditUndo")->isEnabled());
    TakeCalls();
    // Even asked directly to go back past the mark, the program writes nothing.
    Main().MoveHistoryTo(0);
    EXPECT_TRUE(Writes(TakeCalls()).empty()) << "nothing from before the reset is written back";

    Trigger("EditHistory");
    ProcessEvents();
    QTreeWidget* tree = Tree();
    // Rows: the step before the reset, disabled; the RESET mark; then a Start row, the point undo
    // can go back to and where the device is now.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_FALSE(tree->topLevelItem(0)->flags() & Qt::ItemIsEnabled) << "kept for reading only";
    EXPECT_TRUE(tree->topLevelItem(1)->text(0).contains("RESET"));
    EXPECT_EQ(tree->topLevelItem(2)->text(0), "Start") << "where undo can go back to";
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(2));

    // Steps after the reset are undone as usual.
    Find<TrackBar>("Ch2VTrackBar")->SetPosition(100);
    EXPECT_TRUE(Action("EditUndo")->isEnabled());
    Trigger("EditUndo");
    // Only the one new step could be undone, so Undo is off again.
    EXPECT_FALSE(Action("EditUndo")->isEnabled());
}

// OnDeviceChange adds a mark only when the adapter comes back after being gone, and undo stops
// there.
TEST_F(HistoryTest, AnAdapterConnectedAnewMarksTheHistory) {
    StartOnVolumes();
    Find<TrackBar>("Ch1VTrackBar")->SetPosition(80);
    program_->OnDeviceChange();
    EXPECT_EQ(History().Entries().size(), 1u) << "the same adapter still there is no mark";
    sim_->SetPluggedIn(false);
    program_->OnDeviceChange();
    sim_->SetPluggedIn(true);
    program_->OnDeviceChange();
    ASSERT_EQ(History().Entries().size(), 2u);
    EXPECT_EQ(History().Entries()[1].kind, THistoryEntry::Kind::Mark);
    EXPECT_EQ(History().Entries()[1].name, "New adapter");
    EXPECT_FALSE(History().CanUndo());
}

// With D1 refused, undoing the drag fails part way.
TEST_F(HistoryTest, AFailedTransferStopsTheUndoShowsTheErrorAndTheStepSaysSo) {
    StartOnVolumes();
    Find<TrackBar>("Ch1VTrackBar")->SetPosition(80);
    sim_->NackSubAddress(0xD1);
    Trigger("EditUndo");
    EXPECT_TRUE(program_->ErrorDialog().isVisible());
    EXPECT_EQ(Text("LabelStatusUnits"), "I2C Error");
    // Position stays 1 and the step keeps a problem text, shown in the history as incomplete.
    EXPECT_EQ(History().Position(), 1u) << "the step still counts as done";
    EXPECT_FALSE(History().Entries()[0].problem.empty());
    EXPECT_TRUE(Text("HelpfulCommentsLabel").startsWith("Undo stopped"))
        << Text("HelpfulCommentsLabel").toStdString();

    Trigger("EditHistory");
    ProcessEvents();
    // Row 1 is the step, since row 0 is Start.
    EXPECT_TRUE(Tree()->topLevelItem(1)->text(0).endsWith("(incomplete)"));
}

// The gain window's OK is one step named after the window; undo writes 0x42's old bytes first and
// restores the table too, and redo brings back the new ones.
TEST_F(HistoryTest, AnOkInTheGainWindowIsAStepUndoneLikeAnyOther) {
    Start();
    Click("MixersuiButton");
    const std::vector<uint8_t> before = sim_->Register(0x42);
    Click("DAP2Ch2SpeedButton");
    Find<QLineEdit>("FloatEdit2")->setText("0.5");
    Click("AOKBitBtn");
    const std::vector<uint8_t> after = sim_->Register(0x42);
    ASSERT_NE(after, before);
    ASSERT_EQ(History().Entries().size(), 1u);
    EXPECT_EQ(History().DisplayName(History().Entries()[0]), "Mixer Settings OK");
    TakeCalls();

    Trigger("EditUndo");
    const std::vector<std::string> undo = WritesText();
    ASSERT_FALSE(undo.empty());
    EXPECT_EQ(undo.front(), Line(0x42, before));
    EXPECT_EQ(sim_->Register(0x42), before);
    EXPECT_EQ(Main().Table().GetData(0x42), before);
    Trigger("EditRedo");
    EXPECT_EQ(sim_->Register(0x42), after);
}

} // namespace
