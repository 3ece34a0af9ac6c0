// Writes the program's icon for the desktop menu, once as SVG and once as PNG
// in each usual size, both from the one table of shapes the program's windows
// are painted from too (widgets/ProgramIcon.cpp), so they cannot drift apart.
//
//   make-icon <output folder>    writes <name>.svg and <name>-<n>.png, <name> being
//                                the program's desktop id, io.qmx4600.ConfigTool

#include "ProgramIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-icon <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + '/';
    const QString iconName = ProgramDesktopId;
    QFile svg(folder + iconName + ".svg");
    bool ok = svg.open(QIODevice::WriteOnly) && svg.write(ProgramIconSvg().toUtf8()) > 0;
    svg.close();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = folder + iconName + QString("-%1.png").arg(size);
        if (!ProgramIconImage(size).save(path, "png")) {
            std::fprintf(stderr, "make-icon: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    if (!ok)
        std::fprintf(stderr, "make-icon: the icon was not written completely\n");
    return ok ? 0 : 1;
}
