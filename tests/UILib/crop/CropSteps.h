/*
 * Recomputes crop rectangles in single precision for turns, drags and moves. Turns measure a width
 * and height, rebuild the rectangle about its centre in Laid, and shrink it to the image in
 * Inside. Other drags take the crop apart in Hold, bound the offset with ComputeLimits and Clamp,
 * and rebuild two opposite corners in Dragged. Edges come from CropAndRotationParameters with y
 * pointing up, so image points there have negative y; signs are flipped wherever the working frame
 * has y down. Crops are passed in and returned as fractions of the image, so nothing is shared
 * between calls.
 */
#pragma once

#include "ovlib/geometry/CropAndRotationParameters.h"

#include <QLineF>
#include <QSize>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

/// The crop tool's geometry worked out step by step in single precision, as the tool is meant to: a reference
/// transcription to hold the tool's arithmetic against.
namespace single {

using Point = Vector2<float>;

// Degrees to radians, holding the result at an eighth of a turn either way. The stops are
// literals, so 45 and anything above it give exactly the same float.
inline float Radians(float degrees)
{
    return degrees >= 45 ? 0.7853982F : degrees <= -45 ? -0.7853982F : degrees * 0.017453292F;
}

inline CropAndRotationParameters Inside(CropAndRotationParameters crop, QSize image)
{
    // Shrinks the crop about its own centre until the corners that stick out reach the border;
    // angle and proportions stay the same. A crop with no corner outside comes back untouched,
    // without a round trip through pixels that could change its last bits.
    const float width = float(image.width());
    const float height = float(image.height());
    const auto edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point tl = edges.top.FirstCorner();
    const Point br = edges.bottom.SecondCorner();
    const Point c((tl.x + br.x) / 2, (tl.y + br.y) / 2);
    std::vector<std::pair<Line2<float>, float>> rays;
    for (const Point corner : {tl, edges.bottom.FirstCorner(), edges.top.SecondCorner(), br}) {
        // The test is half open: a corner at x = 0 is inside, one at x = width is outside. A
        // corner exactly on the right or bottom border therefore gets a ray, which meets that
        // border at fraction 1.
        if (!(corner.x >= 0 && corner.x < width && -corner.y >= 0 && -corner.y < height))
            rays.emplace_back(Line2<float>(c, corner), (corner - c).Length());
    }
    if (rays.empty())
        return crop;
    const Line2<float> borders[] = {
        {{0, 0}, {0, -height}}, {{0, 0}, {width, 0}}, {{width, 0}, {width, -height}}, {{0, -height}, {width, -height}}};
    // The smallest crossing fraction wins, so the corner that sticks out furthest in proportion
    // decides. With a width of 100, a centre at x = 50 and a corner at x = 125, the right border
    // is met at 50 / 75, and the crop shrinks to two thirds. The 0.01 floor drops borders met
    // behind the centre or practically at it.
    float k = FLT_MAX;
    for (const auto& [ray, length] : rays) {
        for (const auto& border : borders) {
            Point at;
            const float fraction =
                border.Intersection(ray, at) != 0 ? FLT_MAX : ray.ProjectedDistanceFromOrigin(at) / length;
            if (k > fraction && double(fraction) > 0.01)
                k = fraction;
        }
    }
    const Point tl2 = (tl - c) * k + c;
    const Point br2 = (br - c) * k + c;
    return {crop.angle, tl2.x / width, -tl2.y / height, br2.x / width, -br2.y / height, true};
}

/// The bottom-left corner as the meeting of `l1` and `l2`; then the crop of that size laid about `centre`.
inline CropAndRotationParameters Laid(CropAndRotationParameters crop, float value, QLineF l1, QLineF l2, Point centre,
                                      QSize image)
{
    // The angle is set before the lines are tested, so parallel lines return the old corners with
    // the new angle.
    crop.angle = std::clamp(value, -45.0F, 45.0F);
    QPointF x;
    if (l1.intersects(l2, &x) == QLineF::NoIntersection)
        return crop;
    // `l1` must start at the top-left corner and `l2` at the bottom-right one: the distances from
    // the meeting point back to those starts are the width and the height. Swapped lines would
    // swap the two sides.
    const float w = float(QLineF(x, l2.p1()).length());
    const float h = float(QLineF(x, l1.p1()).length());
    const float c = std::cos(Radians(crop.angle));
    const float s = std::sin(Radians(crop.angle));
    const float width = float(image.width());
    const float height = float(image.height());
    // The half-size offsets are turned by the new angle with y down, then added to the centre. At
    // angle 0, a 40 by 20 crop about (50, 50) gets the corners (30, 40) and (70, 60). Inside then
    // pulls in whatever the turn pushed over a border.
    return Inside({crop.angle, (centre.x + (-w / 2 * c - h / 2 * s)) / width,
                   (centre.y + (w / 2 * s - h / 2 * c)) / height, (centre.x + (w / 2 * c + h / 2 * s)) / width,
                   (centre.y + (-w / 2 * s + h / 2 * c)) / height, true},
                  image);
}

/// A turn asked for at once.
inline CropAndRotationParameters Turned(CropAndRotationParameters crop, float value, QSize image)
{
    if (value == crop.angle)
        return crop;
    const float width = float(image.width());
    const float height = float(image.height());
    // Corners are cut to whole pixels but the centre below is not, so the size can change slightly
    // while the middle stays put. A left edge at 5.5 pixels is measured from 5.
    const QPointF tl(std::trunc(crop.left * width), std::trunc(crop.top * height));
    const QPointF br(std::trunc(crop.right * width), std::trunc(crop.bottom * height));
    const Point centre((crop.left + crop.right) / 2 * width, (crop.top + crop.bottom) / 2 * height);
    // Both lines follow the old angle, because they measure the rectangle as it stood before the
    // turn. In Qt's polar angles 270 points down the screen, so the first line runs down the left
    // side and the second along the bottom.
    return Laid(crop, value, QLineF::fromPolar(1, crop.angle + 270).translated(tl),
                QLineF::fromPolar(1, crop.angle).translated(br), centre, image);
}

/// The whole image turned by a drag outside it from `press` to `pointer`, both from its centre with y down.
inline CropAndRotationParameters DraggedOutside(QPointF press, QPointF pointer, QSize image)
{
    // Negating y gives angles that grow counter-clockwise on screen, so a0 - a1 is positive for a
    // clockwise drag. From (1, 0) to (0, 1), a quarter turn clockwise, the value is 90 and the
    // crop stops at 45.
    const float a0 = std::atan2(-float(press.y()), float(press.x()));
    const float a1 = std::atan2(-float(pointer.y()), float(pointer.x()));
    float value = (a0 - a1) * 57.29577951F + 0;
    // Whole turns are dropped but the sign is kept, so the result lies between -360 and 360 and is
    // not folded to the short way round. A press at 170 degrees and a pointer at -170 give 340,
    // which ends at the 45 stop.
    value = value - 360 * std::trunc(value / 360);

    const auto edges =
        CropAndRotationParameters{0, 0, 0, 1, 1, true}.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point mid = (edges.top.FirstCorner() + edges.bottom.SecondCorner()) / 2.0F;
    const Point centre(mid.x, -mid.y);
    const float w = edges.top.end - edges.top.start;
    const float h = edges.left.end - edges.left.start;
    const float a = Radians(std::clamp(value, -45.0F, 45.0F));
    const auto corner = [&](float x, float y) {
        return QPointF(centre.x + (x * std::cos(a) + y * std::sin(a)), centre.y + (-x * std::sin(a) + y * std::cos(a)));
    };
    const QPointF bl = corner(-w / 2, h / 2);
    // The lines share the bottom-left corner as their second point and start at the top-left and
    // bottom-right ones, the order Laid needs to read off height and width.
    return Laid({0, 0, 0, 1, 1, true}, value, {corner(-w / 2, -h / 2), bl}, {corner(w / 2, h / 2), bl}, centre, image);
}

/// A drag outside the crop from `press` through `pointers`, each from its centre with y down: the crop after each.
/// Every turn is of the rectangle taken at the press; an angle equal to the current one changes nothing; at the stop
/// the turn starts over from the pointer. Across the pointer's half turn the angle goes the short way round.
inline std::vector<CropAndRotationParameters> DraggedOutside(CropAndRotationParameters crop, QSize image, QPointF press,
                                                             const std::vector<QPointF>& pointers)
{
    const auto edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point mid = (edges.top.FirstCorner() + edges.bottom.SecondCorner()) / 2.0F;
    const Point centre(mid.x, -mid.y);
    // Size and centre are taken once, before the loop. Inside may shrink the crop at one pointer,
    // but the next turn starts again from the full size, so turning back restores what was lost.
    const float w = edges.top.end - edges.top.start;
    const float h = edges.left.end - edges.left.start;
    float startAngle = crop.angle;
    std::vector<CropAndRotationParameters> crops;
    for (const QPointF pointer : pointers) {
        const float a0 = std::atan2(-float(press.y()), float(press.x()));
        const float a1 = std::atan2(-float(pointer.y()), float(pointer.x()));
        // The remainder lies between -180 and 180: a raw difference of 340 becomes -20, where the
        // single-step overload above would keep 340.
        const float value = std::remainder((a0 - a1) * 57.29577951F + startAngle, 360.0F);
        if (value != crop.angle) {
            const float a = Radians(std::clamp(value, -45.0F, 45.0F));
            const auto corner = [&](float x, float y) {
                return QPointF(centre.x + (x * std::cos(a) + y * std::sin(a)),
                               centre.y + (-x * std::sin(a) + y * std::cos(a)));
            };
            const QPointF bl = corner(-w / 2, h / 2);
            crop = Laid(crop, value, {corner(-w / 2, -h / 2), bl}, {corner(w / 2, h / 2), bl}, centre, image);
        }
        // The exact comparison works because Laid clamps to exactly 45 or -45. Restarting here
        // makes the way back take effect at once: after a drag of 60 degrees from angle 0 the crop
        // stands at 45, and moving the pointer back by 5 gives 40. Without the restart the value
        // would be 55 and the crop would stay at the stop.
        if (std::abs(crop.angle) == 45) {
            startAngle = crop.angle;
            press = pointer;
        }
        crops.push_back(crop);
    }
    return crops;
}

/// The text that is stored: a corner left within a millionth of a side of a border lies on it.
inline QString Stored(CropAndRotationParameters crop)
{
    // The pointers go into the by-value copy, so the caller's crop keeps its unrounded numbers.
    // Snapping works from both sides of a border: -0.0000005 becomes 0 and 0.9999995 becomes 1,
    // while 1.001 is left alone here.
    for (float* field : {&crop.left, &crop.top, &crop.right, &crop.bottom}) {
        if (std::abs(*field) < 1e-6F)
            *field = 0;
        if (std::abs(*field - 1) < 1e-6F)
            *field = 1;
    }
    return crop.withoutRoundingOvershoot().toString(false);
}

/// The crop as a press takes hold of it, from its edges: in image pixels with y down.
struct Held {
    // Member order matters, since Hold fills the struct by position. `theta` is in degrees, `c`
    // and `s` are its cosine and sine, `u` is the unit vector along the top side from left to
    // right and `v` the one down the left side.
    Point tl, tr, bl, br;
    float w = 0;
    float h = 0;
    float theta = 0;
    float c = 1;
    float s = 0;
    Point u, v;
};

// Takes the corners from the edges and flips them to y down. At angle 0, `u` is (1, 0) and `v` is
// (0, 1); a positive angle tilts `u` upwards, so at 30 degrees they are (0.866, -0.5) and (0.5,
// 0.866).
inline Held Hold(const CropAndRotationParameters& crop, QSize image)
{
    const auto e = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const auto down = [](Point p) { return Point(p.x, -p.y); };
    const float c = std::cos(crop.angle * 0.017453292F);
    const float s = std::sin(crop.angle * 0.017453292F);
    return {down(e.top.FirstCorner()),
            down(e.top.SecondCorner()),
            down(e.bottom.FirstCorner()),
            down(e.bottom.SecondCorner()),
            e.top.end - e.top.start,
            e.left.end - e.left.start,
            crop.angle,
            c,
            s,
            {c, -s},
            {s, c}};
}

/// The border-crossing factor of the rays from `anchor` through `corners`.
inline float Crossing(Point anchor, std::initializer_list<Point> corners, QSize image)
{
    const float width = float(image.width());
    const float height = float(image.height());
    const Line2<float> borders[] = {
        {{0, 0}, {0, -height}}, {{0, 0}, {width, 0}}, {{width, 0}, {width, -height}}, {{0, -height}, {width, -height}}};
    // The result is how many times the crop can be scaled about `anchor` before a corner meets a
    // border. With the anchor at x = 20, a corner at x = 60 and a width of 100, the right border
    // allows 80 / 40 = 2. An anchor lying on a border meets it at fraction 0, which the 0.01 floor
    // skips; otherwise a crop touching the border could not grow away from it.
    float best = FLT_MAX;
    for (const Point corner : corners) {
        const Point from(anchor.x, -anchor.y);
        const Point to(corner.x, -corner.y);
        const Line2<float> ray(from, to);
        const float length = (to - from).Length();
        for (const auto& border : borders) {
            Point at;
            const float fraction =
                border.Intersection(ray, at) != 0 ? FLT_MAX : ray.ProjectedDistanceFromOrigin(at) / length;
            if (best > fraction && double(fraction) > 0.01)
                best = fraction;
        }
    }
    return best;
}

/// The distance from `corner` along its side line to a border line: 0 left, 1 top, 2 right, 3 bottom.
inline float Reach(Point corner, Point along, int border, QSize image)
{
    // Here the borders have y down, to match the corners in Held. The distance has no sign, so the
    // caller must pick the right border and direction. A side at angle 0 is parallel to two of the
    // borders and never meets them; ComputeLimits handles that angle without calling this.
    const float width = float(image.width());
    const float height = float(image.height());
    const Line2<float> borders[] = {
        {{0, 0}, {0, height}}, {{0, 0}, {width, 0}}, {{width, 0}, {width, height}}, {{0, height}, {width, height}}};
    Point at;
    borders[border].Intersection(Line2<float>(corner, along, true), at);
    return (at - corner).Length();
}

/// The offsets with n . q >= b, as a line whose left side holds them.
inline Line2<float> Half(Point n, float b)
{
    // `n` must have length 1, or n * b would not lie on the line. The direction is `n` turned a
    // quarter: n = (1, 0) with b = 5 gives a line through (5, 0) running down the screen, whose
    // left side is x >= 5.
    return {n * b, Point(-n.y, n.x), true};
}

// The allowed offsets of a drag, in one of two forms. If `lines` has entries, Clamp uses those and
// ignores the box; otherwise the box applies.
struct Limits {
    float xmin = -100000;
    float ymin = -100000;
    float xmax = 100000;
    float ymax = 1000000;
    std::vector<Line2<float>> lines;
};

/// `region`: 3 inside, 4 top, 5 left, 6 right, 7 bottom, 8 top-left, 9 bottom-right, 10 top-right, 11 bottom-left.
inline Limits ComputeLimits(const Held& k, int region, float m, float r, QSize image)
{
    // `m` is the smallest side in image pixels and `r` the locked width over height, with zero or
    // less meaning free. The branches must agree with Dragged on what an offset means: for
    // resizes, x runs along `u` and y along `v`, and a negative offset moves a left or top side
    // outwards.
    const float W = float(image.width());
    const float H = float(image.height());
    const float w = k.w;
    const float h = k.h;
    Limits L;
    // Arguments come as x range then y range, while Limits stores both minima first. A range of 0
    // to 0 pins the axis that a side drag does not use.
    const auto box = [&L](float x0, float x1, float y0, float y1) { L = {x0, y0, x1, y1, {}}; };
    const auto xAtLeast = [](float a) { return Half({1, 0}, a); };
    const auto xAtMost = [](float a) { return Half({-1, 0}, -a); };
    const auto yAtLeast = [](float a) { return Half({0, 1}, a); };
    const auto yAtMost = [](float a) { return Half({0, -1}, -a); };
    if (region == 3) {
        float minX = k.tl.x, maxX = k.tl.x, minY = k.tl.y, maxY = k.tl.y;
        for (const Point p : {k.tl, k.tr, k.bl, k.br}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // A move subtracts the offset from the crop, so the signs look reversed. With a width of
        // 100 and a crop from x = 20 to 60, the offset may run from -40, which puts the right side
        // at 100, to 20, which puts the left side at 0.
        L.lines = {xAtLeast(maxX - W), xAtMost(minX), yAtLeast(maxY - H), yAtMost(minY)};
        return L;
    }
    if (r > 0) {
        // The shorter side gets the minimum and the longer one follows from the ratio: with m =
        // 30, a ratio of 1.5 gives 45 by 30 and a ratio of 0.5 gives 30 by 60.
        const float minW = r > 1 ? m * r : m;
        const float minH = r > 1 ? m : m / r;
        const float c = k.c;
        const Point bottomMiddle = (k.bl + k.br) / 2.0F;
        const Point rightMiddle = (k.tr + k.br) / 2.0F;
        const Point leftMiddle = (k.tl + k.bl) / 2.0F;
        const Point topMiddle = (k.tl + k.tr) / 2.0F;
        switch (region) {
        case 4: {
            const float f = Crossing(bottomMiddle, {k.tl, k.bl, k.tr, k.br}, image);
            // Locked side drags scale about the middle of the opposite side. The division by the
            // cosine is undone in Dragged, which multiplies the offset by it: the lower limit here
            // comes out there as exactly the factor `f`. Corner drags use no cosine in either
            // place.
            box(0, 0, -(f - 1) * h / c, (h - minH) / c);
            break;
        }
        case 5: {
            const float f = Crossing(rightMiddle, {k.tl, k.bl, k.tr, k.br}, image);
            box(-(f - 1) * w / c, (w - minW) / c, 0, 0);
            break;
        }
        case 6: {
            const float f = Crossing(leftMiddle, {k.tl, k.bl, k.tr, k.br}, image);
            box((minW - w) / c, (f - 1) * w / c, 0, 0);
            break;
        }
        case 7: {
            const float f = Crossing(topMiddle, {k.tl, k.bl, k.tr, k.br}, image);
            box(0, 0, (minH - h) / c, (f - 1) * h / c);
            break;
        }
        case 8: {
            const float f = Crossing(k.br, {k.tl, k.bl, k.tr}, image);
            box(-(f - 1) * w, w - minW, -(f - 1) * h, h - minH);
            break;
        }
        case 9: {
            const float f = Crossing(k.tl, {k.bl, k.tr, k.br}, image);
            box(minW - w, (f - 1) * w, minH - h, (f - 1) * h);
            break;
        }
        case 10: {
            const float f = Crossing(k.bl, {k.tl, k.tr, k.br}, image);
            box(minW - w, (f - 1) * w, -(f - 1) * h, h - minH);
            break;
        }
        default: {
            const float f = Crossing(k.tr, {k.tl, k.bl, k.br}, image);
            box(-(f - 1) * w, w - minW, minH - h, (f - 1) * h);
            break;
        }
        }
    } else if (k.theta == 0) {
        // Without a turn, the room is simply the gap to each border. For the right side, with xr =
        // 60, a width of 100, w = 40 and m = 30, the offset runs from -10 to 40.
        const float xl = k.tl.x, yt = k.tl.y, xr = k.br.x, yb = k.br.y;
        switch (region) {
        case 4:
            box(0, 0, -yt, h - m);
            break;
        case 5:
            box(-xl, w - m, 0, 0);
            break;
        case 6:
            box(-(w - m), W - xr, 0, 0);
            break;
        case 7:
            box(0, 0, -(h - m), H - yb);
            break;
        case 8:
            box(-xl, w - m, -yt, h - m);
            break;
        case 9:
            box(-(w - m), W - xr, -(h - m), H - yb);
            break;
        case 10:
            box(-(w - m), W - xr, -yt, h - m);
            break;
        default:
            box(-xl, w - m, -(h - m), H - yb);
            break;
        }
    } else if (region <= 7) {
        const bool pos = k.theta > 0;
        // Both ends of the dragged side slide along parallel lines, and the one that reaches its
        // border first sets the limit. The sign of the angle decides which border each end heads
        // for.
        const auto d = [&](Point a, Point alongA, int toA, Point b, Point alongB, int toB) {
            return std::min(Reach(a, alongA, toA, image), Reach(b, alongB, toB, image));
        };
        switch (region) {
        case 4:
            // The reach is divided by the cosine because Dragged multiplies the top side's offset
            // by it; the other free side drags use their offset as it is.
            box(0, 0, -(pos ? d(k.tl, k.v, 0, k.tr, k.v, 1) : d(k.tl, k.v, 1, k.tr, k.v, 2)) / k.c, h - m);
            break;
        case 5:
            box(-(pos ? d(k.tl, k.u, 0, k.bl, k.u, 3) : d(k.tl, k.u, 1, k.bl, k.u, 0)), w - m, 0, 0);
            break;
        case 6:
            box(-(w - m), pos ? d(k.tr, k.u, 1, k.br, k.u, 2) : d(k.tr, k.u, 2, k.br, k.u, 3), 0, 0);
            break;
        default:
            box(0, 0, -(h - m), pos ? d(k.br, k.v, 2, k.bl, k.v, 3) : d(k.br, k.v, 3, k.bl, k.v, 0));
            break;
        }
    } else {
        const bool pos = k.theta > 0;
        const bool left = region == 8 || region == 11;
        const bool top = region == 8 || region == 10;
        const Line2<float> minWidth = left ? xAtMost(w - m) : xAtLeast(-(w - m));
        const Line2<float> minHeight = top ? yAtMost(h - m) : yAtLeast(-(h - m));
        // The corner that slides by q.x, the one that slides by q.y, and the dragged one, with their borders.
        const Point xCorner = region == 8 ? k.bl : region == 9 ? k.tr : region == 10 ? k.br : k.tl;
        const Point yCorner = region == 8 ? k.tr : region == 9 ? k.bl : region == 10 ? k.tl : k.br;
        const Point own = region == 8 ? k.tl : region == 9 ? k.br : region == 10 ? k.tr : k.bl;
        // Example for the top-left region at a positive angle: growing to the left carries the
        // bottom-left corner back along `u`, left and down, so it is held against the bottom.
        // Growing upwards carries the top-right corner against `v`, left and up, so it is held
        // against the top.
        const int xBorder = region == 8    ? (pos ? 3 : 0)
                            : region == 9  ? (pos ? 1 : 2)
                            : region == 10 ? (pos ? 2 : 3)
                                           : (pos ? 0 : 1);
        const int yBorder = region == 8    ? (pos ? 1 : 2)
                            : region == 9  ? (pos ? 3 : 0)
                            : region == 10 ? (pos ? 0 : 1)
                                           : (pos ? 2 : 3);
        const int ownBorder = region == 8    ? (pos ? 0 : 1)
                              : region == 9  ? (pos ? 2 : 3)
                              : region == 10 ? (pos ? 1 : 2)
                                             : (pos ? 3 : 0);
        const float dx = Reach(xCorner, k.u, xBorder, image);
        const float dy = Reach(yCorner, k.v, yBorder, image);
        const Line2<float> xReach = left ? xAtLeast(-dx) : xAtMost(dx);
        const Line2<float> yReach = top ? yAtLeast(-dy) : yAtMost(dy);
        // The dragged corner lands at own + u * q.x + v * q.y, so one border bounds a mix of both
        // offsets. Staying right of x = 0 means u.x * q.x + v.x * q.y >= -own.x; the right and
        // bottom borders use the negated form.
        const Line2<float> ownLine = ownBorder == 0   ? Half({k.u.x, k.v.x}, -own.x)
                                     : ownBorder == 1 ? Half({k.u.y, k.v.y}, -own.y)
                                     : ownBorder == 2 ? Half({-k.u.x, -k.v.x}, own.x - W)
                                                      : Half({-k.u.y, -k.v.y}, own.y - H);
        switch (region) {
        case 8:
            // Clamp projects onto the lines in list order, and where several are violated the
            // order can change the point it ends on. Reordering these lists can therefore change
            // results even though the allowed area stays the same.
            L.lines = pos ? std::vector{ownLine, minWidth, yReach, minHeight, xReach}
                          : std::vector{xReach, minWidth, ownLine, minHeight, yReach};
            break;
        case 9:
            L.lines = {minWidth, xReach, minHeight, yReach, ownLine};
            break;
        case 10:
            L.lines = {minWidth, xReach, yReach, minHeight, ownLine};
            break;
        default:
            L.lines = {xReach, minWidth, minHeight, yReach, ownLine};
            break;
        }
        return L;
    }
    // An upside-down range collapses onto its maximum. When the right side of a crop with w = 20
    // is dragged with m = 30 and only 5 pixels of room, the range 10 to 5 becomes 5 to 5. Only
    // boxes get here; the line forms have returned already.
    if (L.xmax < L.xmin)
        L.xmin = L.xmax;
    if (L.ymax < L.ymin)
        L.ymin = L.ymax;
    return L;
}

inline Point Clamp(const Limits& L, Point q)
{
    if (L.lines.empty())
        return {L.xmin > q.x ? L.xmin : std::min(L.xmax, q.x), L.ymin > q.y ? L.ymin : std::min(L.ymax, q.y)};
    // Each violated line moves the point to the foot of its perpendicular, which may break an
    // earlier line, so passes repeat until one changes nothing. The result need not be the nearest
    // allowed point. The cap ends the loop if rounding or contradicting limits keep the point
    // moving.
    for (int pass = 0; pass < 100000; ++pass) {
        const Point before = q;
        for (const auto& line : L.lines) {
            if (line.DistanceFromLeftSideScreen(q) < 0)
                q = line.PointAlongLine(line.ProjectedDistanceFromOrigin(q));
        }
        if (q == before)
            break;
    }
    return q;
}

/// A drag of `region` from `press` to `pointer`, in view pixels from the crop's centre, at view scale `s`. A locked
/// drag keeps `ratio`, or the crop's own shape when that is 0; it does not exchange the orientation.
inline CropAndRotationParameters Dragged(const CropAndRotationParameters& crop, QSize image, int region, QPointF press,
                                         QPointF pointer, bool locked, float s, float ratio = 0)
{
    const Held k = Hold(crop, image);
    // The smallest side is 30 view pixels, so at scale 0.5 it is 60 image pixels.
    const Limits L = ComputeLimits(k, region, 30 / s, !locked ? -1 : ratio > 0 ? ratio : k.w / k.h, image);
    const Point delta(float(pointer.x() - press.x()), float(pointer.y() - press.y()));
    const Point u = k.u;
    const Point v = k.v;
    const float w = k.w;
    const float h = k.h;
    Point tl = k.tl;
    Point br = k.br;
    if (region == 3) {
        const float x = delta.x / s;
        const float y = delta.y / s;
        // The drag is turned from the crop's axes into image axes and then subtracted, so the crop
        // goes against the pointer. At angle 0 and scale 0.5, dragging 10 to the right moves the
        // crop 20 image pixels to the left.
        const Point d = Clamp(L, {x * k.c + y * k.s, -x * k.s + y * k.c});
        tl = k.tl - d;
        br = k.br - d;
    } else {
        // Travel counts twice because moving one side also moves the centre by half as much. At
        // scale 0.5, 10 view pixels give an offset of 40: the side ends 20 image pixels further
        // from the new centre, which is 10 in the view.
        const Point q = Clamp(L, {2 * delta.x / s, 2 * delta.y / s});
        if (!locked) {
            switch (region) {
            case 4:
                tl = k.tl + v * (q.y * k.c);
                break;
            case 5:
                tl = k.tl + u * q.x;
                break;
            case 6:
                br = k.br + u * q.x;
                break;
            case 7:
                br = k.br + v * q.y;
                break;
            case 8:
                tl = k.tl + u * q.x + v * q.y;
                break;
            case 9:
                br = k.br + u * q.x + v * q.y;
                break;
            case 10: {
                // `p` is the new top-right corner, but the result stores only top-left and
                // bottom-right. Each is found where a line through `p` meets a side that stays in
                // place, so the bottom-left corner does not move.
                const Point p = k.tr + u * q.x + v * q.y;
                Line2<float>(k.tl, v, true).Intersection(Line2<float>(p, u, true), tl);
                Line2<float>(k.bl, u, true).Intersection(Line2<float>(p, v, true), br);
                break;
            }
            default: {
                const Point p = k.bl + u * q.x + v * q.y;
                Line2<float>(k.tl, u, true).Intersection(Line2<float>(p, v, true), tl);
                Line2<float>(k.tr, v, true).Intersection(Line2<float>(p, u, true), br);
                break;
            }
            }
        } else {
            // A locked resize scales the crop by `f` about the fixed point `a`, which keeps its
            // shape.
            Point a;
            float f = 1;
            switch (region) {
            case 4:
                a = (k.bl + k.br) / 2.0F;
                f = (h - q.y * k.c) / h;
                break;
            case 5:
                a = (k.tr + k.br) / 2.0F;
                f = (w - q.x * k.c) / w;
                break;
            case 6:
                a = (k.tl + k.bl) / 2.0F;
                f = (w + q.x * k.c) / w;
                break;
            case 7:
                a = (k.tl + k.tr) / 2.0F;
                f = (h + q.y * k.c) / h;
                break;
            case 8: {
                a = k.br;
                const Point p = k.tl + u * q.x + v * q.y;
                const Line2<float> diagonal(k.br, k.tl);
                // A point on the top-right corner's side of the diagonal has the smaller width
                // factor, so this picks the smaller of the two, as std::min does for the other
                // corners. With w = 40, h = 20 and q = (-20, 0) the factors are 1.5 and 1, and the
                // crop does not grow until the pointer also goes up.
                f = diagonal.DistanceFromLeftSideScreen(p) * diagonal.DistanceFromLeftSideScreen(k.tr) > 0
                        ? (w - q.x) / w
                        : (h - q.y) / h;
                break;
            }
            case 9:
                a = k.tl;
                f = std::min((w + q.x) / w, (h + q.y) / h);
                break;
            case 10:
                a = k.bl;
                f = std::min((w + q.x) / w, (h - q.y) / h);
                break;
            default:
                a = k.tr;
                f = std::min((w - q.x) / w, (h + q.y) / h);
                break;
            }
            tl = a + (k.tl - a) * f;
            br = a + (k.br - a) * f;
        }
    }
    const float W = float(image.width());
    const float H = float(image.height());
    CropAndRotationParameters out{crop.angle, tl.x / W, tl.y / H, br.x / W, br.y / H, true};
    // Applies to free drags of unturned crops; turned or locked results keep the fractions as
    // computed.
    if (!locked && out.angle == 0) {
        out.left = std::max(out.left, 0.0F);
        out.top = std::max(out.top, 0.0F);
        out.right = std::min(out.right, 1.0F);
        out.bottom = std::min(out.bottom, 1.0F);
    }
    return out;
}

/// A move passed on to another image: its crop re-centred on (cx, cy), in fractions, then shifted back by what its
/// corners stick out, each overhang measured before any shift.
inline CropAndRotationParameters CentredOn(CropAndRotationParameters crop, float cx, float cy, QSize image)
{
    // Adding the same amount to opposite fractions moves the crop without changing its size.
    const float dx = cx - (crop.left + crop.right) / 2;
    const float dy = cy - (crop.top + crop.bottom) / 2;
    crop.left += dx;
    crop.right += dx;
    crop.top += dy;
    crop.bottom += dy;
    const auto e = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    float minX = FLT_MAX, maxX = -FLT_MAX, minY = FLT_MAX, maxY = -FLT_MAX;
    for (const Point p : {e.top.FirstCorner(), e.top.SecondCorner(), e.bottom.FirstCorner(), e.bottom.SecondCorner()}) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, -p.y);
        maxY = std::max(maxY, -p.y);
    }
    const float W = float(image.width());
    const float H = float(image.height());
    const auto shift = [](float& from, float& to, float by) {
        from += by;
        to += by;
    };
    // Overhangs on opposite sides both apply and partly cancel: with a height of 100, a top at -10
    // and a bottom at 105, the crop moves down by 0.10 and back up by 0.05. A crop too large for
    // the image is moved but not shrunk.
    if (minY < 0)
        shift(crop.top, crop.bottom, -minY / H);
    if (maxY > H)
        shift(crop.top, crop.bottom, -((maxY - H) / H));
    if (minX < 0)
        shift(crop.left, crop.right, -minX / W);
    if (maxX > W)
        shift(crop.left, crop.right, -((maxX - W) / W));
    return crop;
}

} // namespace single
