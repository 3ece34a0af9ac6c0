#pragma once

#include <QString>
#include <QStringList>

class QGroupBox;
class QWidget;

// How the controls look to the desktop's accessibility interface, through
// which screen readers and automated checks see and drive the tool.
//
// Names: a control whose caption does not tell it from its neighbours (track
// bars, up-downs, small picture buttons, the "0 dB" and "mute" of every
// column) gets a name with setAccessibleName ("MASTER volume", "DAP 1 0 dB");
// an UpDown names its arrows too, with UpDown::SetAccessibleNames.

// Makes the "Toggle" and "Press" actions of every check box and radio button
// a user's click: the button changes and its clicked handling runs (the
// toolkit's own toggle action changes the button without a click). Installed
// once the application object exists; the widget set calls it for every
// block panel and radio group, and the skin for the whole program.
void EnableAccessibleClicks();

// A label that shows information (a value, a report) or a button whose
// caption is its state ("ON", "OFF"): its accessible name says what it is
// ("Ch 8 tone") and the name read out adds what it shows ("Ch 8 tone: ON"),
// whatever the program sets the text to later.
void ReadNameWithText(QWidget* labelOrButton);

// A group box inside another group box: the toolkit would name it after the
// outer box; this names it after its own title ("PWM 3 (Y) (0xB0)").
void NameAfterTitle(QGroupBox* box);

// The controls under `root` that a screen reader cannot tell apart: those
// without an accessible name, and those sharing one with a control of the
// same kind in the same panel or group box. Each entry reads
// "<objectName>: no name" or "<objectName>: same name as <other>"; empty when
// every control is told apart.
QStringList ControlsNotToldApart(const QWidget* root);
