// The viewer's command line taken from a desktop entry file, and how a
// viewer that cannot show the document is told from one that did.

#include "DocumentViewer.h"
#include "AppFixture.h"
#include "Mainunit.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One desktop entry case: name becomes the test's suffix, entry is the file's text, command is the
// program and arguments expected, empty when there is none.
struct EntryCase {
    const char* name;
    const char* entry;
    QStringList command;
};

// The document path that each expected command must carry.
const QString Document = "/start/QMX4600GUI_OI.PDF";

class DesktopEntry : public ::testing::TestWithParam<EntryCase> {};

// Writes the entry to a scratch file so that DesktopEntryCommand reads it from disk.
TEST_P(DesktopEntry, GivesTheViewerCommandForTheDocument) {
    QTemporaryDir dir;
    QFile file(dir.filePath("viewer.desktop"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(GetParam().entry);
    file.close();
    EXPECT_EQ(DesktopEntryCommand(file.fileName(), Document), GetParam().command);
}

// %f and %U become the document, also inside a word; %i and %c vanish; %% gives one %; with no
// code the document is appended; a quoted program keeps its space; an Exec under a [Desktop
// Action] group is ignored; no Exec gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Entries, DesktopEntry,
    ::testing::Values(
        EntryCase{"FileCode", "[Desktop Entry]\nName=Viewer\nExec=viewer %f\n", {"viewer", Document}},
        EntryCase{"UrlListCode", "[Desktop Entry]\nExec=viewer --new %U\n", {"viewer", "--new", Document}},
        EntryCase{
            "CodeInsideAWord", "[Desktop Entry]\nExec=viewer --file=%f\n", {"viewer", "--file=" + Document}},
        EntryCase{"OtherCodesDropped", "[Desktop Entry]\nExec=viewer %i %c %f\n", {"viewer", Document}},
        EntryCase{"PercentSign",
                  "[Desktop Entry]\nExec=viewer --zoom=100%% %f\n",
                  {"viewer", "--zoom=100%", Document}},
        EntryCase{"NoCodeAppendsTheDocument", "[Desktop Entry]\nExec=viewer\n", {"viewer", Document}},
        EntryCase{"QuotedProgram",
                  "[Desktop Entry]\nExec=\"/opt/my viewer/bin\" %f\n",
                  {"/opt/my viewer/bin", Document}},
        EntryCase{"OnlyTheMainEntryCounts",
                  "[Desktop Entry]\nExec=viewer %f\n[Desktop Action New]\nExec=viewer --window %f\n",
                  {"viewer", Document}},
        EntryCase{"NoCommand", "[Desktop Entry]\nName=Viewer\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A desktop entry file that cannot be opened gives an empty list, not a command.
TEST(DesktopEntryFile, MissingFileGivesNoCommand) {
    EXPECT_TRUE(DesktopEntryCommand("/no/such/viewer.desktop", Document).isEmpty());
}

// Open refuses a document that is not there and never calls back.
TEST(DesktopDocumentViewer, AMissingDocumentIsNotOpened) {
    bool finished = false;
    EXPECT_FALSE(DesktopDocumentViewer().Open("/no/such/QMX4600GUI_OI.PDF",
                                              [&finished](ViewerEnd) { finished = true; }));
    EXPECT_FALSE(finished);
}

TEST(DesktopEntryFile, AnEmptyNameIsNotRead) {
    EXPECT_TRUE(DesktopEntryCommand(QString(), Document).isEmpty());
}

// A desktop of the test's own: PATH holds only a scratch folder, where the
// test puts the programs the viewer looks for (xdg-mime, xdg-open) as small
// scripts. Each script notes its arguments in "<name>.args".
class FakeDesktop {
public:
    // PATH is saved and replaced by the scratch folder alone, so only the installed scripts can be
    // found; the destructor puts the old value back. bin_ is declared before path_, so it exists
    // when the body reads its path.
    FakeDesktop() : path_(qgetenv("PATH")) { qputenv("PATH", bin_.path().toLocal8Bit()); }
    ~FakeDesktop() { qputenv("PATH", path_); }

    // Each script first writes its arguments, joined by echo, into <program>.args, then runs body;
    // owner execute rights are enough for the test's own process to start it.
    void Install(const QString& program, const QString& body) {
        QFile script(bin_.filePath(program));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho \"$@\" > '" + bin_.filePath(program + ".args") + "'\n" + body + "\n")
                         .toLocal8Bit());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Empty when the script never ran, since its .args file then does not exist.
    QString Arguments(const QString& program) const {
        QFile args(bin_.filePath(program + ".args"));
        return args.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(args.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir bin_;
    QByteArray path_;
};

// One way for the fake xdg-open to end, and what the viewer must report for it.
struct ViewerCase {
    const char* name;
    const char* script; // the body of the fake xdg-open
    ViewerEnd end;
};

class ViewerExit : public ::testing::TestWithParam<ViewerCase> {};

// A failure status or a crash within the failure window is "cannot be
// opened"; a clean exit, or a failure after the window, is a viewer that ran.
TEST_P(ViewerExit, TellsAViewerThatFailedAtOnceFromOneThatRan) {
    FakeDesktop desktop;
    desktop.Install("xdg-open", GetParam().script);
    QTemporaryDir start;
    const QString document = start.filePath("QMX4600GUI_OI.PDF");
    QFile(document).open(QIODevice::WriteOnly);
    std::optional<ViewerEnd> end;

    // 500 is the failure window handed to the viewer; the one-second sleep of ShownThenFailed
    // outlasts it.
    ASSERT_TRUE(DesktopDocumentViewer(500).Open(document, [&end](ViewerEnd e) { end = e; }));

    // The end arrives through the callback after the script finishes; up to ten seconds are
    // allowed.
    ASSERT_TRUE(QTest::qWaitFor([&end] { return end.has_value(); }, 10000));
    EXPECT_EQ(*end, GetParam().end);
    // The document is xdg-open's one and only argument.
    EXPECT_EQ(desktop.Arguments("xdg-open"), document);
}

// exit 3 and a SIGSEGV sent by the shell to itself end at once and count as CannotOpen; exit 0 is
// Closed, and so is exit 3 after a one-second sleep.
INSTANTIATE_TEST_SUITE_P(Viewers, ViewerExit,
                         ::testing::Values(ViewerCase{"NoMethodAvailable", "exit 3", ViewerEnd::CannotOpen},
                                           ViewerCase{"Crashed", "kill -SEGV $$", ViewerEnd::CannotOpen},
                                           ViewerCase{"HandedOnAndEnded", "exit 0", ViewerEnd::Closed},
                                           ViewerCase{"ShownThenFailed", "/bin/sleep 1; exit 3",
                                                      ViewerEnd::Closed}),
                         [](const auto& info) { return std::string(info.param.name); });

// No script is installed, so the scratch PATH holds nothing to run: Open fails at once, and even
// after a short wait the callback has not come.
TEST(DesktopDocumentViewer, NoViewerOnThePathIsNotOpened) {
    FakeDesktop desktop;
    QTemporaryDir start;
    const QString document = start.filePath("QMX4600GUI_OI.PDF");
    QFile(document).open(QIODevice::WriteOnly);
    bool ended = false;
    EXPECT_FALSE(DesktopDocumentViewer().Open(document, [&ended](ViewerEnd) { ended = true; }));
    QTest::qWait(50);
    EXPECT_FALSE(ended);
}

// An unknown or empty answer about the default viewer leaves the document to
// xdg-open, without trying to read a desktop entry that is not there.
TEST(DesktopDocumentViewer, WithoutADefaultEntryXdgOpenIsAsked) {
    // Each answer gets a fresh desktop: nothing printed, a name with no entry file behind it, and
    // a name that reaches out of the folder.
    for (const char* answer : {"echo", "echo no-such-viewer.desktop", "echo ../../etc/passwd"}) {
        SCOPED_TRACE(answer);
        FakeDesktop desktop;
        desktop.Install("xdg-mime", answer);
        desktop.Install("xdg-open", "exit 0");
        QTemporaryDir start;
        const QString document = start.filePath("QMX4600GUI_OI.PDF");
        QFile(document).open(QIODevice::WriteOnly);
        // Static because the handler must be a capture-less lambda, converted to a plain
        // QtMessageHandler function pointer.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg)
                    warnings << text;
            });
        std::optional<ViewerEnd> end;

        const bool opened = DesktopDocumentViewer().Open(document, [&end](ViewerEnd e) { end = e; });
        // Put back before any assertion, so an early return of ASSERT never leaves this handler
        // installed.
        qInstallMessageHandler(previous);

        ASSERT_TRUE(opened);
        ASSERT_TRUE(QTest::qWaitFor([&end] { return end.has_value(); }, 10000));
        // The viewer first asks xdg-mime for the default application for PDF.
        EXPECT_EQ(desktop.Arguments("xdg-mime"), "query default application/pdf");
        EXPECT_EQ(desktop.Arguments("xdg-open"), document);
        // Any message above debug level logged during Open fails the case.
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    }
}

// Help > Users Guide on a desktop without a PDF viewer.
class UsersGuideTest : public ProgramTest {
protected:
    // Points the fixture's documents_ at a real desktop viewer and creates an empty guide in the
    // start directory, so only a viewer can be missing.
    UsersGuideTest() {
        documents_ = &desktopViewer_;
        QFile(StartFile("QMX4600GUI_OI.PDF")).open(QIODevice::WriteOnly);
    }
    // Declared before desktopViewer_, so the scratch PATH is in place before the viewer is built
    // and restored only after it is destroyed.
    FakeDesktop desktop_;
    DesktopDocumentViewer desktopViewer_;
};

// What the comment says when the guide is there but nothing can show it.
const char* const NoViewer = "Error Reading QMX4600GUI_OI.PDF: no PDF viewer could open it; install one "
                             "(sudo apt install evince)";

// The script exits 3, so the error comes later through the callback; the main window must not stay
// minimized.
TEST_F(UsersGuideTest, XdgOpenWithoutAMethodShowsTheErrorAndRestoresTheWindow) {
    desktop_.Install("xdg-open", "exit 3");
    Start();
    Main().show();

    Trigger("UsersGuide");

    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Text("HelpfulCommentsLabel") == NoViewer; }, 10000))
        << Text("HelpfulCommentsLabel").toStdString();
    EXPECT_FALSE(Main().isMinimized());
    EXPECT_EQ(desktop_.Arguments("xdg-open"), StartFile("QMX4600GUI_OI.PDF"));
}

// Nothing is on PATH, Open fails synchronously, and the error is checked without waiting.
TEST_F(UsersGuideTest, NoViewerAtAllShowsTheErrorAtOnce) {
    Start();
    Main().show();

    Trigger("UsersGuide");

    EXPECT_EQ(Text("HelpfulCommentsLabel"), NoViewer) << "the guide is there: a viewer is what is missing";
    EXPECT_FALSE(Main().isMinimized());
}

// A viewer that starts minimizes the window at once; when the script ends the window is restored
// and the comment keeps its start-up text.
TEST_F(UsersGuideTest, AViewerThatRunsLeavesTheCommentAlone) {
    desktop_.Install("xdg-open", "exit 0");
    Start();
    Main().show();

    Trigger("UsersGuide");
    EXPECT_TRUE(Main().isMinimized());

    EXPECT_TRUE(QTest::qWaitFor([this] { return !Main().isMinimized(); }, 10000));
    EXPECT_EQ(Text("HelpfulCommentsLabel"), "Initialized OK");
}

} // namespace
