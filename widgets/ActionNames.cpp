/*
 * Builds the name the change history shows for what a control did. ActionName tries the sender as
 * an action, a radio group, a combo box, a check box and then any other widget, in that order. A
 * sender that is none of these is named after the place of the context widget. Plain strips
 * captions of mnemonic marks, ellipses and trailing dots, PlaceOf finds the enclosing block panel
 * or tool window, and Joined puts the place before the caption.
 */
#include "ActionNames.h"

#include "BlockPanel.h"
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QWidget>

namespace {

// Example: "&Save As…" loses the mark and the ellipsis and reads "Save As"; "Load..." reads
// "Load"; simplified then trims the ends and collapses inner spaces.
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
    // The nearest block panel among the widget and its ancestors gives the place, before any
    // window title is looked at.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* panel = qobject_cast<const BlockPanel*>(w))
            return Plain(panel->TitleLabel()->text());
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window || qobject_cast<const QMainWindow*>(window))
        return {};
    return Plain(window->windowTitle());
}

QString Joined(const QString& place, const QString& what) {
    // Either side may be empty: ("EQ", "APPLY") gives "EQ APPLY", ("", "APPLY") gives "APPLY", and
    // ("EQ", "") gives "EQ".
    return place.isEmpty() ? what : what.isEmpty() ? place : place + ' ' + what;
}

} // namespace

QString ActionName(const QObject* sender, const QObject* context) {
    if (const auto* action = qobject_cast<const QAction*>(sender))
        return Plain(action->text());
    // Choices say what was chosen: "DRC Control (0x96, 0x97): DRC On".
    if (const auto* group = qobject_cast<const RadioGroup*>(sender)) {
        const int item = group->ItemIndex();
        // An index outside the item list, such as -1 with nothing chosen, leaves the name as the
        // title alone.
        const QString chosen = item >= 0 && item < group->Items().size() ? group->Items()[item] : QString();
        return Plain(group->title()) + (chosen.isEmpty() ? QString() : ": " + Plain(chosen));
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(sender)) {
        const QString what = combo->accessibleName().isEmpty() ? Joined(PlaceOf(combo), combo->objectName())
                                                               : combo->accessibleName();
        return what + ": " + combo->currentText().simplified();
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(sender)) {
        const QString what = box->accessibleName().isEmpty() ? Joined(PlaceOf(box), Plain(box->text()))
                                                             : box->accessibleName();
        return what + (box->isChecked() ? " on" : " off");
    }
    // Any other widget uses its accessible name first, then a button's caption, then its object
    // name, placed after its panel.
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
    // A sender that is not a widget, or is null, names the context's panel or window; a null or
    // non-widget context gives an empty name.
    return PlaceOf(qobject_cast<const QWidget*>(context));
}
