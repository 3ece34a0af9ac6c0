/*
 * Paints the mixer pictures into images: the gain indicator squares and the bass-management
 * diagram, in a full and a three-channel form. All diagram geometry comes from one set of
 * constants and the Lanes table. The BassManDiagram functions hand the same coordinates to the
 * panel, so buttons placed at GainPoint and BiquadBox land on the shapes BassManagementImage
 * draws. Each private helper sets its own pen and brush before drawing, so only the painting order
 * matters: later shapes cover earlier ones.
 */
#include "MixerArtwork.h"

#include "SkinColours.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

const QColor Wire{236, 241, 250};
const QColor Feed{255, 190, 60};
const QColor BoxEdge{111, 156, 255};
const QColor TextColour{236, 241, 250};

// Lanes of the four channels; channels 7 and 8 split into an upper branch
// through biquads 1-2 (in-line gain) and a lower bypass branch.
struct Lane {
    int channel;
    // y is the vertical centre of the channel's main line. For channels 7 and 8 the branches lie
    // 18 pixels either side of it, e.g. 148 gives 130 and 166.
    int y;
    int upper, lower; // branch lanes of channels 7 and 8; 0 otherwise
};
constexpr std::array<Lane, 4> Lanes{{{1, 32, 0, 0}, {2, 72, 0, 0}, {7, 148, 130, 166}, {8, 232, 214, 250}}};

// Taps of the cross-feeds and the summing points.
constexpr int TapX[4] = {75, 120, 165, 210}; // channel 1, 2, 7, 8
constexpr int SumX = 255;
constexpr int SumRadius = 9;
constexpr int SplitX = 272;
constexpr int BranchGainX = 350;
constexpr int MergeX = 382;
constexpr int FeedGainY = 110;
constexpr int BusTo12Y = 52; // gains of channels 7 and 8 into channels 1 and 2
constexpr int BusTo8Y = 196; // gains of channels 1 and 2 into channel 8
constexpr int InputRight = 50;

// Looks up a lane by channel number. An unknown channel falls back to channel 1's lane.
const Lane& LaneOf(int channel) {
    for (const Lane& lane : Lanes)
        if (lane.channel == channel)
            return lane;
    return Lanes[0];
}

void DrawSum(QPainter& painter, QPointF centre) {
    painter.setPen(QPen(Wire, 1.6));
    painter.setBrush(SkinColours::Navy);
    painter.drawEllipse(centre, SumRadius, SumRadius);
    painter.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
    painter.drawLine(centre + QPointF(0, -5), centre + QPointF(0, 5));
}

void DrawDot(QPainter& painter, QPointF at, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, 3, 3);
}

void DrawBox(QPainter& painter, const QRect& box, const QString& text) {
    painter.setPen(QPen(BoxEdge, 1.6));
    painter.setBrush(QColor(20, 40, 120));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(TextColour);
    painter.drawText(box, Qt::AlignCenter, text);
}

// A gain point drawn as an amplifier triangle; the panel's button covers it.
void DrawGain(QPainter& painter, QPoint centre, bool pointsRight) {
    painter.setPen(QPen(Wire, 1.4));
    painter.setBrush(QColor(40, 40, 90));
    // d mirrors the x offsets. With pointsRight the tip sits 9 pixels right of the centre and the
    // 18-pixel-high base 9 pixels left of it.
    const int d = pointsRight ? 1 : -1;
    const QPolygon triangle{centre + QPoint(-9 * d, -9), centre + QPoint(-9 * d, 9),
                            centre + QPoint(9 * d, 0)};
    painter.drawPolygon(triangle);
}

void Arrow(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
    painter.setPen(QPen(colour, 1.8));
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The head's tip is at `to` and its base 8 pixels back toward `from`, 8 pixels high. From (50,
    // 32) to (246, 32) gives the head (246, 32), (238, 28), (238, 36).
    const int d = to.x() >= from.x() ? 1 : -1;
    painter.drawPolygon(QPolygon{to, to + QPoint(-8 * d, -4), to + QPoint(-8 * d, 4)});
}

// An unfilled open line through the points, for wires without a head.
void Poly(QPainter& painter, std::initializer_list<QPoint> points, const QColor& colour) {
    painter.setPen(QPen(colour, 1.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon(points));
}

} // namespace

// At 32 pixels the frame pen is 2 wide and the rounded square starts at (1, 1), 30 wide with a
// radius of about 5.3. The sign pen is about 4.6 wide, and the cross runs from 9.6 to 22.4 on both
// axes. Every measure scales with `pixels`.
QImage GainIndicatorImage(GainPicture kind, int pixels) {
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(SkinColours::Navy);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = kind == GainPicture::Zero  ? QColor(214, 40, 40)
                        : kind == GainPicture::One ? QColor(30, 170, 60)
                                                   : QColor(40, 100, 230);
    const qreal s = pixels;
    painter.setPen(QPen(Qt::white, s / 16));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(s / 32, s / 32, s - s / 16, s - s / 16), s / 6, s / 6);
    // Each kind has its own sign too, so that the colours need not be told
    // apart (red and green look alike to many): a ring for zero, a bar for
    // one, the multiply sign for any other factor. Thick enough to read at
    // 16 pixels.
    painter.setPen(QPen(Qt::white, s / 7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const qreal a = s * 0.3, b = s * 0.7;
    switch (kind) {
    case GainPicture::Zero:
        painter.drawEllipse(QPointF(s / 2, s / 2), s * 0.22, s * 0.22);
        break;
    case GainPicture::One:
        painter.drawLine(QPointF(s / 2, s * 0.26), QPointF(s / 2, s * 0.74));
        break;
    case GainPicture::Other:
        painter.drawLine(QPointF(a, a), QPointF(b, b));
        painter.drawLine(QPointF(a, b), QPointF(b, a));
        break;
    }
    return image;
}

namespace BassManDiagram {

// 0x49, 0x4A, 0x4B and 0x4E sit on the feed taps of channels 1, 2, 7 and 8 at y 110. 0x4D and 0x4C
// sit on channel 7's upper and lower branch at x 350, and 0x50 and 0x4F on channel 8's. For
// example, 0x4D gives (350, 130).
QPoint GainPoint(int subAddress) {
    switch (subAddress) {
    case 0x49:
        return {TapX[0], FeedGainY};
    case 0x4A:
        return {TapX[1], FeedGainY};
    case 0x4B:
        return {TapX[2], FeedGainY};
    case 0x4E:
        return {TapX[3], FeedGainY};
    case 0x4D:
        return {BranchGainX, LaneOf(7).upper};
    case 0x4C:
        return {BranchGainX, LaneOf(7).lower};
    case 0x50:
        return {BranchGainX, LaneOf(8).upper};
    case 0x4F:
        return {BranchGainX, LaneOf(8).lower};
    default:
        return {};
    }
}

QRect GainLabel(int subAddress) {
    const QPoint centre = GainPoint(subAddress);
    // Upper-branch registers get the label above the triangle, all others below it. 0x4D at (350,
    // 130) gives (334, 106, 32, 13), and 0x49 at (75, 110) gives (59, 121, 32, 13). An unknown
    // register places it around the null point.
    const bool above = subAddress == 0x4D || subAddress == 0x50;
    return QRect(centre.x() - 16, above ? centre.y() - 24 : centre.y() + 11, 32, 13);
}

// Channels 1 and 2 ignore the stage. For 7 and 8, stage 0 is the BQ1-2 box on the upper branch and
// any other stage is the BQ3-7 box on the main line. Channel 7 gives (284, 121, 52, 18) for stage
// 0 and (400, 138, 56, 20) for stage 1.
QRect BiquadBox(int channel, int stage) {
    if (channel == 1 || channel == 2)
        return QRect(296, LaneOf(channel).y - 10, 84, 20);
    const Lane& lane = LaneOf(channel);
    return stage == 0 ? QRect(284, lane.upper - 9, 52, 18) : QRect(400, lane.y - 10, 56, 20);
}

int LaneY(int channel) {
    return LaneOf(channel).y;
}

} // namespace BassManDiagram

// Lanes are drawn first and the cross-feeds over them. In the three-channel picture the channel 7
// lane is skipped and channels 1 and 2 bypass the summing point. Channel 8 also loses its bypass
// branch, its gains and its merge point, and the function returns before the cross-feeds.
QImage BassManagementImage(bool threeChannel) {
    using namespace BassManDiagram;
    QImage image(Size, QImage::Format_RGB32);
    image.fill(SkinColours::Navy);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);

    for (const Lane& lane : Lanes) {
        if (threeChannel && lane.channel == 7)
            continue;
        const QRect input(4, lane.y - 10, InputRight - 4, 20);
        DrawBox(painter, input, QString("Ch%1").arg(lane.channel));
        // When summing, the input arrow stops at the sum's left edge (x 246), otherwise at the
        // biquad box.
        if (lane.channel <= 2) {
            const bool sums = !threeChannel;
            Arrow(painter, {InputRight, lane.y},
                  {sums ? SumX - SumRadius : BiquadBox(lane.channel, 0).left(), lane.y}, Wire);
            if (sums) {
                DrawSum(painter, QPointF(SumX, lane.y));
                Arrow(painter, {SumX + SumRadius, lane.y}, {BiquadBox(lane.channel, 0).left(), lane.y}, Wire);
            }
            DrawBox(painter, BiquadBox(lane.channel, 0), "BQ1-7");
            Arrow(painter, {BiquadBox(lane.channel, 0).right(), lane.y}, {LanesEnd, lane.y}, Wire);
            continue;
        }
        // Channels 7 and 8: (channel 8 sums the cross-feeds first), then
        // biquads 1-2 with their in-line gain beside a bypass gain, merged
        // again before biquads 3-7.
        const bool sums = lane.channel == 8 && !threeChannel;
        if (sums) {
            Arrow(painter, {InputRight, lane.y}, {SumX - SumRadius, lane.y}, Wire);
            DrawSum(painter, QPointF(SumX, lane.y));
            Poly(painter, {{SumX + SumRadius, lane.y}, {SplitX, lane.y}}, Wire);
        } else {
            Poly(painter, {{InputRight, lane.y}, {SplitX, lane.y}}, Wire);
        }
        // The upper branch drops from the split at x 272 to the branch line and enters BQ1-2. From
        // the box it runs to x 382 and rises to the top of the merge point, 9 pixels above the
        // lane.
        const QRect stage12 = BiquadBox(lane.channel, 0);
        Poly(painter, {{SplitX, lane.y}, {SplitX, lane.upper}}, Wire);
        Arrow(painter, {SplitX, lane.upper}, {stage12.left(), lane.upper}, Wire);
        DrawBox(painter, stage12, "BQ1-2");
        Poly(painter, {{stage12.right(), lane.upper}, {MergeX, lane.upper}, {MergeX, lane.y - SumRadius}},
             Wire);
        // The lower bypass branch, the split dot and both branch gains exist only in the full
        // picture.
        if (!threeChannel) {
            Poly(painter,
                 {{SplitX, lane.y}, {SplitX, lane.lower}, {MergeX, lane.lower}, {MergeX, lane.y + SumRadius}},
                 Wire);
            DrawDot(painter, QPointF(SplitX, lane.y), Wire);
            DrawGain(painter, {BranchGainX, lane.upper}, true);
            DrawGain(painter, {BranchGainX, lane.lower}, true);
        }
        const QRect stage37 = BiquadBox(lane.channel, 1);
        if (threeChannel) {
            // Nothing to merge: straight on into biquads 3-7.
            Poly(painter, {{MergeX, lane.y - SumRadius}, {MergeX, lane.y}}, Wire);
            Arrow(painter, {MergeX, lane.y}, {stage37.left(), lane.y}, Wire);
        } else {
            DrawSum(painter, QPointF(MergeX, lane.y));
            Arrow(painter, {MergeX + SumRadius, lane.y}, {stage37.left(), lane.y}, Wire);
        }
        DrawBox(painter, stage37, "BQ3-7");
        Arrow(painter, {stage37.right(), lane.y}, {LanesEnd, lane.y}, Wire);
    }
    if (threeChannel)
        return image;

    // Cross-feeds: channels 7 and 8 into channels 1 and 2, channels 1 and 2
    // into channel 8, each through its gain.
    const int lane1 = LaneOf(1).y, lane2 = LaneOf(2).y, lane8 = LaneOf(8).y;
    // i indexes TapX, where 2 and 3 are channels 7 and 8. Their taps rise from their lanes to the
    // bus at y 52, passing a gain at y 110.
    for (int i : {2, 3}) { // channel 7, channel 8
        const int from = LaneOf(i == 2 ? 7 : 8).y;
        DrawDot(painter, QPointF(TapX[i], from), Feed);
        Poly(painter, {{TapX[i], from}, {TapX[i], BusTo12Y}}, Feed);
        DrawGain(painter, {TapX[i], FeedGainY}, true);
    }
    // This bus starts at channel 7's tap and ends at SumX. There it splits, up to the bottom of
    // channel 1's sum (41) and down to the top of channel 2's (63). Dots mark the split and where
    // channel 8's tap joins.
    Poly(painter, {{TapX[2], BusTo12Y}, {SumX, BusTo12Y}}, Feed);
    Poly(painter, {{SumX, BusTo12Y}, {SumX, lane1 + SumRadius}}, Feed);
    Poly(painter, {{SumX, BusTo12Y}, {SumX, lane2 - SumRadius}}, Feed);
    DrawDot(painter, QPointF(SumX, BusTo12Y), Feed);
    DrawDot(painter, QPointF(TapX[3], BusTo12Y), Feed);
    // Channels 1 and 2 drop to the bus at y 196, which runs to SumX and then down to the top of
    // channel 8's sum at 223.
    for (int i : {0, 1}) { // channel 1, channel 2
        const int from = i == 0 ? lane1 : lane2;
        DrawDot(painter, QPointF(TapX[i], from), Feed);
        Poly(painter, {{TapX[i], from}, {TapX[i], BusTo8Y}}, Feed);
        DrawGain(painter, {TapX[i], FeedGainY}, true);
    }
    Poly(painter, {{TapX[0], BusTo8Y}, {SumX, BusTo8Y}, {SumX, lane8 - SumRadius}}, Feed);
    DrawDot(painter, QPointF(TapX[1], BusTo8Y), Feed);

    // Captions in smaller, regular text in the feed colour. One starts right of SumX by the upper
    // bus. The other is right-aligned to end 30 pixels left of SumX by the lower bus.
    font.setBold(false);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Feed);
    painter.drawText(QRect(SumX + 14, BusTo12Y - 6, 120, 12), Qt::AlignLeft, "Ch7, Ch8 to Ch1, Ch2");
    painter.drawText(QRect(SumX - 150, BusTo8Y - 13, 120, 12), Qt::AlignRight, "Ch1, Ch2 to Ch8");
    return image;
}
