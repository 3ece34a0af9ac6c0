#include "HandlerGuard.h"

#include <QWidget>

#include <cstdio>
#include <exception>

namespace {

HandlerErrorReport& Report() {
    static HandlerErrorReport report;
    return report;
}

HandlerActions& Actions() {
    static HandlerActions actions;
    return actions;
}

// How many guarded handlers are running, one inside the other.
int& Depth() {
    static int depth = 0;
    return depth;
}

QWidget* WindowOf(QObject* context) {
    for (QObject* object = context; object; object = object->parent())
        if (auto* widget = qobject_cast<QWidget*>(object))
            return widget->window();
    return nullptr;
}

} // namespace

void SetHandlerErrorReport(HandlerErrorReport report) {
    Report() = std::move(report);
}

QString CurrentErrorText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return "An unknown error occurred.";
    }
}

void SetHandlerActions(HandlerActions actions) {
    Actions() = std::move(actions);
}

void RunGuarded(QObject* context, const std::function<void()>& handler, QObject* sender) {
    const bool outermost = Depth() == 0;
    if (outermost && Actions().begin)
        Actions().begin(sender, context);
    ++Depth();
    QString message;
    bool failed = false;
    try {
        handler();
    } catch (...) {
        failed = true;
        message = CurrentErrorText();
    }
    --Depth();
    // The action ends before the error box, whose own events are not part of it.
    try {
        if (outermost && Actions().end)
            Actions().end();
    } catch (...) {
        if (!failed) {
            failed = true;
            message = CurrentErrorText();
        }
    }
    if (!failed)
        return;
    // Reporting shows a box and must not throw past the guard either.
    try {
        if (Report())
            Report()(WindowOf(context), message);
        else
            std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    } catch (...) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}
