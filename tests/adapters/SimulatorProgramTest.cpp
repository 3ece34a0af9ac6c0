/*
 * Drives the simulator program as a separate process over its Unix socket line protocol and checks
 * each reply, the transfer record, the register dump, its signal and socket handling and its
 * command-line options. Most tests start it through SimulatorFixture, talk through Ask on the
 * fixture's control connection and read the record back with TakeLog, which empties it. Other
 * tests open their own connections or run the program as a --send client through popen. The last
 * two put the tool's transport, TI2CForm over SimulatorSocketAdapter, in front of it, with
 * RecordingUi catching what the user would see.
 */
#include "Configdataunit.h"
#include "I2cunit.h"
#include "PowerOnImage.h"
#include "SimulatedQmx4600.h"
#include "SimulatorCommands.h"
#include "SimulatorFixture.h"
#include "SimulatorSocketAdapter.h"
#include "TestSockets.h"
#include "VirtualAdapterProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace {

// The device's map file, found through a build-time directory macro; the dump and transport tests
// take each register's size from it.
const std::string MapFile = std::string(QMX_SOURCE_DATA_DIR) + "/QMX4600.addr";

// An empty subclass that gives these tests their own suite name over the fixture's process and
// connection handling.
class SimulatorProgramTest : public SimulatorFixture {};

// One request line and the reply expected to it, both without the line end.
struct Exchange {
    const char* request;
    const char* reply; // a reply ending in '*' is matched by its beginning
};

// One client's conversation with a fresh simulator, request by request.
TEST_F(SimulatorProgramTest, AnswersEveryRequestAsTheProtocolSays) {
    // Order matters, since each reply depends on what earlier lines left behind. The second RESET
    // brings d9 back to 00 00 00 48 rather than the 50 written. Hex is taken in either case and
    // answered in lower case, and a count of 0 gives a bare STATUS 0. NACK d9 fails only d9 while
    // 0f still answers, and ff fills every byte of a failed read. Address 1c never answers. After
    // UNPLUG even CONNECT gets STATUS 7 until PLUG.
    const Exchange conversation[] = {
        {"CONNECT", "STATUS 0"},
        {"RESET", "OK reset done"},
        {"WRITE 1b d9 4 00 00 00 50", "STATUS 0"},
        {"READ 1b d9 4", "STATUS 0 00 00 00 50"},
        {"READ 1B D9 4", "STATUS 0 00 00 00 50"},
        {"WRITE 1B D9 4 AB cd Ef 01", "STATUS 0"},
        {"READ 1b d9 4", "STATUS 0 ab cd ef 01"},
        {"RESET", "OK reset done"},
        {"READ 1b d9 4", "STATUS 0 00 00 00 48"},
        {"READ 1b 00 1", "STATUS 0 6c"},
        {"READ 1b 00 0", "STATUS 0"},
        {"SIM RATE 192000", "OK"},
        {"READ 1b 00 1", "STATUS 0 ec"},
        {"SIM MCLK 512", "OK"},
        {"READ 1b 00 1", "STATUS 0 f4"},
        {"SIM RATE 44100", "OK"},
        {"SIM MCLK 64", "OK"},
        {"READ 1b 00 1", "STATUS 0 40"},
        {"SIM RATE 12345", "ERROR *"},
        {"SIM MCLK 100", "ERROR *"},
        {"SIM NACK d9", "OK"},
        {"READ 1b d9 4", "STATUS 2 ff ff ff ff"},
        {"WRITE 1b d9 1 01", "STATUS 2"},
        {"READ 1b 0f 1", "STATUS 0 00"},
        {"SIM NACK ALL", "OK"},
        {"READ 1b 0f 1", "STATUS 2 ff"},
        {"SIM NACK OFF", "OK"},
        {"READ 1b d9 4", "STATUS 0 00 00 00 48"},
        {"READ 1c 0f 1", "STATUS 2 ff"},
        {"SIM UNPLUG", "OK"},
        {"CONNECT", "STATUS 7"},
        {"READ 1b 0f 1", "STATUS 7 ff"},
        {"SIM PLUG", "OK"},
        {"CONNECT", "STATUS 0"},
    };
    StartSimulator();
    for (const Exchange& e : conversation) {
        SCOPED_TRACE(e.request);
        const std::string reply = Ask(e.request);
        const std::string expected = e.reply;
        // A trailing '*' turns the check into a prefix match, so "ERROR *" accepts any error text.
        if (expected.ends_with('*'))
            EXPECT_TRUE(reply.starts_with(expected.substr(0, expected.size() - 1))) << reply;
        else
            EXPECT_EQ(reply, expected);
    }
}

TEST_F(SimulatorProgramTest, GarbageGetsAnErrorAndTheConnectionGoesOn) {
    // Each line breaks the grammar in one way: a lower-case name, a missing or extra field, a
    // doubled or trailing space, one-digit hex, a count out of range, a byte count that disagrees
    // with the bytes given, or lower-case "all".
    const char* garbage[] = {
        "",
        "HELLO",
        "connect",
        "CONNECT now",
        "RESET 1",
        "READ 1b 00",
        "READ 1b 0 1",
        "READ 1b 00 x",
        "READ 1b 00 -1",
        "READ 1b 00 1 extra",
        "READ  1b 00 1",
        "READ 1b 00 1 ",
        "READ 1b 00 100000",
        "WRITE 1b d9 2 00",
        "WRITE 1b d9 1 00 00",
        "WRITE 1b d9 1 0g",
        "WRITE 1b d9",
        "SIM",
        "SIM FOO",
        "SIM NACK",
        "SIM NACK 1",
        "SIM NACK all",
        "SIM RATE",
        "SIM RATE fast",
        "SIM LOG now",
        "\x01\x02\xff",
    };
    StartSimulator();
    for (const char* line : garbage) {
        SCOPED_TRACE(line);
        // The failure message asks CONNECT again, so a failing line also shows whether the
        // connection still answers; gtest builds that message only when the check fails.
        EXPECT_TRUE(Ask(line).starts_with("ERROR ")) << Ask("CONNECT");
    }
    // The record holds only this CONNECT, so none of the refused lines above was logged as a
    // transfer.
    EXPECT_EQ(Ask("CONNECT"), "STATUS 0");
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"CONNECT -> STATUS 0"})
        << "refused requests are not transfers";
}

// An ERROR reply is a protocol line like any other: printable ASCII, the
// request it quotes escaped where it is not, and it says what the request
// needs.
TEST_F(SimulatorProgramTest, ErrorRepliesArePrintableAndSayWhatIsNeeded) {
    const Exchange conversation[] = {
        {"\x01\x02\xff", R"(ERROR unknown request '\x01\x02\xff')"},
        {"HE\x7fLO\\", R"(ERROR unknown request 'HE\x7fLO\x5c')"},
        {"\xc3\xa9t\xc3\xa9 1", R"(ERROR unknown request '\xc3\xa9t\xc3\xa9')"},
        {"SIM NACK", "ERROR SIM NACK takes a sub-address (hex), ALL or OFF"},
        {"SIM NACK d9 e0", "ERROR SIM NACK takes a sub-address (hex), ALL or OFF"},
        {"SIM NACK 1", "ERROR SIM NACK takes a sub-address (hex), ALL or OFF"},
        {"SIM FOO", "ERROR unknown SIM control; known: RATE, MCLK, NACK, UNPLUG, PLUG, DUMP, LOG"},
        {"SIM", "ERROR unknown SIM control; known: RATE, MCLK, NACK, UNPLUG, PLUG, DUMP, LOG"},
        {"SIM LOG now", "ERROR SIM LOG takes no arguments"},
        {"SIM UNPLUG 1", "ERROR SIM UNPLUG takes no arguments"},
    };
    StartSimulator();
    for (const Exchange& e : conversation) {
        SCOPED_TRACE(e.request);
        EXPECT_EQ(Ask(e.request), e.reply);
    }
    // A NUL inside the line, and a long run of bytes that are not ASCII, of
    // which the reply quotes the first 40.
    EXPECT_EQ(Ask(std::string("CON\0NECT", 8)), R"(ERROR unknown request 'CON\x00NECT')");
    std::string quoted;
    // Forty escapes of four characters each, 160 characters in all, are what the 300-byte request
    // is cut to in the quote.
    for (int i = 0; i < 40; ++i)
        quoted += R"(\xff)";
    EXPECT_EQ(Ask(std::string(300, '\xff')), "ERROR unknown request '" + quoted + "'");
    EXPECT_EQ(Ask("CONNECT"), "STATUS 0") << "SIM UNPLUG 1 was refused, not carried out";
}

// The SIM controls (NACK, DUMP) are not transfers and are not logged, but the WRITE refused with
// STATUS 2 is. READ lines carry the status without the bytes read.
TEST_F(SimulatorProgramTest, LogRecordsEachAdapterCallOnceWithItsStatus) {
    StartSimulator();
    Ask("CONNECT");
    Ask("RESET");
    Ask("SIM NACK 0f");
    Ask("WRITE 1b 0f 1 ff");
    Ask("READ 1b 00 1");
    Ask("SIM DUMP");
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"CONNECT -> STATUS 0", "RESET -> OK", "WRITE 1b 0f 1 ff -> STATUS 2",
                                        "READ 1b 00 1 -> STATUS 0"}));
    EXPECT_EQ(Ask("SIM LOG"), "LOG 0") << "the record starts again after each SIM LOG";
}

// More transfers than the record keeps: the oldest lines go, and SIM LOG still
// answers with all it kept, the newest last.
TEST_F(SimulatorProgramTest, LogKeepsTheNewestTransfersWithinItsSize) {
    StartSimulator();
    constexpr int Writes = 400; // of about 3 KB each: far more than the record keeps
    std::vector<std::string> requests;
    for (int i = 0; i < Writes; ++i) {
        // Every write is as long as a transfer may be, so a few hundred of them overflow the
        // record.
        std::vector<uint8_t> bytes(VirtualAdapter::MaxTransferBytes, 0x5A);
        // The counter's low and high bytes make each request unique, so each log line can be
        // matched to its request; write 300 (0x12c) starts with 2c 01.
        bytes[0] = static_cast<uint8_t>(i);
        bytes[1] = static_cast<uint8_t>(i >> 8);
        requests.push_back(VirtualAdapter::WriteRequest(0x1B, 0xD9, bytes));
        ASSERT_TRUE(Ask(requests.back()).starts_with("STATUS ")) << i;
    }
    const std::vector<std::string> log = TakeLog();
    ASSERT_FALSE(log.empty());
    ASSERT_LT(log.size(), requests.size()) << log.front();
    size_t bytes = 0;
    // The record keeps an unbroken tail: with 400 requests and, say, 37 lines kept, log[0] must be
    // request 363.
    const size_t first = requests.size() - log.size();
    for (size_t k = 0; k < log.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(log[k].starts_with(requests[first + k] + " -> STATUS ")) << log[k].substr(0, 40);
        // Each line is counted with one byte beyond its text, which is the measure held against
        // MaxRecordBytes below.
        bytes += log[k].size() + 1;
    }
    EXPECT_LE(bytes, SimulatorCommands::MaxRecordBytes);
    // The lines are all about the same length, so one more of the newest's size must not fit; the
    // record dropped no more than it had to.
    EXPECT_GT(bytes + log.back().size() + 1, SimulatorCommands::MaxRecordBytes)
        << "the record keeps all that fits";
    EXPECT_EQ(Ask("SIM LOG"), "LOG 0");
}

// The dump shows every register of the map, at its size, in sub-address order.
TEST_F(SimulatorProgramTest, DumpIsTheWholeRegisterImage) {
    StartSimulator();
    Ask("WRITE 1b d9 4 00 00 00 50");
    Ask("SIM RATE 96000");
    const SimulatedQmx4600::RegisterSizes sizes = SimulatedQmx4600::SizesFromMapFile(MapFile);
    std::string expected = "REGS";
    // All 256 sub-addresses are walked. PowerOnRegister gives no bytes for one the map does not
    // size, and that one is left out of the dump.
    for (int s = 0; s < 256; ++s) {
        std::vector<uint8_t> bytes = PowerOnRegister(static_cast<uint8_t>(s), sizes[s]);
        if (bytes.empty())
            continue;
        // The two registers this test changed replace their power-on values; every other register
        // must still read as at power-on.
        if (s == 0x00)
            bytes = {0xAC}; // 96 kHz at 256 x fs
        if (s == 0xD9)
            bytes = {0x00, 0x00, 0x00, 0x50};
        // Each entry is a space, the sub-address, a colon and the register's bytes run together
        // without spaces.
        expected += " " + VirtualAdapter::HexByte(static_cast<uint8_t>(s)) + ":";
        for (uint8_t b : bytes)
            expected += VirtualAdapter::HexByte(b);
    }
    EXPECT_EQ(Ask("SIM DUMP"), expected);
}

TEST_F(SimulatorProgramTest, OverlongRequestIsRefusedAndTheConnectionDropped) {
    StartSimulator();
    // 5000 characters exceed the 4096 limit. The reply arrives before the simulator drops this
    // connection, which the next read sees as -ECONNRESET.
    EXPECT_EQ(Ask(std::string(5000, 'A')), "ERROR request longer than 4096 characters");
    std::string line;
    EXPECT_EQ(control.ReadLine(line, std::chrono::seconds(5)), -ECONNRESET);
    // A fresh connection shows that dropping one client does not stop the listener.
    LineConnection other;
    ASSERT_EQ(other.Connect(socketPath, std::chrono::seconds(5)), 0);
    EXPECT_EQ(other.Exchange("CONNECT", line, std::chrono::seconds(5)), 0);
    EXPECT_EQ(line, "STATUS 0") << "the simulator serves on";
}

TEST_F(SimulatorProgramTest, ServesSeveralClientsAtOnce) {
    StartSimulator();
    // A second client sees the device state the first one wrote, and the two connections take
    // turns.
    LineConnection tool;
    ASSERT_EQ(tool.Connect(socketPath, std::chrono::seconds(5)), 0);
    std::string reply;
    ASSERT_EQ(tool.Exchange("WRITE 1b d9 4 00 00 00 50", reply, std::chrono::seconds(5)), 0);
    EXPECT_EQ(reply, "STATUS 0");
    EXPECT_EQ(Ask("READ 1b d9 4"), "STATUS 0 00 00 00 50");
    ASSERT_EQ(tool.Exchange("READ 1b d9 4", reply, std::chrono::seconds(5)), 0);
    EXPECT_EQ(reply, "STATUS 0 00 00 00 50");
}

// A burst of clients while the simulator cannot take them (stopped for a
// moment): every connection waits in the listener's queue, none is refused,
// and each is served once the simulator runs again.
TEST_F(SimulatorProgramTest, BurstOfClientsIsQueuedAndServed) {
    StartSimulator();
    const sockaddr_un address = TestSocketAddress(socketPath);
    // SIGSTOP keeps the simulator from accepting, so every connection below has to wait in the
    // listen queue.
    simulator.Signal(SIGSTOP);
    std::vector<int> clients;
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        // With SOCK_NONBLOCK, a connect that finds the queue full fails at once instead of
        // blocking, so refused counts the connections the queue could not hold.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            clients.push_back(fd);
        } else {
            ++refused;
            ::close(fd);
        }
    }
    simulator.Signal(SIGCONT);
    EXPECT_EQ(refused, 0);
    // The value expected is the power-on one a fresh simulator gives for d9, as after RESET in the
    // first test.
    const std::string request = "READ 1b d9 4\n";
    for (const int fd : clients)
        EXPECT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    int answered = 0;
    for (const int fd : clients) {
        std::string reply;
        pollfd wait{fd, POLLIN, 0};
        // Reads until a whole line has arrived, the peer has closed, or five seconds pass with
        // nothing to read.
        while (reply.find('\n') == std::string::npos && ::poll(&wait, 1, 5000) == 1) {
            char chunk[64];
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0)
                break;
            reply.append(chunk, static_cast<size_t>(n));
        }
        // A true comparison adds one.
        answered += reply == "STATUS 0 00 00 00 48\n";
        ::close(fd);
    }
    EXPECT_EQ(answered, static_cast<int>(clients.size()));
}

TEST_F(SimulatorProgramTest, PrintsEachTransferItReceives) {
    // Started with an empty option list rather than the fixture's default. SIM DUMP is not a
    // transfer and prints nothing, so the line after the WRITE is the READ.
    StartSimulator({});
    Ask("WRITE 1b d9 4 00 00 00 50");
    Ask("SIM DUMP");
    Ask("READ 1b d9 4");
    EXPECT_EQ(simulator.ReadOutputLine(), "WRITE 1b d9 4 00 00 00 50 -> STATUS 0");
    EXPECT_EQ(simulator.ReadOutputLine(), "READ 1b d9 4 -> STATUS 0");
}

TEST_F(SimulatorProgramTest, RemovesItsSocketOnEveryStopSignal) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        StartSimulator();
        // The control connection is closed before the signal; the program must then exit with 0
        // and leave no socket file behind.
        control.Close();
        EXPECT_EQ(simulator.Stop(signal), 0);
        EXPECT_FALSE(std::filesystem::exists(socketPath));
    }
}

TEST_F(SimulatorProgramTest, TakesOverAStaleSocket) {
    // A socket file that no process listens on is in the way, and the simulator must still take
    // the path and serve.
    LeaveStaleSocket(socketPath);
    StartSimulator();
    EXPECT_EQ(Ask("CONNECT"), "STATUS 0");
}

TEST_F(SimulatorProgramTest, RefusesASocketThatIsServedOrIsNoSocket) {
    StartSimulator();
    // A second simulator on a path already served must fail to start with exit code 1 and leave
    // the first one's socket working.
    SimulatorProcess second(QMX4600_SIM_EXECUTABLE, socketPath);
    EXPECT_FALSE(second.Start({"--quiet"}));
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_EQ(Ask("CONNECT"), "STATUS 0") << "the first simulator keeps its socket";

    // A path to an ordinary file is refused as well, with exit code 1, and the file keeps its
    // contents.
    folder.WriteFile("notes.txt", "keep me\n");
    SimulatorProcess third(QMX4600_SIM_EXECUTABLE, folder.Path("notes.txt"));
    EXPECT_FALSE(third.Start({"--quiet"}));
    EXPECT_EQ(third.ExitCode(), 1);
    std::ifstream notes(folder.Path("notes.txt"));
    std::string text;
    std::getline(notes, text);
    EXPECT_EQ(text, "keep me");
}

TEST_F(SimulatorProgramTest, CommandLineSetsTheDevice) {
    StartSimulator({"--quiet", "--rate", "192000", "--mclk", "512", "--nack", "d9"});
    // The options give the same reads as SIM RATE 192000, SIM MCLK 512 and SIM NACK d9 sent at run
    // time in the first test.
    EXPECT_EQ(Ask("READ 1b 00 1"), "STATUS 0 f4");
    EXPECT_EQ(Ask("READ 1b d9 4"), "STATUS 2 ff ff ff ff");

    SimulatorProcess wrong(QMX4600_SIM_EXECUTABLE, folder.Path("other.sock"));
    // A bad option value exits with 2, unlike the 1 used when the socket cannot be had.
    EXPECT_FALSE(wrong.Start({"--rate", "1000"}));
    EXPECT_EQ(wrong.ExitCode(), 2);
}

// One --send run: the line sent, how the socket is named, and the exact output and exit code
// expected.
struct SentLine {
    const char* line;
    bool socketOption; // else the socket is found through QMX4600_SIM_SOCKET
    const char* output;
    int exitCode;
};

// The program as its own client: runs `qmx4600-sim [--socket PATH] --send LINE`
// and takes what it prints and its exit code.
std::pair<std::string, int> RunClient(const SentLine& sent, const std::string& socketPath) {
    // The line goes to the shell in single quotes, so its spaces reach the program as one
    // argument.
    std::string command = std::string(QMX4600_SIM_EXECUTABLE) + " --send '" + sent.line + "'";
    if (sent.socketOption)
        command += " --socket " + socketPath;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {"cannot run " + command, -1};
    std::string output;
    char chunk[4096];
    // Reads the child's standard output up to end of file, 4096 bytes at a time.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    const int status = ::pclose(pipe);
    // pclose gives the wait status; a client ended by a signal gives -1 instead of an exit code.
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(SimulatorProgramTest, SendSteersARunningSimulator) {
    // A STATUS reply exits with 0, even STATUS 2, and an ERROR exits with 1. The first SIM LOG
    // lists only the two READs, since the SIM lines are not transfers, and the second finds the
    // record emptied.
    const SentLine lines[] = {
        {"SIM RATE 192000", false, "OK\n", 0},
        {"READ 1b 00 1", true, "STATUS 0 ec\n", 0},
        {"SIM NACK d9", true, "OK\n", 0},
        {"READ 1b d9 4", true, "STATUS 2 ff ff ff ff\n", 0},
        {"SIM LOG", true, "LOG 2\nREAD 1b 00 1 -> STATUS 0\nREAD 1b d9 4 -> STATUS 2\n", 0},
        {"SIM LOG", true, "LOG 0\n", 0},
        {"SIM RATE 12345", true, "ERROR SIM RATE takes a rate the device detects\n", 1},
        {"HELLO", false, "ERROR unknown request 'HELLO'\n", 1},
    };
    StartSimulator();
    for (const SentLine& sent : lines) {
        SCOPED_TRACE(sent.line);
        const auto [output, exitCode] = RunClient(sent, socketPath);
        EXPECT_EQ(output, sent.output);
        EXPECT_EQ(exitCode, sent.exitCode);
    }
    EXPECT_EQ(Ask("READ 1b 00 1"), "STATUS 0 ec") << "the simulator serves on as steered";

    control.Close();
    simulator.Stop();
    // With the simulator stopped, the client prints nothing and exits with 1.
    const auto [output, exitCode] = RunClient({"SIM LOG", true, "", 1}, socketPath);
    EXPECT_EQ(output, "");
    EXPECT_EQ(exitCode, 1) << "no simulator to send to";
}

// A program that never says "serving" is killed, however long it would run.
TEST_F(SimulatorProgramTest, ProgramThatDoesNotServeIsKilled) {
    // Two scripts that would run for ten seconds without printing "serving": one closes its
    // output, the other prints some other text.
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"closes its output", "exec sleep 10 >/dev/null\n"},
        {"says something else", "echo starting\nexec sleep 10\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteFile("hangs.sh", std::string("#!/bin/sh\n") + c.script);
        // owner_all gives the owner execute permission, so the script can be run as a program.
        std::filesystem::permissions(folder.Path("hangs.sh"), std::filesystem::perms::owner_all);
        SimulatorProcess hanging(folder.Path("hangs.sh"), socketPath);
        EXPECT_FALSE(hanging.Start());
        EXPECT_FALSE(hanging.IsRunning());
        // The fixture reports death by SIGKILL as 128 + SIGKILL, that is 137, so Start killed the
        // script instead of waiting out its sleep.
        EXPECT_EQ(hanging.ExitCode(), 128 + SIGKILL);
    }
}

// Records each bus status with its colour and counts error dialogs and found-again notices;
// AskHrCheck always answers No.
class RecordingUi : public ITransportUi {
public:
    void SetBusStatus(const std::string& text, Rgb colour) override { statuses.push_back({text, colour}); }
    void ShowCommunicationError() override { ++dialogs; }
    HrCheckAnswer AskHrCheck(const std::string&) override { return HrCheckAnswer::No; }
    void ShowDeviceFoundAgain() override { ++foundAgain; }
    std::vector<std::pair<std::string, Rgb>> statuses;
    int dialogs = 0;
    int foundAgain = 0;
};

// The tool's start-up through the real transport: reset, then every register
// of the map read at its size; the simulator going away shows as a bus error,
// and coming back is found by the device-change query.
TEST_F(SimulatorProgramTest, TransportStartsUpLosesAndFindsTheSimulator) {
    StartSimulator();
    RecordingUi ui;
    // The transport owns the socket adapter, and after SetBus the table reads registers through
    // the transport.
    TI2CForm transport(std::make_unique<SimulatorSocketAdapter>(), &ui);
    TConfigDataUnit table;
    ASSERT_TRUE(table.ReadMapFile(MapFile));
    table.SetBus(&transport);

    transport.OpenAdapter();
    ASSERT_TRUE(transport.IsUsbConnected());
    // Set after the CONNECT and RESET that OpenAdapter sends (the first two log lines expected
    // below), so register 00 is read back at 88.2 kHz.
    ASSERT_EQ(Ask("SIM RATE 88200"), "OK");
    table.ReadRegisters(0x00, 0xFF);
    EXPECT_TRUE(transport.IsTransferOk());

    // Start-up must be exactly CONNECT, RESET and one READ for each register the map sizes, at its
    // size and in sub-address order.
    std::vector<std::string> expected = {"CONNECT -> STATUS 0", "RESET -> OK"};
    for (int s = 0x00; s <= 0xFE; ++s)
        if (table.GetSize(s) > 0)
            expected.push_back(VirtualAdapter::ReadRequest(0x1B, static_cast<uint8_t>(s), table.GetSize(s)) +
                               " -> STATUS 0");
    EXPECT_EQ(TakeLog(), expected);
    EXPECT_EQ(table.GetData(0x00), std::vector<uint8_t>{0x8C}) << "88.2 kHz at 256 x fs";
    EXPECT_EQ(table.GetData(0xD9), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x48}));
    // A clean start sets no status at all.
    EXPECT_TRUE(ui.statuses.empty());

    control.Close();
    simulator.Stop();
    // Preset so the check below can see that the failed read left the byte untouched.
    uint8_t byte = 0x33;
    transport.I2CRead(0x36, 0x00, 1, &byte);
    EXPECT_FALSE(transport.IsTransferOk());
    EXPECT_TRUE(transport.IsErrorReported());
    EXPECT_EQ(ui.dialogs, 1);
    // One failure gives exactly one dialog and one red "I2C Error" status.
    ASSERT_EQ(ui.statuses.size(), 1u);
    EXPECT_EQ(ui.statuses[0].first, "I2C Error");
    EXPECT_EQ(ui.statuses[0].second, Colours::Red);
    EXPECT_EQ(byte, 0x33);

    // With no simulator, the device-change query finds no adapter and raises no found-again
    // notice.
    transport.OnDeviceChange();
    EXPECT_FALSE(transport.IsUsbConnected()) << "no simulator: the query finds no adapter";
    EXPECT_EQ(ui.foundAgain, 0);

    // A new process starts at power-on, so register 00 reads 6c, as on the first test's fresh
    // simulator, and not the 88.2 kHz set earlier.
    StartSimulator();
    transport.OnDeviceChange();
    EXPECT_TRUE(transport.IsUsbConnected());
    EXPECT_TRUE(transport.IsTransferOk());
    EXPECT_EQ(ui.foundAgain, 1) << "the restarted device may differ from what the tool shows";
    EXPECT_EQ(ui.statuses.back().first, "OK");
    EXPECT_EQ(ui.statuses.back().second, Colours::Green);
    transport.I2CRead(0x36, 0x00, 1, &byte);
    EXPECT_TRUE(transport.IsTransferOk());
    EXPECT_EQ(byte, 0x6C);
}

// Any USB event makes the transport ask the adapter again whether it is
// connected. When the simulator answers that question only after the reply
// timeout (here it is frozen for a moment), the tool carries on over the
// connection it has: the next write reaches the device, no error is shown
// and the status stays as it was.
TEST_F(SimulatorProgramTest, LateAnswerToADeviceChangeQueryLeavesTheTransportWorking) {
    StartSimulator();
    RecordingUi ui;
    TI2CForm transport(std::make_unique<SimulatorSocketAdapter>(), &ui);
    transport.OpenAdapter();
    ASSERT_TRUE(transport.IsUsbConnected());

    // Frozen across the query, so its answer arrives only after the reply timeout, then let go
    // before the write.
    simulator.Signal(SIGSTOP);
    transport.OnDeviceChange();
    simulator.Signal(SIGCONT);

    const uint8_t volume[] = {0x00, 0x00, 0x00, 0x50};
    // The write addressed to 0x36 is read back below at 1b through the control connection.
    transport.I2CWrite(0x36, 0xD9, 4, volume);
    EXPECT_TRUE(transport.IsUsbConnected());
    EXPECT_TRUE(transport.IsTransferOk());
    EXPECT_EQ(transport.ConnectionText(), "Connected to USB");
    EXPECT_EQ(ui.dialogs, 0);
    // The message reads front() only when the check fails, which is when statuses is not empty.
    EXPECT_TRUE(ui.statuses.empty()) << ui.statuses.front().first;
    EXPECT_EQ(Ask("READ 1b d9 4"), "STATUS 0 00 00 00 50");
    const std::vector<std::string> log = TakeLog();
    // The write must appear somewhere in the record, whatever else the late query added to it.
    EXPECT_NE(std::find(log.begin(), log.end(), "WRITE 1b d9 4 00 00 00 50 -> STATUS 0"), log.end());
}

} // namespace
