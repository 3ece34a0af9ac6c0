#include "ActionNames.h"

#include "BlockPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

namespace {

QString Plain(QString caption) {
    caption.remove('&');
    caption.remove(QChar(0x2026));
    while (caption.endsWith('.'))
        caption.chop(1);
    return caption.simplified();
}

// The title of the block panel or tool window a widget sits in; empty in the
// main window outside the panels.
QString PlaceOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* panel = qobject_cast<const BlockPanel*>(w))
            return Plain(panel->TitleLabel()->text());
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window || qobject_cast<const QMainWindow*>(window))
        return {};
    return Plain(window->windowTitle());
}

QString Joined(const QString& place, const QString& what) {
    return place.isEmpty() ? what : what.isEmpty() ? place : place + ' ' + what;
}

} // namespace

QString ActionName(const QObject* sender, const QObject* context) {
    if (const auto* action = qobject_cast<const QAction*>(sender))
        return Plain(action->text());
    if (const auto* widget = qobject_cast<const QWidget*>(sender)) {
        if (!widget->accessibleName().isEmpty())
            return widget->accessibleName();
        QString caption;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            caption = Plain(button->text());
        if (caption.isEmpty())
            caption = widget->objectName();
        return Joined(PlaceOf(widget), caption);
    }
    return PlaceOf(qobject_cast<const QWidget*>(context));
}
