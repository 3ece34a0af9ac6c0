// qmx4600-cli run as a program against the real simulator program: what it
// prints, its exit status, and the transfers the simulated device saw.

#include "CliFixture.h"
#include "Configdataunit.h"
#include "FakeLineServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CliProgramTest : public CliFixture {};

TEST_F(CliProgramTest, WriteThenReadOneRegisterInHex) {
    CliRun written = Cli({"write", "d9", "00", "00", "00", "50"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "wrote 0xd9 r_master_vol: 00 00 00 50\n");
    // One write at the device address 0x36 (0x1b on the bus), no reset pulse.
    EXPECT_EQ(Transfers(), std::vector<std::string>{"WRITE 1b d9 4 00 00 00 50 -> STATUS 0"});
    EXPECT_EQ(DeviceRegisters()["d9"], "00000050");

    ChangeOnDevice("WRITE 1b d9 4 00 00 01 2C");
    CliRun reading = Cli({"read", "0xD9"});
    EXPECT_EQ(reading.status, 0) << reading.err;
    EXPECT_EQ(reading.out, "00 00 01 2c\n");
    EXPECT_EQ(reading.err, "");

    const QJsonObject json = Json(Cli({"read", "d9", "--json"}));
    EXPECT_EQ(json["command"].toString(), "read");
    EXPECT_EQ(json["ok"].toBool(), true);
    EXPECT_EQ(json["status"].toInt(-1), 0);
    const QJsonArray registers = json["registers"].toArray();
    ASSERT_EQ(registers.size(), 1);
    EXPECT_EQ(registers[0].toObject(),
              (QJsonObject{{"sub", "0xd9"}, {"name", "r_master_vol"}, {"bytes", "00 00 01 2c"}}));
}

// --address takes the 8-bit form the tool's register window shows; the bus
// carries its 7-bit half. The simulated device answers at 0x36 only.
TEST_F(CliProgramTest, AddressChoosesTheDeviceOnTheBus) {
    CliRun run = Cli({"write", "d9", "00", "00", "00", "50", "--address", "0x38"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qmx4600-cli: write: write to 0xd9 r_master_vol failed (I2C Error)\n");
    std::vector<std::string> transfers = Transfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_TRUE(transfers[0].starts_with("WRITE 1c d9 4 00 00 00 50 -> STATUS ")) << transfers[0];
    run = Cli({"write", "d9", "00", "00", "00", "50", "--address=36"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Transfers(), std::vector<std::string>{"WRITE 1b d9 4 00 00 00 50 -> STATUS 0"});
}

// Every kind of bad input ends with status 2 and one line of reason, and the
// device sees no transfer at all.
TEST_F(CliProgramTest, BadInputIsRefusedBeforeAnythingIsSent) {
    folder.WriteFile("small.addr", "#15  0x0f 1  !r_soft_mute\n#217 0xd9 4  !r_master_vol\n");
    folder.WriteFile("broken.cfg", "X0f ff\nXd9 00 00\nX0f 00\n");
    folder.WriteFile("empty.cfg", "no records here\n");
    folder.WriteFile("unknown.cfg", "Xd9 00 00 00 50\nX41 01\n");
    folder.WriteFile("short.cfg", "Xd9 00 00 50\nX0f 00\n");
    folder.WriteFile("factory.cfg", "Xd9 00 00 00 50\nX00 6c\nX25 00\nX26 00\n");
    folder.WriteFile("none.addr", "");
    folder.WriteFile("nomute.addr", "#217 0xd9 4  !r_master_vol\n");
    folder.WriteFile("volume.cfg", "Xd9 00 00 00 50\n");
    folder.WriteFile("comments.addr", "/ a map with no register\n");
    std::filesystem::create_directory(folder.Path("folder.cfg"));
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
    } cases[] = {
        {{"read", "zz"}, "'zz' is not a sub-address"},
        {{"read", "1d9"}, "'1d9' is not a sub-address"},
        {{"read", "41", "--map", "small.addr"},
         "unknown sub-address 0x41: the register map does not define it"},
        {{"write", "d9", "00", "0g", "00", "00"}, "'0g' is not a byte"},
        {{"write", "d9", "00", "00"}, "0xd9 r_master_vol holds 4 bytes, not 2"},
        {{"load", "broken.cfg"}, "broken.cfg: "},
        {{"load", "empty.cfg"}, "empty.cfg: no register records"},
        {{"load", "missing.cfg"}, "missing.cfg: Cannot read"},
        {{"verify", "broken.cfg"}, "broken.cfg: "},
        {{"diff", "broken.cfg", "device"}, "broken.cfg: "},
        {{"save", "out.cfg", "--from", "e0", "--to", "10"}, "--from 0xe0 lies after --to 0x10"},
        {{"read", "d9", "--map", "missing.addr"}, "cannot read the register map missing.addr"},
        {{"dump", "--mute"}, "--mute does not apply to dump"},
        {{"read"}, "usage: qmx4600-cli read SUB"},
        {{"read", "d9", "--frob"}, "unknown option --frob"},
        {{"frob"}, "unknown command 'frob'"},
        {{}, "no command given"},
        // Strict files: whatever the record reader reports refuses the file.
        {{"load", "short.cfg"}, "short.cfg: record X (register 0xd9)"},
        {{"load", "unknown.cfg", "--map", "small.addr"},
         "unknown.cfg: register 0x41 is not in the register map"},
        {{"verify", "unknown.cfg", "--map", "small.addr"},
         "unknown.cfg: register 0x41 is not in the register map"},
        {{"load", "factory.cfg"},
         "factory.cfg: holds registers that a whole save leaves out (0x00, 0x25-0x26); give --all"},
        {{"dump", "--map", "none.addr"}, "the register map none.addr defines no register"},
        {{"load", "volume.cfg", "--mute", "--map", "nomute.addr"},
         "--mute needs the soft-mute register 0x0f"},
        {{"save", "out.cfg", "--map=comments.addr"}, "the register map comments.addr defines no register"},
        {{"save", "out.cfg", "--from", "10", "--to", "d8", "--map", "small.addr"},
         "the register map defines no register from 0x10 to 0xd8"},
        // The target of a save is tried before the device is read.
        {{"save", "nofolder/out.cfg"}, "cannot write nofolder/out.cfg: "},
        {{"save", "folder.cfg"}, "cannot write folder.cfg: "},
        // Which device and which adapter.
        {{"read", "d9", "--address", "37"}, "'37' is not a device address"},
        {{"read", "d9", "--address", "0x08"}, "'0x08' is not a device address"},
        {{"read", "d9", "--bus", "i2c-1"}, "'i2c-1' is not a bus number"},
        {{"read", "d9", "--bus", "1", "--simulator"}, "--bus and --simulator choose different adapters"},
        {{"adapters", "--address", "36"}, "--address does not apply to adapters"},
        {{"load", "three.cfg", "--all=yes"}, "--all takes no value"},
        {{"read", "d9", "--map"}, "--map needs a value"},
        {{"save", "out.cfg", "--from", "0e", "--", "--to"}, "usage: qmx4600-cli save"},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const std::string& argument : c.arguments)
            label += argument + " ";
        SCOPED_TRACE(label);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.starts_with("qmx4600-cli: ")) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_EQ(Transfers(), std::vector<std::string>{});
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.cfg")));

    // A failure in JSON is the command, ok, status and error, nothing else;
    // the whole line is read first, so an error met before --json is too.
    const struct {
        std::vector<std::string> arguments;
        QJsonObject json;
    } failures[] = {
        {{"read", "zz", "--json"},
         {{"command", "read"},
          {"ok", false},
          {"status", 2},
          {"error", "'zz' is not a sub-address (one hex byte, such as d9 or 0xd9)"}}},
        {{"read", "--frob", "d9", "--json"},
         {{"command", "read"}, {"ok", false}, {"status", 2}, {"error", "unknown option --frob"}}},
        {{"--frob", "--json"},
         {{"command", ""}, {"ok", false}, {"status", 2}, {"error", "unknown option --frob"}}},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.arguments.front());
        const CliRun run = Cli(failure.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Json(run), failure.json) << run.out;
    }
    EXPECT_EQ(Transfers(), std::vector<std::string>{});
}

TEST_F(CliProgramTest, MapIsFoundWithoutRegardToCase) {
    std::filesystem::rename(folder.Path("QMX4600.addr"), folder.Path("qmx4600.ADDR"));
    const CliRun run = Cli({"read", "0f"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "00\n");
}

TEST_F(CliProgramTest, AdaptersNamesTheSimulatorAndWhatIsMissing) {
    CliRun run = Cli({"adapters"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_TRUE(lines[0].starts_with("bridge: ")) << lines[0];
    EXPECT_EQ(lines[1], "simulator: ready at " + socketPath + " (--simulator)");
    EXPECT_EQ(lines[2], "in use: simulator");
    // Only the bridge at a bus that has none: nothing can be used.
    run = Cli({"adapters", "--bus", "99"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "bridge: none at /dev/i2c-99",
                                  "simulator: ready at " + socketPath + " (--simulator)", "in use: none"}));

    // A simulator whose adapter was pulled out is running, not missing.
    Ask("SIM UNPLUG");
    QJsonObject json = Json(Cli({"adapters", "--json"}));
    EXPECT_EQ(json["ok"].toBool(), false);
    EXPECT_EQ(json["status"].toInt(), 1);
    EXPECT_EQ(json["inUse"].toString(), "none");
    EXPECT_EQ(json["registers"].toArray(), QJsonArray());
    EXPECT_EQ(json["simulator"].toObject()["socket"].toString().toStdString(), socketPath);
    EXPECT_EQ(json["simulator"].toObject()["state"].toString(), "unplugged");
    EXPECT_EQ(Lines(Cli({"adapters"}).out)[1],
              "simulator: unplugged (the simulator at " + socketPath + " runs, its adapter unplugged)");

    // With no adapter a device command fails with status 1 and says why.
    run = Cli({"read", "d9"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "qmx4600-cli: no adapter: no USB-to-I2C bridge is plugged in and no simulator answers at " +
                  socketPath + "\n");
}

TEST_F(CliProgramTest, DumpListsEveryRegisterOfTheMapWithNameAndBytes) {
    ChangeOnDevice("WRITE 1b d9 4 00 00 00 50");
    TConfigDataUnit table;
    ASSERT_TRUE(table.ReadMapFile(folder.Path("QMX4600.addr")));
    int defined = 0;
    for (int s = 0; s <= 0xFF; ++s)
        defined += table.GetSize(s) > 0 ? 1 : 0;

    const CliRun run = Cli({"dump"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_EQ(static_cast<int>(lines.size()), defined);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0xd9 r_master_vol  00 00 00 50"), lines.end());
    EXPECT_EQ(lines.front(), "0x00 r_clock_ctrl  " + DeviceRegisters()["00"]);

    const QJsonObject json = Json(Cli({"dump", "--json"}));
    EXPECT_EQ(json["registers"].toArray().size(), defined);
}

// The check after programming a board: a register the device no longer
// holds as the file says is listed, and the status is 1.
TEST_F(CliProgramTest, VerifyCatchesARegisterChangedOnTheDevice) {
    ASSERT_EQ(Cli({"write", "d9", "00", "00", "00", "50"}).status, 0);
    CliRun run = Cli({"save", "board.cfg"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Cli({"verify", "board.cfg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("all ")) << run.out;

    ChangeOnDevice("WRITE 1b d9 4 00 00 00 48");
    Transfers();
    run = Cli({"verify", "board.cfg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0xd9 r_master_vol  file: 00 00 00 50 (-2 dB)  device: 00 00 00 48 (0 dB)\n");
    EXPECT_TRUE(run.err.starts_with("qmx4600-cli: 1 of ")) << run.err;
    EXPECT_NE(run.err.find(" register differs from board.cfg"), std::string::npos) << run.err;
    // verify only reads.
    const std::vector<std::string> transfers = Transfers();
    EXPECT_FALSE(transfers.empty());
    for (const std::string& transfer : transfers)
        EXPECT_TRUE(transfer.starts_with("READ 1b ")) << transfer;

    const QJsonObject json = Json(Cli({"verify", "board.cfg", "--json"}));
    EXPECT_EQ(json["ok"].toBool(), false);
    EXPECT_EQ(json["status"].toInt(), 1);
    EXPECT_TRUE(json["error"].toString().startsWith("1 of ")) << json["error"].toString().toStdString();
    EXPECT_EQ(json["differences"].toInt(), 1);
    const QJsonArray registers = json["registers"].toArray();
    EXPECT_EQ(json["count"].toInt(), registers.size());
    QJsonArray differing;
    for (const QJsonValue& row : registers)
        if (row.toObject()["differs"].toBool())
            differing.append(row);
    EXPECT_EQ(differing, (QJsonArray{QJsonObject{{"sub", "0xd9"},
                                                 {"name", "r_master_vol"},
                                                 {"file", "00 00 00 50"},
                                                 {"device", "00 00 00 48"},
                                                 {"differs", true}}}));
}

// A register the device does not acknowledge ends the load there: nothing
// after it is sent, the reason names it, and with --mute the device stays
// muted.
TEST_F(CliProgramTest, LoadStopsAtTheRegisterNotAcknowledged) {
    folder.WriteFile("three.cfg", "!r_master_vol\nXd9 00 00 00 50\n!r_ch1_vol\nXd1 00 00 00 60\n"
                                  "!r_ch2_vol\nXd2 00 00 00 70\n");
    ChangeOnDevice("WRITE 1b 0f 1 03");
    TakeLog();
    ASSERT_EQ(Ask("SIM NACK d1"), "OK");
    CliRun run = Cli({"load", "three.cfg", "--mute"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "qmx4600-cli: load of three.cfg stopped: write to 0xd1 r_ch1_vol failed (I2C Error)\n");
    const std::vector<std::string> transfers = Transfers();
    ASSERT_EQ(transfers.size(), 4u);
    EXPECT_EQ(transfers[0], "READ 1b 0f 1 -> STATUS 0");
    EXPECT_EQ(transfers[1], "WRITE 1b 0f 1 ff -> STATUS 0");
    EXPECT_EQ(transfers[2], "WRITE 1b d9 4 00 00 00 50 -> STATUS 0");
    EXPECT_TRUE(transfers[3].starts_with("WRITE 1b d1 4 00 00 00 60 -> STATUS ")) << transfers[3];
    EXPECT_NE(transfers[3], "WRITE 1b d1 4 00 00 00 60 -> STATUS 0");
    EXPECT_EQ(DeviceRegisters()["0f"], "ff");

    ASSERT_EQ(Ask("SIM NACK OFF"), "OK");
    ChangeOnDevice("WRITE 1b 0f 1 03");
    TakeLog();
    run = Cli({"load", "three.cfg", "--mute"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "loaded three.cfg: 3 registers (muted while loading)\n");
    // A file without 0x0f ends with the device's own value from before.
    EXPECT_EQ(Transfers(),
              (std::vector<std::string>{
                  "READ 1b 0f 1 -> STATUS 0", "WRITE 1b 0f 1 ff -> STATUS 0",
                  "WRITE 1b d9 4 00 00 00 50 -> STATUS 0", "WRITE 1b d1 4 00 00 00 60 -> STATUS 0",
                  "WRITE 1b d2 4 00 00 00 70 -> STATUS 0", "WRITE 1b 0f 1 03 -> STATUS 0"}));
}

// A board saved with some channels muted: with --mute every output stays
// muted until the last write, which is the file's own 0x0f, so the check
// that follows finds the board as saved.
TEST_F(CliProgramTest, LoadMuteEndsWithTheFilesOwnMutes) {
    ChangeOnDevice("WRITE 1b 0f 1 0c");
    ChangeOnDevice("WRITE 1b d9 4 00 00 00 50");
    ASSERT_EQ(Cli({"save", "board.cfg"}).status, 0);
    ChangeOnDevice("WRITE 1b 0f 1 00");
    ChangeOnDevice("WRITE 1b d9 4 00 00 00 48");
    TakeLog();

    CliRun run = Cli({"load", "board.cfg", "--mute", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const QJsonObject json = Json(run);
    EXPECT_EQ(json["muted"].toBool(), true);
    const std::vector<std::string> transfers = Transfers();
    ASSERT_GE(transfers.size(), 4u);
    EXPECT_EQ(transfers[0], "READ 1b 0f 1 -> STATUS 0");
    EXPECT_EQ(transfers[1], "WRITE 1b 0f 1 ff -> STATUS 0");
    EXPECT_EQ(transfers.back(), "WRITE 1b 0f 1 0c -> STATUS 0");
    // 0x0f is written twice only: muted first, the file's value last.
    int softMuteWrites = 0;
    for (const std::string& transfer : transfers)
        softMuteWrites += transfer.starts_with("WRITE 1b 0f ") ? 1 : 0;
    EXPECT_EQ(softMuteWrites, 2);
    EXPECT_EQ(json["writes"].toInt(), static_cast<int>(transfers.size()) - 1);
    EXPECT_EQ(json["count"].toInt(), json["registers"].toArray().size());

    run = Cli({"verify", "board.cfg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(DeviceRegisters()["0f"], "0c");
}

// The registers the tool's own saves leave out are sent only when asked.
TEST_F(CliProgramTest, LoadSendsLeftOutRegistersOnlyWithAll) {
    folder.WriteFile("factory.cfg", "Xd9 00 00 00 50\nX25 5a\n");
    CliRun run = Cli({"load", "factory.cfg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Transfers(), std::vector<std::string>{});
    run = Cli({"load", "factory.cfg", "--all"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"WRITE 1b d9 4 00 00 00 50 -> STATUS 0",
                                                     "WRITE 1b 25 1 5a -> STATUS 0"}));
}

// A register the device does not acknowledge ends every reading command
// with status 1 and its name, and a save then leaves no file.
TEST_F(CliProgramTest, ReadingStopsAtTheRegisterNotAcknowledged) {
    folder.WriteFile("vol.cfg",
                     "Xd9 00 00 00 50\nX41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                     "00 00 00 00 00 00 00 00 00 00 00 00\n");
    ASSERT_EQ(Ask("SIM NACK 41"), "OK");
    const std::string reason = "read from 0x41 r_A_to_ipmix[1] failed (I2C Error)";
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"read", "41"}, "read: " + reason},
        {{"dump"}, "reading the device stopped: " + reason},
        {{"save", "out.cfg"}, "reading the device stopped; out.cfg not written: " + reason},
        {{"verify", "vol.cfg"}, "reading the device stopped: " + reason},
        {{"diff", "vol.cfg", "device"}, "reading the device stopped: " + reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "qmx4600-cli: " + c.err + "\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.cfg")));
}

// The whole device saved, changed, loaded back and verified: it ends as it
// began, and the file is the tool's own format.
TEST_F(CliProgramTest, SaveLoadVerifyRoundTripsTheWholeDevice) {
    ChangeOnDevice("WRITE 1b d9 4 00 00 00 50");
    const std::map<std::string, std::string> before = DeviceRegisters();
    CliRun run = Cli({"save", "whole.cfg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("saved ")) << run.out;

    // The file is what the tool's own save writes from the same registers.
    TConfigDataUnit table;
    ASSERT_TRUE(table.ReadMapFile(folder.Path("QMX4600.addr")));
    for (const auto& [sub, hex] : before) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        table.SetData(std::stoi(sub, nullptr, 16), bytes);
    }
    ASSERT_EQ(table.SaveConfigFileNoPrompt(folder.Path("expected.cfg")), SaveOutcome::Saved);
    EXPECT_EQ(ReadFile("whole.cfg"), ReadFile("expected.cfg"));

    ASSERT_EQ(Cli({"write", "d9", "00", "00", "00", "90"}).status, 0);
    ASSERT_EQ(Cli({"write", "41", "01", "02", "03", "04", "05", "06", "07", "08", "09", "0a",
                   "0b",    "0c", "0d", "0e", "0f", "10", "11", "12", "13", "14", "15", "16",
                   "17",    "18", "19", "1a", "1b", "1c", "1d", "1e", "1f", "20"})
                  .status,
              0);
    run = Cli({"verify", "whole.cfg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.out).size(), 2u) << run.out;

    run = Cli({"load", "whole.cfg"});
    EXPECT_EQ(run.status, 0) << run.err;
    run = Cli({"verify", "whole.cfg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(DeviceRegisters(), before);
}

TEST_F(CliProgramTest, SaveOfASpanHoldsOnlyThatSpan) {
    const CliRun run = Cli({"save", "mutes.cfg", "--from", "0e", "--to", "0x10", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Json(run)["count"].toInt(), 3);
    EXPECT_EQ(Json(run)["registers"].toArray().size(), 3);
    const std::map<std::string, std::string> device = DeviceRegisters();
    EXPECT_EQ(ReadFile("mutes.cfg"), "!r_serial_format\nX0e " + device.at("0e") + " \n!r_soft_mute\nX0f " +
                                         device.at("0f") + " \n!r_mod_limit\nX10 " + device.at("10") + " \n");
}

// --from and --to are sub-addresses, also when the map keeps its registers
// in other slots: only those registers are read, and the file holds them
// in sub-address order.
TEST_F(CliProgramTest, SaveOfASpanGoesBySubAddressWhateverTheSlots) {
    folder.WriteFile("slots.addr", "#200 0x0e 1 !r_serial_format\n#3 0x0f 1 !r_soft_mute\n"
                                   "#0 0x10 1 !r_mod_limit\n#14 0xd9 4 !r_master_vol\n");
    ChangeOnDevice("WRITE 1b 0e 1 05");
    ChangeOnDevice("WRITE 1b 0f 1 0c");
    ChangeOnDevice("WRITE 1b 10 1 77");
    TakeLog();
    const CliRun run = Cli({"save", "span.cfg", "--from", "0f", "--to", "10", "--map", "slots.addr"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "saved 2 registers to span.cfg\n");
    EXPECT_EQ(ReadFile("span.cfg"), "!r_soft_mute\nX0f 0c \n!r_mod_limit\nX10 77 \n");
    EXPECT_EQ(Transfers(),
              (std::vector<std::string>{"READ 1b 0f 1 -> STATUS 0", "READ 1b 10 1 -> STATUS 0"}));
}

// A target that cannot be written is refused before the device is read.
TEST_F(CliProgramTest, SaveToAPathItCannotWriteReadsNothing) {
    std::filesystem::create_directory(folder.Path("folder.cfg"));
    for (const std::string target : {"nofolder/board.cfg", "folder.cfg"}) {
        SCOPED_TRACE(target);
        const CliRun run = Cli({"save", target, "--json"});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(
            Json(run)["error"].toString().startsWith(QString::fromStdString("cannot write " + target)));
        EXPECT_EQ(Transfers(), std::vector<std::string>{});
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("folder.cfg")));
}

TEST_F(CliProgramTest, DiffComparesFilesAndTheDeviceByName) {
    folder.WriteFile("a.cfg", "Xd9 00 00 00 50\nXd1 00 00 00 48\n");
    folder.WriteFile("b.cfg", "Xd9 00 00 00 50\nXd1 00 00 00 60\n");
    CliRun run = Cli({"diff", "a.cfg", "b.cfg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0xd1 r_ch1_vol  A: 00 00 00 48 (0 dB)  B: 00 00 00 60 (-6 dB)\n");
    EXPECT_EQ(run.err, "qmx4600-cli: 1 register differs between a.cfg and b.cfg\n");

    run = Cli({"diff", "a.cfg", "a.cfg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "no differences between a.cfg and a.cfg\n");

    // Against the device only the file's registers count.
    ChangeOnDevice("WRITE 1b d9 4 00 00 00 50");
    ChangeOnDevice("WRITE 1b d1 4 00 00 00 60");
    run = Cli({"diff", "device", "b.cfg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const QJsonObject json = Json(Cli({"diff", "a.cfg", "device", "--json"}));
    EXPECT_EQ(json["command"].toString(), "diff");
    EXPECT_EQ(json["status"].toInt(), 1);
    EXPECT_EQ(json["differences"].toInt(), 1);
    // Both sides of every register the file holds; the device's other
    // registers are not differences.
    EXPECT_EQ(json["registers"].toArray(), (QJsonArray{QJsonObject{{"sub", "0xd1"},
                                                                   {"name", "r_ch1_vol"},
                                                                   {"a", "00 00 00 48"},
                                                                   {"b", "00 00 00 60"},
                                                                   {"differs", true}},
                                                       QJsonObject{{"sub", "0xd9"},
                                                                   {"name", "r_master_vol"},
                                                                   {"a", "00 00 00 50"},
                                                                   {"b", "00 00 00 50"},
                                                                   {"differs", false}}}));
}

// One shape for every command: command, ok and status always, registers
// always an array of objects with sub and name, counts as numbers.
TEST_F(CliProgramTest, EveryCommandGivesTheSameJsonShape) {
    folder.WriteFile("one.cfg", "Xd9 00 00 00 50\n");
    const std::vector<std::vector<std::string>> lines = {{"adapters"},
                                                         {"read", "d9"},
                                                         {"write", "d9", "00", "00", "00", "50"},
                                                         {"load", "one.cfg"},
                                                         {"save", "out.cfg"},
                                                         {"dump"},
                                                         {"verify", "one.cfg"},
                                                         {"diff", "one.cfg", "device"}};
    for (std::vector<std::string> line : lines) {
        SCOPED_TRACE(line.front());
        const std::string command = line.front();
        line.push_back("--json");
        const CliRun run = Cli(line);
        EXPECT_EQ(run.status, 0) << run.err;
        const QJsonObject json = Json(run);
        EXPECT_EQ(json["command"].toString().toStdString(), command);
        EXPECT_EQ(json["ok"].toBool(false), true);
        EXPECT_EQ(json["status"].toInt(-1), 0);
        EXPECT_FALSE(json.contains("error"));
        ASSERT_TRUE(json["registers"].isArray());
        for (const QJsonValue& entry : json["registers"].toArray()) {
            EXPECT_TRUE(entry.toObject()["sub"].toString().startsWith("0x"));
            EXPECT_TRUE(entry.toObject()["name"].isString());
        }
        if (command != "adapters" && command != "read" && command != "write")
            EXPECT_EQ(json["count"].toInt(-1), json["registers"].toArray().size());
    }
}

TEST_F(CliProgramTest, EveryCommandHasItsHelp) {
    const std::vector<std::string> commands = {"adapters", "read", "write",  "load",
                                               "save",     "dump", "verify", "diff"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const CliRun run = Cli({command, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("Usage: qmx4600-cli " + command)) << run.out;
        EXPECT_NE(run.out.find("--json"), std::string::npos);
        for (const std::string& line : Lines(run.out))
            EXPECT_LE(line.size(), 80u) << line;
    }
    for (const std::string option : {"--help", "-h"}) {
        const CliRun run = Cli({option});
        EXPECT_EQ(run.status, 0);
        const std::vector<std::string> lines = Lines(run.out);
        // Each command on a line of its own with what it does.
        for (const std::string& command : commands) {
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& text) {
                return text.starts_with("  " + command + " ");
            });
            ASSERT_NE(line, lines.end()) << command << "\n" << run.out;
            EXPECT_GT(line->find_first_not_of(' ', command.size() + 2), command.size() + 2) << *line;
            EXPECT_GT(line->size(), 24u) << *line;
        }
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 80u) << line;
        EXPECT_NE(run.out.find("8 is 0x08"), std::string::npos) << run.out;
    }
    const CliRun version = Cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "qmx4600-cli 1.0\n");
    EXPECT_EQ(Transfers(), std::vector<std::string>{});
}

// "--" ends the options: a file whose name begins with "-" is an operand.
TEST_F(CliProgramTest, OperandsAfterTheEndOfOptions) {
    folder.WriteFile("-board.cfg", "Xd9 00 00 00 50\n");
    EXPECT_EQ(Cli({"load", "-board.cfg"}).status, 2);
    const CliRun run = Cli({"load", "--map=QMX4600.addr", "--", "-board.cfg"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Transfers(), std::vector<std::string>{"WRITE 1b d9 4 00 00 00 50 -> STATUS 0"});
}

// An adapter that goes away in the middle of a command (the simulator
// killed or frozen) is a "USB Error", as the tool's status area says; a
// device that does not answer on a working adapter stays an "I2C Error".
TEST_F(CliProgramTest, AnAdapterThatWentAwayIsAUsbError) {
    folder.WriteFile("two.cfg", "Xd9 00 00 00 50\nXd1 00 00 00 60\n");
    const struct {
        const char* label;
        FakeLineServer::Action gone;
    } cases[] = {{"killed", FakeLineServer::Action::Close}, {"frozen", FakeLineServer::Action::Silence}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string socket = folder.Path(std::string(c.label) + ".sock");
        std::mutex mutex;
        std::vector<std::string> requests;
        FakeLineServer server(socket, [&](const std::string& request) {
            const std::lock_guard<std::mutex> lock(mutex);
            requests.push_back(request);
            // Ready for the command's connect and its first write; after that
            // the adapter is gone for every question, a fresh connect too.
            if (requests.size() == 1)
                return FakeLineServer::Response{FakeLineServer::Action::Reply, "STATUS 0"};
            if (requests.size() == 2)
                return FakeLineServer::Response{FakeLineServer::Action::Reply, "STATUS 0"};
            return FakeLineServer::Response{c.gone, ""};
        });
        const CliRun run = Cli({"load", "two.cfg", "--simulator=" + socket});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "qmx4600-cli: load of two.cfg stopped: write to 0xd1 r_ch1_vol failed (USB Error)\n");
        const std::lock_guard<std::mutex> lock(mutex);
        ASSERT_GE(requests.size(), 3u);
        EXPECT_EQ(requests[0], "CONNECT");
        EXPECT_EQ(requests[1], "WRITE 1b d9 4 00 00 00 50");
        EXPECT_EQ(requests[2], "WRITE 1b d1 4 00 00 00 60");
    }
    // The real simulator, chosen by its socket, never saw any of it.
    EXPECT_EQ(Transfers(), std::vector<std::string>{});
}

// --bus keeps to the bridge at that bus: the simulator is not used even
// though it runs.
TEST_F(CliProgramTest, BusChoosesOnlyThatBridge) {
    const CliRun run = Cli({"read", "d9", "--bus", "99"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qmx4600-cli: no adapter: /dev/i2c-99 is not a USB-to-I2C bridge the tool knows\n");
    EXPECT_EQ(Transfers(), std::vector<std::string>{});
    EXPECT_EQ(Cli({"read", "d9", "--simulator"}).out, "00 00 00 48\n");
}

} // namespace
