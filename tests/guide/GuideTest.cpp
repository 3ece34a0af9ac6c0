// The user's guide that Help > Users Guide opens: made by the build, with a
// picture of every panel and tool window and a heading for every common task,
// and nothing about building from source.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Guide = QMX_RUNTIME_DIR "/QMX4600GUI_OI.PDF";

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

Finished RunProgram(const QString& program, const QStringList& arguments, const QStringList& environment = {}) {
    QProcess process;
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& setting : environment)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString GuideSource() {
    QFile file(QMX_GUIDE_TEXT);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The picture names the guide's text shows, in order, with repeats.
QStringList PicturesInText(const QString& text) {
    QStringList names;
    static const QRegularExpression image(R"(!\[[^\]]*\]\(([^)\s]+)\))");
    for (auto match = image.globalMatch(text); match.hasNext();)
        names << match.next().captured(1);
    return names;
}

class GuideTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const Finished text = RunProgram("pdftotext", {"-layout", Guide, "-"});
        ASSERT_EQ(text.status, 0) << "pdftotext (poppler-utils) could not read " << Guide.toStdString() << ": "
                                  << text.err.toStdString();
        // The PDF sets "fi" and "ff" as ligatures; read them as letters.
        pdfText_ = new QString(text.out.normalized(QString::NormalizationForm_KC));
    }
    static void TearDownTestSuite() {
        delete pdfText_;
        pdfText_ = nullptr;
    }
    static const QString& PdfText() { return *pdfText_; }

private:
    static inline QString* pdfText_ = nullptr;
};

// Every panel of the main window and every tool window: the picture the text
// shows for it, and the heading it is described under.
struct Window {
    const char* picture;
    const char* heading;
};
const Window Windows[] = {
    {"main-window", "The main window"},
    {"display-strip", "The display strip"},
    {"block-diagram", "The block diagram"},
    {"busy-window", "While the tool starts"},
    {"volume-panel", "Volume"},
    {"tone-panel", "Tone"},
    {"loudness-panel", "Loudness"},
    {"compression-panel", "Compression"},
    {"compression-panel-settings", "Compression"},
    {"eq-panel", "EQ"},
    {"bank-select-panel", "Bank Select"},
    {"data-format-panel", "Data Format"},
    {"mixers-input-panel", "Mixers"},
    {"mixers-output-panel", "Mixers"},
    {"bass-manage-panel", "Bass Manage"},
    {"bass-manage-response-window", "The crossover response"},
    {"gain-window", "The gain window"},
    {"register-window", "The register window"},
    {"compare-window", "Configuration Compare"},
    {"file-diff-window", "Register compare (File Diff)"},
    {"eq-design-window", "The filter designer"},
    {"eq-import-window", "The EQ import preview"},
    {"eq-response-window", "The EQ response view"},
    {"history-window", "The History window"},
    {"overwrite-question", "The overwrite question"},
    {"error-dialog", "The communication error dialog"},
};

const char* const TaskHeadings[] = {
    "First start with a bridge",
    "First start without a bridge",
    "Set volumes and mutes",
    "Load, tune and save an EQ curve",
    "Load a bass-management preset",
    "Save a board's configuration and load it on another",
    "Compare and verify a board",
    "Undo a change",
    "Status colours and the error dialog",
    "Follow the sample rate",
    "Data files",
};

// A heading stands on a line of its own in the PDF's text.
bool HasHeading(const QString& text, const QString& heading) {
    const QRegularExpression line("^\\s*(\\d+\\.\\s+)?" + QRegularExpression::escape(heading) + "\\s*$",
                                  QRegularExpression::MultilineOption);
    return line.match(text).hasMatch();
}

TEST_F(GuideTest, HoldsAPictureForEachOneTheTextShowsEachAWindowDrawn) {
    const QStringList shown = PicturesInText(GuideSource());
    ASSERT_FALSE(shown.isEmpty());
    QTemporaryDir folder;
    const Finished extract = RunProgram("pdfimages", {"-j", Guide, folder.filePath("picture")});
    ASSERT_EQ(extract.status, 0) << extract.err.toStdString();
    const QStringList files = QDir(folder.path()).entryList({"picture-*"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files.size(), shown.size());
    for (const QString& file : files) {
        const QImage picture(folder.filePath(file));
        ASSERT_FALSE(picture.isNull()) << file.toStdString();
        // A window drawn, not a blank or a sliver: text, frames and controls
        // make many colours.
        EXPECT_GE(picture.width(), 200) << file.toStdString();
        EXPECT_GE(picture.height(), 60) << file.toStdString();
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 8)
            for (int x = 0; x < picture.width(); x += 8)
                colours.insert(picture.pixel(x, y));
        EXPECT_GE(colours.size(), 16) << file.toStdString();
    }
}

TEST_F(GuideTest, PicturesEveryPanelAndToolWindowUnderItsHeading) {
    const QStringList shown = PicturesInText(GuideSource());
    for (const Window& window : Windows) {
        EXPECT_TRUE(shown.contains(window.picture)) << window.picture;
        EXPECT_TRUE(HasHeading(PdfText(), window.heading)) << window.heading;
    }
}

TEST_F(GuideTest, HasAHeadingForEachCommonTask) {
    for (const char* heading : TaskHeadings)
        EXPECT_TRUE(HasHeading(PdfText(), heading)) << heading;
}

TEST_F(GuideTest, SaysNothingAboutBuildingOrTestingFromSource) {
    for (const char* word : {"run-tool.sh", "run-tests.sh", "cmake", "ctest", "cpack", "build-release", "sanitizer"})
        EXPECT_FALSE(PdfText().contains(word, Qt::CaseInsensitive)) << word;
}

// A text that shows a picture the guide does not take, leaves one out, or
// never names an entry of the main window's menus, stops the build instead
// of making a guide with a hole in it.
TEST(GuideMaker, RefusesATextThatLeavesOutAPictureOrAMenuEntry) {
    QTemporaryDir folder;
    const QString source = GuideSource();
    const struct {
        const char* what;
        QString text;
        const char* said;
    } cases[] = {
        {"unknown picture", source + "\n![A window](no-such-window)\n", "no-such-window"},
        {"picture left out", QString(source).remove("![The busy window](busy-window)"), "busy-window"},
        {"menu entry not named", QString(source).remove("**Edit > History\u2026**"), "Edit > History\u2026"},
    };
    for (const auto& c : cases) {
        const QString text = folder.filePath("guide.md");
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.toUtf8());
        file.close();
        const QString pdf = folder.filePath("guide.pdf");
        const Finished run = RunProgram(QMX_MAKE_USERS_GUIDE, {QMX_RUNTIME_DIR, text, pdf},
                                   {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_TRUE(run.err.contains(c.said)) << c.what << ": " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
    }
}

} // namespace
