// Saving the register image from the File menu and loading it back.

#include "AppFixture.h"

#include "Configdataunit.h"
#include "Mainunit.h"
#include "TrackBar.h"

#include <QCheckBox>
#include <QFile>
#include <QTextStream>

// Saves with the master volume at 80 and the channel 2 mute set, moves the bar away, then loads
// the same file and checks that the device and the controls end as they were saved.
TEST_F(ProgramTest, ConfigFileSavedFromTheMenuLoadsBackInsideTheMuteBracket) {
    Start();
    Click("VolumesuiButton");
    Find<TrackBar>("MasterVTrackBar")->SetPosition(80);
    Find<QCheckBox>("Ch2VMuteCheckBox")->click();

    const QString file = StartFile("mine.cfg");
    // The fake file dialog hands back this path as the chosen file, so no window waits for a user.
    dialogs_.answers = {file};
    Trigger("ConfigFileS");
    // The save asks for a file exactly once, with CFG as the default suffix and *.cfg as the name
    // shown.
    ASSERT_EQ(dialogs_.requests.size(), 1u);
    EXPECT_EQ(dialogs_.requests[0].defaultSuffix, "CFG");
    EXPECT_EQ(dialogs_.requests[0].fileName, "*.cfg");
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QTextStream(&saved).readAll();
    // Position 80 is 0x50, so the master volume record is the four bytes 00 00 00 50 under its
    // name line.
    EXPECT_TRUE(text.contains("!r_master_vol\nXd9 00 00 00 50 \n")) << text.toStdString();
    EXPECT_FALSE(text.contains("\nX00 ")) << "the clock register is never saved";

    Find<TrackBar>("MasterVTrackBar")->SetPosition(300);
    TakeCalls();
    dialogs_.answers = {file};
    Trigger("ConfigFileL");
    const auto writes = Writes(TakeCalls());
    // At least three writes: the opening all-mute, the D9 record and the closing mute.
    ASSERT_GE(writes.size(), 3u);
    EXPECT_EQ(writes.front().subAddress, 0x0F);
    EXPECT_EQ(HexBytes(writes.front().bytes), "ff");
    // The file's own mutes (it holds 0x0F) are held back and written when
    // the bracket ends; nothing unmutes midway.
    int end = -1;
    // end becomes the first later write to 0x0F, and every later 0x0F write must carry 02, so no
    // write clears the saved mute along the way.
    for (size_t i = 1; i < writes.size(); ++i)
        if (writes[i].subAddress == 0x0F) {
            if (end < 0)
                end = static_cast<int>(i);
            EXPECT_EQ(HexBytes(writes[i].bytes), "02") << "write " << i;
        }
    // end above 1 means at least one record was written between the opening mute and the first
    // mute write after it.
    ASSERT_GT(end, 1);
    int records = 0;
    for (int i = 1; i < end; ++i)
        records += writes[i].subAddress == 0xD9 && HexBytes(writes[i].bytes) == "00 00 00 50";
    EXPECT_EQ(records, 1);
    // The load brings back the saved 80 although the bar was moved to 300.
    EXPECT_EQ(Find<TrackBar>("MasterVTrackBar")->Position(), 80);
    EXPECT_TRUE(Find<QCheckBox>("Ch2VMuteCheckBox")->isChecked()) << "the board ends muted as saved";
    EXPECT_EQ(HexBytes(sim_->Register(0x0F)), "02");
}

// A transfer refused while the file loads stops it: the device stays muted,
// and the mute boxes say so instead of showing it open.
TEST_F(ProgramTest, ALoadStoppedByTheBusLeavesTheDeviceMutedAndShowsIt) {
    Start();
    Click("VolumesuiButton");
    // 0x0F is the file's first record, yet with D1 refused neither its 00 nor the D9 record
    // reaches the device, because the file's mutes are held back until the bracket ends.
    const QString file = WriteStartFile("board.cfg", "X0f 00\nXd1 00 00 00 40\nXd9 00 00 00 50\n");
    sim_->NackSubAddress(0xD1);
    TakeCalls();
    dialogs_.answers = {file};
    Trigger("ConfigFileL");
    const auto writes = Writes(TakeCalls());
    ASSERT_EQ(writes.size(), 2u) << "the mute, then the refused register";
    EXPECT_EQ(HexBytes(writes[0].bytes), "ff");
    EXPECT_EQ(HexBytes(sim_->Register(0x0F)), "ff");
    // The table also holds ff, which is why all four mute boxes show checked.
    EXPECT_EQ(HexBytes(Main().Table().GetData(0x0F)), "ff");
    for (const char* box : {"Ch1VMuteCheckBox", "Ch2VMuteCheckBox", "Ch3VMuteCheckBox", "Ch4VMuteCheckBox"})
        EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(Text("LabelStatusUnits"), "I2C Error");
}

// An empty answer is a cancelled dialog; 0x41 goes into the table only, and the bracket still
// closes by writing the table's mutes back.
TEST_F(ProgramTest, CancelledLoadStillMutesUnmutesAndRefreshes) {
    Start();
    Main().Table().SetData(0x0F, std::vector<uint8_t>{0x41});
    TakeCalls();
    dialogs_.answers = {QString()};
    Trigger("ConfigFileL");
    const auto writes = Writes(TakeCalls());
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(HexBytes(writes[0].bytes), "ff");
    EXPECT_EQ(HexBytes(writes[1].bytes), "41") << "the mutes as they were";
}

TEST_F(ProgramTest, ALoadedFileWithShortRecordsSaysSo) {
    Start();
    // The d9 record has two bytes: the comment names it, the full d1 record is still written, and
    // d9 ends holding four bytes that are not the file's.
    const QString file = WriteStartFile("short.cfg", "Xd9 00 00\nXd1 00 00 00 40\n");
    dialogs_.answers = {file};
    Trigger("ConfigFileL");
    EXPECT_TRUE(Text("HelpfulCommentsLabel").contains("0xd9")) << Text("HelpfulCommentsLabel").toStdString();
    EXPECT_EQ(HexBytes(sim_->Register(0xD1)), "00 00 00 40");
    EXPECT_EQ(HexBytes(sim_->Register(0xD9)), "00 00 00 48");
}

TEST_F(ProgramTest, ASaveThatCannotBeWrittenSaysSo) {
    Start();
    // The folder does not exist, so the file cannot be created and the comment reports it.
    dialogs_.answers = {StartFile("no/such/folder/x.cfg")};
    Trigger("ConfigFileS");
    EXPECT_TRUE(Text("HelpfulCommentsLabel").startsWith("Not saved"))
        << Text("HelpfulCommentsLabel").toStdString();
}
