/*
 * Creates labels, buttons and line edits as children of a parent, each at a fixed geometry in one
 * call, and widens an already placed control to fit its text. Each created widget is owned by the
 * parent through Qt's parent-child link.
 */
#include "Placement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

QLabel* PlaceLabel(QWidget* parent, const QString& text, const QRect& place, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place,
                         const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setToolTip(hint);
    return button;
}

// Polished first so the style sheet's padding is counted in the size hint. Example: a control at y
// 100, 20 high, with a hint 26 high becomes 26 high at y 97. Its width only ever grows.
void WidenToText(QWidget* control) {
    control->ensurePolished();
    const QSize needed = control->sizeHint();
    const int height = std::max(control->height(), needed.height());
    control->setGeometry(control->x(), control->y() - (height - control->height()) / 2,
                         std::max(control->width(), needed.width()), height);
}

QLineEdit* PlaceEdit(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                     const QString& accessibleName) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setAccessibleName(accessibleName);
    return edit;
}
