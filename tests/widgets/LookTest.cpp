/*
 * Checks the application skin with widgets drawn off-screen and grabbed as images. ApplySkin is
 * applied to the application once, before the suite's first test. The tests then check four
 * things. A label's colour set with SetTextColour reads back through TextColour and is really
 * painted, on a BlockPanel and on a plain window. A BlockPanel has its navy ground, its size and a
 * bold, light title at the top. Null labels are ignored. Every unselected item of a combo's
 * drop-down shows dark text on a light ground.
 */
#include "Look.h"
#include "BlockPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SkinTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every test sees the skin already applied to
    // qApp.
    static void SetUpTestSuite() { ApplySkin(*qApp); }
};

// Counts pixels whose red, green and blue match exactly; rgb() carries no alpha difference.
// Anti-aliased glyph edges blend with the ground and never match, so only solid glyph interiors
// are counted.
int PixelsOf(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

// A status label as the main window has one: the program colours it at run
// time, and what it sets must be what the user sees, on a navy panel and on
// an ordinary window.
TEST_F(SkinTest, TextColourSetByTheProgramIsTheColourShown) {
    const Rgb colours[] = {Colours::Red, Colours::Green, {255, 255, 0}, {0, 0, 0}};
    BlockPanel panel("PanelVolume", "VOLUME CONTROL");
    QWidget window;
    window.resize(300, 80);
    // Both parents are tried because the panel's own styling could override a child's colour in a
    // way a plain window does not.
    QWidget* parents[] = {&panel, &window};
    for (QWidget* parent : parents) {
        auto* label = new QLabel("OK I2C Error", parent);
        // The object name is set because the skin's rules may pick widgets by name. A colour that
        // survives only on an unnamed label would prove nothing.
        label->setObjectName("LabelStatusUnits");
        QFont font = label->font();
        font.setPixelSize(28);
        font.setBold(true);
        label->setFont(font);
        label->setGeometry(10, 40, 280, 36);
        parent->show();
        for (const Rgb colour : colours) {
            SCOPED_TRACE(testing::Message() << parent->metaObject()->className() << " " << int(colour.red)
                                            << "," << int(colour.green) << "," << int(colour.blue));
            SetTextColour(label, colour);
            EXPECT_EQ(TextColour(label), colour);
            const QImage shown = label->grab().toImage();
            // Bold 28-pixel text has many solid interior pixels, so more than 20 exact matches
            // shows the colour really reaches the screen and is not only stored.
            EXPECT_GT(PixelsOf(shown, QColor(colour.red, colour.green, colour.blue)), 20);
        }
    }
}

TEST_F(SkinTest, BlockPanelIsNavyWithItsTitleAtTheTop) {
    BlockPanel panel("PanelTone", "TONE CONTROL");
    panel.show();

    EXPECT_EQ(panel.objectName(), "PanelTone");
    EXPECT_EQ(panel.size(), QSize(BlockPanel::Width, BlockPanel::Height));
    EXPECT_EQ(panel.TitleLabel()->text(), "TONE CONTROL");
    EXPECT_TRUE(panel.TitleLabel()->font().bold());
    EXPECT_LE(panel.TitleLabel()->geometry().bottom(), BlockPanel::TitleHeight);
    const QImage shown = panel.grab().toImage();
    // Sampled 20 pixels above the bottom, well below the title, where only the panel's ground is
    // drawn.
    EXPECT_EQ(shown.pixelColor(BlockPanel::Width / 2, BlockPanel::Height - 20), QColor(0, 0, 128));
    const Rgb title = TextColour(panel.TitleLabel());
    // A light title has high red and green: white or yellow gives 510. Navy or dark text stays far
    // below 400.
    EXPECT_GT(int(title.red) + title.green, 400) << "light text on navy";
}

TEST_F(SkinTest, NullLabelIsIgnored) {
    SetTextColour(nullptr, Colours::Red);
    // A null label reads back as a default-constructed Rgb, and setting a colour on it must not
    // crash.
    EXPECT_EQ(TextColour(nullptr), Rgb{});
}

// A combo's drop-down list: every item, not only the highlighted one, is
// dark text on a light ground.
TEST_F(SkinTest, EveryItemOfADropDownListCanBeRead) {
    QWidget window;
    window.resize(300, 200);
    auto* combo = new QComboBox(&window);
    combo->addItems({"Bass Management 1", "Bass Management 2", "Bass Management 3"});
    combo->setGeometry(10, 10, 200, 24);
    window.show();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    // The popup must really be shown, or grabbing its viewport would say nothing about what the
    // user sees.
    ASSERT_TRUE(list->isVisible());
    const QImage shown = list->viewport()->grab().toImage();
    for (int row = 0; row < combo->count(); ++row) {
        // The highlighted row is drawn with selection colours; the check is about the rows around
        // it.
        if (row == combo->currentIndex())
            continue;
        // Clipped to the grabbed image so a row partly outside the viewport is measured only where
        // it is drawn. An empty rectangle means the row was not drawn at all.
        const QRect item = list->visualRect(combo->model()->index(row, 0)).intersected(shown.rect());
        ASSERT_FALSE(item.isEmpty()) << row;
        int lightest = 0, darkest = 255;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const int lightness = shown.pixelColor(x, y).lightness();
                lightest = std::max(lightest, lightness);
                darkest = std::min(darkest, lightness);
            }
        // Lightness runs from 0 to 255. The ground's lightest pixel must exceed 200 and the text's
        // darkest must fall below 90, so a light-on-light or dark-on-dark row fails.
        EXPECT_GT(lightest, 200) << "a light ground, row " << row;
        EXPECT_LT(darkest, 90) << "dark text, row " << row;
    }
    combo->hidePopup();
}

} // namespace
