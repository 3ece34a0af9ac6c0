// The guard every control handler runs through: errors end the action and
// are reported for the handler's window; arguments reach the handler.

#include "HandlerGuard.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One report the guard made: the window it was made for and the message shown.
struct Reported {
    QWidget* window;
    QString message;
};

// Records what the guard reports while a test runs.
class HandlerGuardTest : public ::testing::Test {
protected:
    HandlerGuardTest() {
        // Every report made during a test is captured in reports instead of being shown.
        SetHandlerErrorReport([this](QWidget* window, const QString& message) {
            reports.push_back({window, message});
        });
    }
    // Clearing the reporter keeps later tests from writing into this destroyed fixture.
    ~HandlerGuardTest() override { SetHandlerErrorReport({}); }

    std::vector<Reported> reports;
};

class Panel : public QWidget {
public:
    int seen = -1;
    void Changed(int value) {
        seen = value;
        // seen is set before the throw, so the value reaches the handler even when it fails.
        if (value == 13)
            throw std::runtime_error("unlucky value");
    }
    // A throw of a non-exception type is reported with a generic message.
    void Pressed() { throw 42; }
};

TEST_F(HandlerGuardTest, AnErrorIsReportedForTheWindowAndTheNextEventRuns) {
    QWidget window;
    auto* panel = new Panel;
    // The panel sits inside window, and the report names that window.
    panel->setParent(&window);
    auto* slider = new QSlider(panel);
    auto* button = new QPushButton("press", panel);
    ConnectGuarded(slider, &QSlider::valueChanged, panel, &Panel::Changed);
    ConnectGuarded(button, &QPushButton::clicked, panel, &Panel::Pressed);
    window.show();

    slider->setValue(13);
    QTest::mouseClick(button, Qt::LeftButton);
    // After two failed actions, the next event still runs its handler, leaving seen at 14.
    slider->setValue(14);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].window, &window);
    EXPECT_EQ(reports[0].message, "unlucky value");
    EXPECT_EQ(reports[1].message, "An unknown error occurred.");
    EXPECT_EQ(panel->seen, 14);
}

TEST_F(HandlerGuardTest, CallablesGetTheSignalsArgumentsWhenTheyTakeThem) {
    QSlider slider;
    int withArgument = -1, withoutArgument = 0;
    ConnectGuarded(&slider, &QSlider::valueChanged, &slider, [&](int value) { withArgument = value; });
    // A callable taking no arguments is connected to a signal that carries one and still runs once
    // per emission.
    ConnectGuarded(&slider, &QSlider::valueChanged, &slider, [&] { ++withoutArgument; });

    slider.setValue(7);

    EXPECT_EQ(withArgument, 7);
    EXPECT_EQ(withoutArgument, 1);
    EXPECT_TRUE(reports.empty());
}

// One action of the user is the outermost handler: the change history is
// told once when it starts (with the control) and once when it has ended,
// before its error is shown; handlers it sets off belong to it.
TEST_F(HandlerGuardTest, TheOutermostHandlerIsOneActionEndedBeforeItsErrorIsShown) {
    std::vector<std::string> events;
    // The first callable runs when an action begins, with its sender and owner; the second runs
    // when the action ends.
    SetHandlerActions({[&](QObject* sender, QObject*) {
                           events.push_back("begin " +
                                            (sender ? sender->objectName() : QString("-")).toStdString());
                       },
                       [&] { events.push_back("end"); }});
    SetHandlerErrorReport(
        [&](QWidget*, const QString& message) { events.push_back("report " + message.toStdString()); });
    QWidget window;
    auto* outer = new QPushButton("outer", &window);
    outer->setObjectName("outer");
    auto* inner = new QSlider(&window);
    inner->setObjectName("inner");
    ConnectGuarded(inner, &QSlider::valueChanged, &window,
                   [&](int value) { events.push_back("inner " + std::to_string(value)); });
    ConnectGuarded(outer, &QPushButton::clicked, &window, [&] {
        // This nested change runs inside the outer action, with no begin or end of its own.
        inner->setValue(5); // a refresh's write-back
        throw std::runtime_error("failed");
    });

    outer->click();
    // Outside any handler, the slider's own change is a separate action.
    inner->setValue(6);
    // RunGuarded with no sender begins an action with a null sender, shown as "-".
    RunGuarded(&window, [&] { events.push_back("direct"); });
    // The actions are cleared so that later tests do not call into this test's locals.
    SetHandlerActions({});

    EXPECT_EQ(events,
              (std::vector<std::string>{"begin outer", "inner 5", "end", "report failed", "begin inner",
                                        "inner 6", "end", "begin -", "direct", "end"}));
}

TEST(HandlerGuardWithoutReport, AnErrorStillEndsOnlyTheAction) {
    SetHandlerErrorReport({});
    QSlider slider;
    int runs = 0;
    ConnectGuarded(&slider, &QSlider::valueChanged, &slider, [&] {
        ++runs;
        throw std::runtime_error("written to the error output");
    });
    slider.setValue(1);
    slider.setValue(2);
    // With no reporter set, each error still ends only its own action, so the handler runs again
    // on the next change.
    EXPECT_EQ(runs, 2);
}

} // namespace
