// RESET and REINIT: the device is reset; REINIT brings it back to the
// settings it had, from the temp file in the start directory.

#include "AppFixture.h"

#include "Configdataunit.h"
#include "Mainunit.h"
#include "RadioGroup.h"
#include "TrackBar.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>

#include <functional>

using Kind = SimulatedQmx4600::CallKind;

namespace {

// Every file of a folder with a hash of its contents.
std::map<QString, QByteArray> FolderContents(const QString& path) {
    std::map<QString, QByteArray> contents;
    for (QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); it.hasNext();) {
        QFile file(it.next());
        file.open(QIODevice::ReadOnly);
        contents[it.fileName()] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return contents;
}

std::map<int, std::vector<uint8_t>> SavedRegisters(const SimulatedQmx4600& sim) {
    std::map<int, std::vector<uint8_t>> registers;
    for (int s = 0; s < 256; ++s)
        if (!TConfigDataUnit::IsExcludedFromSave(s))
            registers[s] = sim.Register(static_cast<uint8_t>(s));
    return registers;
}

} // namespace

class ResetTest : public ProgramTest {
protected:
    // Moves the device away from its power-on settings through the panels.
    void ChangeSettings() {
        Click("VolumesuiButton");
        Find<TrackBar>("MasterVTrackBar")->SetPosition(80);
        Find<TrackBar>("Ch2VTrackBar")->SetPosition(200);
        Find<QCheckBox>("Ch1VMuteCheckBox")->click();
        Click("DataClockControlsuiButton");
        Find<RadioGroup>("SerialFormatRadioGroup")->SetItemIndex(7);
        TakeCalls();
    }
};

TEST_F(ResetTest, ResetReadsThePowerOnContentsBackAndLeavesTheFolderAlone) {
    Start();
    ChangeSettings();
    const auto filesBefore = FolderContents(startDir_.path());

    Click("RESETsuiButton");
    const auto calls = TakeCalls();
    ASSERT_GE(calls.size(), 2u + 255u);
    EXPECT_EQ(calls[0].kind, Kind::Connect);
    EXPECT_EQ(calls[1].kind, Kind::Reset);
    EXPECT_EQ(Reads(calls).front().subAddress, 0x00);
    EXPECT_EQ(HexBytes(sim_->Register(0xD9)), "00 00 00 48");
    EXPECT_EQ(Find<TrackBar>("MasterVTrackBar")->Position(), 72);
    EXPECT_FALSE(Find<QCheckBox>("Ch1VMuteCheckBox")->isChecked());
    EXPECT_EQ(Text("LabelFormatType"), "I2S");
    EXPECT_EQ(Text("LabelStatusUnits"), "OK");
    EXPECT_EQ(FolderContents(startDir_.path()), filesBefore);
}

TEST_F(ResetTest, ReinitRestoresTheDeviceByteForByte) {
    Start();
    ChangeSettings();
    const auto before = SavedRegisters(*sim_);
    ASSERT_EQ(HexBytes(before.at(0xD9)), "00 00 00 50");
    ASSERT_EQ(HexBytes(before.at(0x0F)), "01");

    Click("REINITsuiButton");
    const auto calls = TakeCalls();
    EXPECT_EQ(calls[1].kind, Kind::Reset);
    EXPECT_EQ(SavedRegisters(*sim_), before);
    EXPECT_TRUE(QFile::exists(StartFile("QMX4600TempFile.cfg")));
    EXPECT_EQ(Find<TrackBar>("MasterVTrackBar")->Position(), 80);
    EXPECT_TRUE(Find<QCheckBox>("Ch1VMuteCheckBox")->isChecked());
    EXPECT_EQ(Text("LabelFormatBits"), "20");
    EXPECT_EQ(Text("LabelStatusUnits"), "OK");
}

TEST_F(ResetTest, ReinitUsesTheStartDirectoryWhereverTheCurrentOneIs) {
    Start();
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    Click("REINITsuiButton");
    EXPECT_TRUE(QFile::exists(StartFile("QMX4600TempFile.cfg")));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath("QMX4600TempFile.cfg")));
    EXPECT_EQ(QDir::currentPath(), startDir_.path());
}

TEST_F(ResetTest, ReinitDoesNotResetTheDeviceWhenTheSettingsCannotBeSaved) {
    Start();
    ChangeSettings();
    // A folder in the temp file's place: the save cannot complete.
    ASSERT_TRUE(startDir_.mkdir("QMX4600TempFile.cfg"));
    const auto before = SavedRegisters(*sim_);

    Click("REINITsuiButton");
    for (const auto& call : TakeCalls())
        EXPECT_NE(call.kind, Kind::Reset);
    EXPECT_EQ(SavedRegisters(*sim_), before);
    EXPECT_TRUE(Text("HelpfulCommentsLabel").startsWith("REINIT not done: cannot write QMX4600TempFile.cfg"))
        << Text("HelpfulCommentsLabel").toStdString();
}

// A REINIT that a bus fault stops half-way leaves the table filled from the
// init file, as every failed read-back does. Those values are not the
// user's: the next REINIT, on a healthy bus, sends the temp file as it is
// instead of saving them over it, and the device, the table and the temp
// file end with the user's settings. A copy of the temp file is kept and
// the comment label says where the settings are.
struct ReinitFault {
    const char* name;
    std::function<void(SimulatedQmx4600&)> inject;
};

void PrintTo(const ReinitFault& fault, std::ostream* out) {
    *out << fault.name;
}

class ReinitAfterFault : public ResetTest, public ::testing::WithParamInterface<ReinitFault> {
protected:
    QByteArray StartFileText(const char* name) {
        QFile file(StartFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(ReinitAfterFault, NeverOverwritesTheUsersSettingsWithTheInitFile) {
    Start();
    ChangeSettings();
    Click("VolumesuiButton");
    Find<TrackBar>("MasterVTrackBar")->SetPosition(88);
    const auto users = SavedRegisters(*sim_);
    ASSERT_EQ(HexBytes(users.at(0xD9)), "00 00 00 58");

    GetParam().inject(*sim_);
    Click("REINITsuiButton");
    EXPECT_EQ(Text("LabelStatusUnits"), "I2C Error");
    EXPECT_NE(SavedRegisters(*sim_), users) << "the fault stopped the REINIT half-way";
    EXPECT_EQ(Find<TrackBar>("MasterVTrackBar")->Position(), 72) << "the table holds the init file now";
    EXPECT_EQ(Text("HelpfulCommentsLabel"),
              "REINIT did not complete: the device may hold only part of your settings. They are in "
              "QMX4600TempFileKept.cfg: press REINIT once the bus works, or load that file (File > Load)");
    EXPECT_TRUE(StartFileText("QMX4600TempFileKept.cfg").contains("\nXd9 00 00 00 58 \n"));
    const QByteArray tempFile = StartFileText("QMX4600TempFile.cfg");
    ASSERT_TRUE(tempFile.contains("\nXd9 00 00 00 58 \n"));

    sim_->ClearNacks();
    Click("REINITsuiButton");
    EXPECT_EQ(Text("LabelStatusUnits"), "OK");
    EXPECT_EQ(SavedRegisters(*sim_), users) << "the device holds the user's settings again";
    EXPECT_EQ(StartFileText("QMX4600TempFile.cfg"), tempFile) << "the temp file was not overwritten";
    EXPECT_EQ(Find<TrackBar>("MasterVTrackBar")->Position(), 88);
    EXPECT_EQ(HexBytes(Main().Table().GetData(0xD9)), "00 00 00 58");
    EXPECT_EQ(Text("HelpfulCommentsLabel"), "REINIT sent the settings saved in QMX4600TempFile.cfg, not the "
                                            "QMX4600Init.cfg values shown after the bus error");

    // From here on the table is the device's again: REINIT saves it as usual.
    Click("REINITsuiButton");
    EXPECT_EQ(SavedRegisters(*sim_), users);
    EXPECT_EQ(StartFileText("QMX4600TempFile.cfg"), tempFile);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReinitAfterFault,
    ::testing::Values(ReinitFault{"RefusedRegister", [](SimulatedQmx4600& sim) { sim.NackSubAddress(0x41); }},
                      // 30 registers sent, then no answer at all.
                      ReinitFault{"AdapterFreezes", [](SimulatedQmx4600& sim) { sim.NackAfterTransfers(30); }}),
    [](const auto& info) { return std::string(info.param.name); });

// RESET after a failed REINIT reads the device's power-on contents, and the
// REINIT after it saves them over the temp file, as the user asked for; the
// settings the failed REINIT did not get to the device are still in the
// copy it kept.
TEST_F(ResetTest, CopyKeptByAFailedReinitOutlivesLaterReinits) {
    Start();
    ChangeSettings();
    sim_->NackSubAddress(0x41);
    Click("REINITsuiButton");
    const QString kept = StartFile("QMX4600TempFileKept.cfg");
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    const QByteArray settings = keptFile.readAll();
    keptFile.close();
    ASSERT_TRUE(settings.contains("\nXd9 00 00 00 50 \n"));

    sim_->ClearNacks();
    Click("RESETsuiButton");
    Click("REINITsuiButton");
    EXPECT_EQ(Text("LabelStatusUnits"), "OK");
    EXPECT_EQ(HexBytes(sim_->Register(0xD9)), "00 00 00 48");
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), settings);
}
