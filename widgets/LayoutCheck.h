#pragma once

#include <QStringList>

class QWidget;

// Whether what a window shows can be read: run by the tests on every panel
// and tool window, in each of the states a user can bring them to.
//
// Only what is visible under `root` counts (hidden boxes, pages not shown and
// their children are skipped). Each problem reads "<objectName>: <what>":
//  - "text cut: <text>" when a label's text, a button's caption, a line edit's
//    text, a group box's title or a combo's item does not fit the room the
//    control gives it, measured with the control's own font;
//  - "text runs into <other>" when two labels draw their texts closer than
//    two pixels apart ("31:2423:16");
//  - "outside <parent>" when a control reaches past the edge of the widget
//    it is drawn in, so that part of it is not drawn;
//  - "overlaps <other>" when two controls that take input (buttons, combos,
//    edits, sliders, lists) lie on top of each other, so that one hides the
//    other or takes its clicks.
// A control laid on a picture on purpose (a diagram's hot spots) carries the
// property "onPicture" and is left out of the overlap check.
// Empty when everything can be read.
QStringList LayoutProblems(const QWidget* root);

// The property that marks a control designed to sit on a picture.
inline constexpr const char* OnPictureProperty = "onPicture";
