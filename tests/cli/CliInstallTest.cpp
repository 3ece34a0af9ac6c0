// An installation staged in a folder of its own (DESTDIR), as a package is
// built from it: the programs and delivered files where they belong, and the
// installed command-line program finding its installed register map when the
// folder it runs in has none.

#include "CliFixture.h"

#include <QImage>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class CliInstallTest : public CliFixture {
protected:
    // The text of a gzip file, as gzip itself unpacks it.
    static std::string Gunzip(const std::string& file) {
        QProcess gunzip;
        gunzip.start("gzip", {"-dc", QString::fromStdString(file)});
        if (!gunzip.waitForFinished(30000) || gunzip.exitCode() != 0)
            return "gzip -dc failed: " + file;
        return gunzip.readAllStandardOutput().toStdString();
    }

    static std::string ToUpper(std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

TEST_F(CliInstallTest, InstalledProgramsAndFilesAndTheInstalledMap) {
    ASSERT_EQ(StageInstallation(folder.Path("stage")), "");
    const std::string root = folder.Path("stage/usr/");
    for (const char* file :
         {"bin/qmx4600-tool", "bin/qmx4600-sim", "bin/qmx4600-cli", "bin/qmx4600-launcher",
          "share/qmx4600/QMX4600.addr", "share/qmx4600/QMX4600Init.cfg",
          "share/qmx4600/QMX4600BassManOne.cfg", "share/qmx4600/JAZZ48.EQ46XX",
          "share/qmx4600/LoudnessFlat.LD46xx", "share/qmx4600/Drc1MusicModerate48k.DRC46xx",
          "share/qmx4600/QMX4600GUI_OI.PDF", "share/qmx4600/QMX4600EQ.PDF", "share/qmx4600/GreenMultiply.BMP",
          "share/qmx4600/QMX4600BassMan4Ch.jpg", "lib/udev/rules.d/70-qmx4600-i2c-bridges.rules",
          "share/doc/qmx4600-tool/copyright", "share/doc/qmx4600-tool/changelog.gz"})
        EXPECT_TRUE(std::filesystem::is_regular_file(root + file)) << file;
    // The manual pages, the launcher's too, compressed; each unpacks to a page.
    for (const std::string page : {"qmx4600-tool", "qmx4600-sim", "qmx4600-cli", "qmx4600-launcher"}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(std::filesystem::exists(root + "share/man/man1/" + page + ".1"));
        EXPECT_TRUE(
            Gunzip(root + "share/man/man1/" + page + ".1.gz").starts_with(".TH " + ToUpper(page) + " 1 "));
    }
    EXPECT_TRUE(Gunzip(root + "share/doc/qmx4600-tool/changelog.gz").starts_with("qmx4600-tool (1.0) "));
    // The module that gives the bridges their device nodes is loaded at boot.
    EXPECT_EQ(
        ReadTextFile(root + "lib/modules-load.d/qmx4600-tool.conf").value_or("").ends_with("\ni2c-dev\n"),
        true);
    // The licence: GPL-3.0-or-later, pointing at Debian's copy of its text.
    const std::string copyright = ReadTextFile(root + "share/doc/qmx4600-tool/copyright").value_or("");
    EXPECT_TRUE(copyright.starts_with(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_NE(copyright.find("\nLicense: GPL-3+\n"), std::string::npos);
    EXPECT_NE(copyright.find("/usr/share/common-licenses/GPL-3"), std::string::npos);
    // The desktop entry, its description and its icon, where desktops look,
    // and accepted by the desktop's own checkers.
    const std::string id = "io.qmx4600.ConfigTool";
    for (const std::string file :
         {"share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
          "share/icons/hicolor/scalable/apps/" + id + ".svg", "share/icons/hicolor/16x16/apps/" + id + ".png",
          "share/icons/hicolor/48x48/apps/" + id + ".png", "share/icons/hicolor/256x256/apps/" + id + ".png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(root + file)) << file;
    EXPECT_EQ(QImage(QString::fromStdString(root + "share/icons/hicolor/48x48/apps/" + id + ".png")).size(),
              QSize(48, 48));
    const struct {
        const char* program;
        QStringList arguments;
    } checks[] = {
        {"desktop-file-validate", {QString::fromStdString(root + "share/applications/" + id + ".desktop")}},
        {"appstreamcli",
         {"validate", "--no-net", QString::fromStdString(root + "share/metainfo/" + id + ".metainfo.xml")}},
    };
    for (const auto& check : checks) {
        QProcess process;
        process.start(check.program, check.arguments);
        ASSERT_TRUE(process.waitForFinished(60000)) << check.program << " did not run";
        EXPECT_EQ(process.exitCode(), 0)
            << check.program << ": " << process.readAllStandardOutput().toStdString()
            << process.readAllStandardError().toStdString();
    }
    const std::string metainfo = ReadTextFile(root + "share/metainfo/" + id + ".metainfo.xml").value_or("");
    EXPECT_NE(metainfo.find("<project_license>GPL-3.0-or-later</project_license>"), std::string::npos);
    for (const char* bridge :
         {"usb:v10C4pEA90d*", "usb:v0403p6030d*", "usb:v04D8p00DDd*", "usb:v1A86p5512d*"})
        EXPECT_NE(metainfo.find(std::string("<modalias>") + bridge + "</modalias>"), std::string::npos)
            << bridge;
    const std::string entry = ReadTextFile(root + "share/applications/" + id + ".desktop").value_or("");
    EXPECT_NE(entry.find("\nExec=qmx4600-launcher\n"), std::string::npos) << entry;
    // The tool's windows carry the class of its executable: the entry claims them.
    EXPECT_NE(entry.find("\nStartupWMClass=qmx4600-tool\n"), std::string::npos) << entry;
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "bin/qmx4600-tool"));
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "bin/qmx4600-launcher"));

    // Nothing the tool writes while it runs is delivered.
    EXPECT_FALSE(std::filesystem::exists(root + "share/qmx4600/QMX4600TempFile.cfg"));
    EXPECT_FALSE(std::filesystem::exists(root + "share/qmx4600/DataLog.txt"));

    // The test folder holds a map of its own; a fresh folder has none.
    std::filesystem::create_directory(folder.Path("work"));
    ChangeOnDevice("WRITE 1b d9 4 00 00 00 50");
    CliRun run = RunProgram(root + "bin/qmx4600-cli", {"read", "d9", "--json"}, folder.Path("work"));
    EXPECT_EQ(run.status, 0) << run.err;
    const QJsonObject read = Json(run)["registers"].toArray()[0].toObject();
    EXPECT_EQ(read["name"].toString(), "r_master_vol");
    EXPECT_EQ(read["bytes"].toString(), "00 00 00 50");

    // The installed simulator, started in a folder without a map, finds the
    // installed one too, and the installed program reaches it.
    const std::string installedSocket = folder.Path("installed.sock");
    SimulatorProcess installed(root + "bin/qmx4600-sim", installedSocket);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path("work"));
    const bool started = installed.Start({"--quiet"});
    std::filesystem::current_path(here);
    ASSERT_TRUE(started) << "the installed qmx4600-sim did not start";
    ::setenv("QMX4600_SIM_SOCKET", installedSocket.c_str(), 1);
    run = RunProgram(root + "bin/qmx4600-cli", {"dump"}, folder.Path("work"));
    ::setenv("QMX4600_SIM_SOCKET", socketPath.c_str(), 1);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out).size(), 256u);

    run = RunProgram(root + "bin/qmx4600-cli", {"--help"}, folder.Path("work"));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: qmx4600-cli")) << run.out;
}

} // namespace
