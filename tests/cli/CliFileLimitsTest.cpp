// qmx4600-cli against files that would once hang or kill it: a FIFO given
// for a file, and a file size limit below the file it saves.

#include "CliFixture.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class CliFileLimitsTest : public CliFixture {};

// A FIFO nobody writes to, as an operand or as the register map, is refused
// at once, as a file that cannot be read is; nothing reaches the device.
TEST_F(CliFileLimitsTest, FifoForAFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(folder.Path("fifo.cfg").c_str(), 0644), 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"load", "fifo.cfg"}, {"verify", "fifo.cfg"}, {"diff", "fifo.cfg", "device"}}) {
        SCOPED_TRACE(arguments[0]);
        const CliRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("fifo.cfg"), std::string::npos) << run.err;
        EXPECT_TRUE(Transfers().empty());
    }
    std::filesystem::remove(folder.Path("QMX4600.addr"));
    ASSERT_EQ(::mkfifo(folder.Path("QMX4600.addr").c_str(), 0644), 0);
    const CliRun run = Cli({"read", "d9"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("QMX4600.addr"), std::string::npos) << run.err;
    EXPECT_TRUE(Transfers().empty());
}

// Under a file size limit smaller than the file, the save fails with its
// reason like any save that cannot be written, instead of the program being
// ended by the signal that limit sends.
TEST_F(CliFileLimitsTest, FileSizeLimitFailsTheSaveWithItsReason) {
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder.Path("")));
    process.setChildProcessModifier([] {
        const rlimit limit{200, 200};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QMX4600_CLI_EXECUTABLE, {"save", "whole.cfg"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardError().toStdString(), "qmx4600-cli: cannot write whole.cfg\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("whole.cfg")));
}

} // namespace
