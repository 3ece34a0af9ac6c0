// What a screen reader and the desktop learn of the program's windows,
// through the toolkit's accessibility interface and the window properties.

#include "AppFixture.h"

#include "Commandline.h"
#include "Configcompare.h"
#include "Gainformunit.h"
#include "Mainunit.h"
#include "Program.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace {

QString Spoken(QWidget* widget, QAccessible::Text kind = QAccessible::Name) {
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
    return spoken ? spoken->text(kind) : QString("(not accessible)");
}

class ScreenReaderTest : public ProgramTest {
protected:
    // The main window with every panel built, and the tool windows opened.
    std::vector<QWidget*> Windows() {
        Click("EQsuiButton");
        Click("EQDesignButton");
        Click("EQResponseViewButton");
        return {&Main(), &program_->CommandLine(), &program_->ConfigCompare(), &Main().GainForm(),
                Find<QWidget>("EQDesignWindow"), Find<QWidget>("EQResponseWindow")};
    }
};

// The tone stage switches show their state as their caption; the name read
// out carries it, and follows every change.
TEST_F(ScreenReaderTest, ToneSwitchesSayWhetherTheyAreOn) {
    Start();
    Click("TonesuiButton");
    for (const char* name : {"BassTonesuiButton1", "BassTonesuiButton2"}) {
        SCOPED_TRACE(name);
        auto* button = Find<QPushButton>(name);
        const QString channels = QString(name) == "BassTonesuiButton1" ? "Ch 8" : "Ch 1,2,7";
        const QString before = button->text();
        EXPECT_EQ(Spoken(button), channels + " tone: " + before);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(spoken->actionInterface(), nullptr);
        spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_NE(button->text(), before) << "pressed as a click";
        EXPECT_EQ(Spoken(button), channels + " tone: " + button->text());
        EXPECT_EQ(Spoken(button, QAccessible::Value), button->text());
    }
}

// A label with a name of its own still reads what it shows: the value, the
// report, the message.
TEST_F(ScreenReaderTest, EveryLabelReadsWhatItShows) {
    Start();
    auto* report = Find<QLabel>("EQDesignReportLabel");
    QStringList silent;
    for (QWidget* window : Windows())
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Something to read in every label that has a name of its own.
            if (!label->accessibleName().isEmpty() && label->text().isEmpty() && label->pixmap().isNull())
                label->setText("0.5 dB");
            const QString text = label->text();
            if (text.isEmpty() || Qt::mightBeRichText(text))
                continue;
            if (!Spoken(label).contains(text))
                silent << label->objectName() + ": reads \"" + Spoken(label) + "\", shows \"" + text + "\"";
        }
    EXPECT_EQ(silent.join('\n').toStdString(), "");
    ASSERT_NE(report, nullptr);
    report->setText("Rounded: 0.02 dB off at 1 kHz");
    EXPECT_EQ(Spoken(report), "Quantisation report: Rounded: 0.02 dB off at 1 kHz");
}

// A group box inside another reads its own title, not the outer box's.
TEST_F(ScreenReaderTest, EveryGroupBoxReadsItsOwnTitle) {
    Start();
    QStringList misread;
    for (QWidget* window : Windows())
        for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
            // As drawn: "&&" is one "&", a lone "&" marks the shortcut.
            const QString title = QString(box->title()).replace("&&", "\x01").remove('&').replace('\x01', '&');
            const QString expected = box->accessibleName().isEmpty() ? title : box->accessibleName();
            if (!title.isEmpty() && Spoken(box) != expected)
                misread << box->objectName() + ": reads \"" + Spoken(box) + "\"";
        }
    EXPECT_EQ(misread.join('\n').toStdString(), "");
    EXPECT_EQ(Spoken(Find<QWidget>("PWMGroupBox3")), "PWM 3 (Y) (0xB0)");
    EXPECT_EQ(Spoken(Find<QWidget>("DAP2InMixGroupBox")), "DAP2");
    EXPECT_EQ(Spoken(Find<QWidget>("Bank32kRadioGroup")), "32k");
}

// Task bars show the tool's own icon, the one the package installs, and
// tie its windows to the desktop entry.
TEST_F(ScreenReaderTest, WindowsCarryTheProgramsIconAndDesktopEntry) {
    Start();
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "io.qmx4600.ConfigTool");
    const QImage installed(QString(QMX_ICON_DIR) + "/io.qmx4600.ConfigTool-32.png");
    ASSERT_FALSE(installed.isNull());
    for (QWidget* window : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(&program_->ConfigCompare())}) {
        const QImage shown = window->windowIcon().pixmap(QSize(32, 32)).toImage();
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), installed.convertToFormat(QImage::Format_ARGB32))
            << window->objectName().toStdString();
    }
}

} // namespace
