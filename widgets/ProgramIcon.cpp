/*
 * Turns one table of rounded rectangles into the program icon, both as SVG text and as painted
 * images at any size, so the two forms agree. ProgramIcon builds a painted icon in several sizes
 * and prefers the theme's icon under the desktop id.
 */
#include "ProgramIcon.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace {

// One rounded rectangle on a 256-unit square.
struct Shape {
    double x, y, width, height, radius;
    const char* colour;
};

// Order matters: the panel comes first so the bars and lines paint over it. All values are in
// units of the 256 square.
constexpr Shape Shapes[] = {
    {8, 8, 240, 240, 44, "#1d2b3a"},  // the panel
    {40, 188, 176, 12, 6, "#8fa3b8"}, // the bus
    {48, 104, 28, 72, 6, "#4cc36b"},  // channel 1
    {92, 64, 28, 112, 6, "#4cc36b"},  // channel 2
    {136, 88, 28, 88, 6, "#e0b43a"},  // channel 3
    {180, 48, 28, 128, 6, "#e0503a"}, // channel 4
    {40, 212, 176, 12, 6, "#3d6f9e"}, // the PWM outputs
};

} // namespace

QString ProgramIconSvg() {
    QString text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    // arg with a double prints whole numbers without a decimal part, so 8 is written as "8".
    for (const Shape& s : Shapes)
        text += QString("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                    .arg(s.x)
                    .arg(s.y)
                    .arg(s.width)
                    .arg(s.height)
                    .arg(s.radius)
                    .arg(s.colour);
    return text + "</svg>\n";
}

QImage ProgramIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling maps the 256-unit table onto `size` pixels, a factor of 0.125 at 32. The transparent
    // fill shows outside the panel's rounded corners.
    painter.scale(size / 256.0, size / 256.0);
    painter.setPen(Qt::NoPen);
    for (const Shape& s : Shapes) {
        painter.setBrush(QColor(s.colour));
        painter.drawRoundedRect(QRectF(s.x, s.y, s.width, s.height), s.radius, s.radius);
    }
    return image;
}

QIcon ProgramIcon() {
    QIcon painted;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        painted.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    // The painted icon is used only when the theme has no icon under the desktop id.
    return QIcon::fromTheme(ProgramDesktopId, painted);
}
