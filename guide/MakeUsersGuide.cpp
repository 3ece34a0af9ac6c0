// Builds the user's guide "QMX4600GUI_OI.PDF" that Help > Users Guide opens:
// the guide's text, with a picture of every panel and tool window taken from
// the program itself, started against the simulated device. The pictures are
// taken at every build, so they show the windows as they are now.
//
// Usage: make-users-guide <delivered folder> <guide.md> <output.pdf> [<picture folder>]
// The delivered folder holds what the build puts beside the program (register
// map, data files, pictures). With a picture folder, each picture is also
// written there as a PNG file.
//
// The build stops when the text shows a picture that is not taken, or a
// picture taken is not in the text, or the program showed an error box.

#include "GuidePictures.h"
#include "GuideRig.h"
#include "Look.h"
#include "Mainunit.h"
#include "Program.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace {

// The page's own margin; QTextDocument::print adds 2 cm of its own inside
// it, and puts the page number there.
constexpr double MarginMm = 6;
constexpr double PrintMarginInch = 2 / 2.54;
constexpr int StuckSeconds = 60;
// The document's own units: print() takes its margin in them and scales
// them to the writer's resolution.
constexpr double DocumentDpi = 96;

// The picture names the text shows, as "![caption](name)".
QSet<QString> PicturesShown(const QString& text) {
    QSet<QString> names;
    static const QRegularExpression image(R"(!\[[^\]]*\]\(([^)\s]+)\))");
    for (auto match = image.globalMatch(text); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

// Pictures as wide as they were drawn, but no wider than the text; a new
// chapter on a new page; tables with thin rules and some room in the cells.
void Arrange(QTextDocument& guide, const std::map<QString, QImage>& pictures, double textWidth) {
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> sized;
    std::vector<QTextBlock> chapters;
    for (QTextBlock block = guide.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 1 && block != guide.begin())
            chapters.push_back(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage& image = pictures.at(format.name());
            const double width = std::min(image.width() / image.devicePixelRatio(), textWidth);
            format.setWidth(width);
            format.setHeight(width * image.height() / image.width());
            sized.push_back({fragment.position(), fragment.length(), format});
        }
    }
    for (const Picture& picture : sized) {
        QTextCursor cursor(&guide);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
    for (const QTextBlock& block : chapters) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
    for (QTextFrame* frame : guide.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderBrush(QColor(150, 150, 150));
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(true);
            format.setCellPadding(3);
            format.setCellSpacing(0);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(format);
        }
}

// A heading at the foot of a page, with what it heads on the next, moves to
// the next page too. The guide is laid out as print() lays it out: on the
// writer's page, inside print()'s own margin.
void KeepHeadingsWithText(QTextDocument& guide, QPdfWriter& pdf) {
    for (int round = 0; round < 60; ++round) {
        std::unique_ptr<QTextDocument> laid(guide.clone());
        QAbstractTextDocumentLayout* layout = laid->documentLayout();
        layout->setPaintDevice(&pdf);
        QTextFrameFormat frame = laid->rootFrame()->frameFormat();
        frame.setMargin(PrintMarginInch * DocumentDpi);
        laid->rootFrame()->setFrameFormat(frame);
        laid->setPageSize(QSizeF(pdf.width(), pdf.height()));
        const double pageHeight = laid->pageSize().height();
        const double margin = PrintMarginInch * pdf.logicalDpiY();
        auto page = [pageHeight](double y) { return static_cast<int>(y / pageHeight); };

        bool moved = false;
        QTextBlock original = guide.begin();
        for (QTextBlock block = laid->begin(); block.isValid() && original.isValid();
             block = block.next(), original = original.next()) {
            const QTextBlock next = block.next();
            if (block.blockFormat().headingLevel() == 0 || !next.isValid() ||
                original.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF heading = layout->blockBoundingRect(block);
            const QRectF after = layout->blockBoundingRect(next);
            // What follows the heading must end above the page's foot margin.
            const double foot = (page(heading.top()) + 1) * pageHeight - margin;
            if (after.bottom() <= foot)
                continue;
            QTextBlockFormat format = original.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(original).setBlockFormat(format);
            moved = true;
            break; // the pages after it move: lay out again
        }
        if (!moved)
            return;
    }
}

// Every entry of the main window's menus as the guide names it, in bold:
// "File > Load > Config File".
void MenuEntries(const QMenu& menu, const QString& path, QStringList& entries) {
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const QString name = path + " > " + QString(action->text()).remove('&');
        if (const QMenu* sub = action->menu())
            MenuEntries(*sub, name, entries);
        else
            entries << name;
    }
}

QStringList MenuEntriesNotNamed(GuideRig& rig, const QString& text) {
    rig.Start();
    QStringList entries;
    for (const QAction* action : rig.Program().MainForm().menuBar()->actions())
        if (const QMenu* menu = action->menu())
            MenuEntries(*menu, QString(menu->title()).remove('&'), entries);
    QStringList missing;
    for (const QString& entry : entries)
        if (!text.contains("**" + entry + "**"))
            missing << entry;
    return missing;
}

int Make(int argc, char** argv) {
    const QString delivered = QString::fromLocal8Bit(argv[1]);
    QFile source(QString::fromLocal8Bit(argv[2]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());

    // The text and the pictures must agree before any is taken.
    const std::vector<GuidePicture> table = GuidePictures();
    const QSet<QString> shown = PicturesShown(text);
    QSet<QString> taken;
    for (const GuidePicture& picture : table)
        taken.insert(picture.name);
    bool agree = true;
    for (const QString& name : shown - taken) {
        std::fprintf(stderr, "the guide shows \"%s\", which is no picture the guide takes\n", qPrintable(name));
        agree = false;
    }
    for (const QString& name : taken - shown) {
        std::fprintf(stderr, "the guide never shows the picture \"%s\"\n", qPrintable(name));
        agree = false;
    }
    if (!agree)
        return 1;

    std::map<QString, QImage> pictures;
    {
        GuideRig rig(delivered);
        // A menu entry the guide does not name is a control the engineer
        // finds no word about.
        const QStringList unnamed = MenuEntriesNotNamed(rig, text);
        for (const QString& entry : unnamed)
            std::fprintf(stderr, "the guide never names the menu entry \"%s\"\n", qPrintable(entry));
        if (!unnamed.isEmpty())
            return 1;
        for (const GuidePicture& picture : table) {
            // A window left waiting for an answer would hold the build up for
            // ever: stop it, naming the picture.
            QTimer stuck;
            stuck.setSingleShot(true);
            QObject::connect(&stuck, &QTimer::timeout, [&picture] {
                std::fprintf(stderr, "%s: still not taken after %d s; a window waits for an answer?\n",
                             qPrintable(picture.name), StuckSeconds);
                std::_Exit(1);
            });
            stuck.start(StuckSeconds * 1000);
            const QImage image = picture.take(rig);
            for (const QString& error : rig.TakeErrors()) {
                std::fprintf(stderr, "%s: the program showed the error \"%s\"\n", qPrintable(picture.name),
                             qPrintable(error));
                return 1;
            }
            if (image.isNull()) {
                std::fprintf(stderr, "%s: no picture taken\n", qPrintable(picture.name));
                return 1;
            }
            pictures[picture.name] = image;
        }
    }

    QPdfWriter pdf(QString::fromLocal8Bit(argv[3]));
    pdf.setTitle("QMX4600 DAP and PWM Configuration Tool - User's Guide");
    pdf.setCreator("DAP and PWM Configuration Tool");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);

    QTextDocument guide;
    guide.setDefaultFont(QFont("DejaVu Sans", 10));
    guide.setMarkdown(text);
    for (const auto& [name, image] : pictures) {
        guide.addResource(QTextDocument::ImageResource, QUrl(name), image);
        if (argc == 5)
            image.save(QString::fromLocal8Bit(argv[4]) + "/" + name + ".png");
    }
    // The text's width in the document's units, as print() lays it out.
    const double textWidth =
        (pdf.pageLayout().paintRect(QPageLayout::Inch).width() - 2 * PrintMarginInch) * DocumentDpi;
    Arrange(guide, pictures, textWidth);
    KeepHeadingsWithText(guide, pdf);
    guide.print(&pdf);
    return 0;
}

} // namespace

// The offscreen platform says for every window it shows that it cannot
// raise it or size it by hints; nothing the guide needs. Other messages pass.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("This plugin does not support"))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietPlatform);
    QApplication app(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <delivered folder> <guide.md> <output.pdf> [<picture folder>]\n",
                     argv[0]);
        return 2;
    }
    FixNumberFormatting();
    QApplication::setApplicationName("DAP and PWM Configuration Tool");
    ApplySkin(app);
    try {
        return Make(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
