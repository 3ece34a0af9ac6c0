#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The program's icon: a dark panel with the four channels as level bars over
// a bus line, drawn from one table of shapes. The build writes it for the
// desktop (SVG and PNG sizes, data/MakeIcon.cpp); the program paints the same
// picture for its windows.

// The desktop id the icon and the desktop entry are installed under.
inline constexpr const char* ProgramDesktopId = "io.qmx4600.ConfigTool";

QString ProgramIconSvg();
QImage ProgramIconImage(int size);
// The icon the desktop's theme holds under the desktop id, else the same
// picture painted in the usual sizes.
QIcon ProgramIcon();
