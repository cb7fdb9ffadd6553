#include "UILib/crop/geometry/DragLimits.h"

#include "UILib/crop/geometry/CropFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using Point = CropPoint;

enum class Border { Left, Top, Right, Bottom };

/// The border line, in image pixels with y pointing down.
Line2<float> LineOf(Border border, QSize image)
{
    const float width = float(image.width());
    const float height = float(image.height());
    switch (border) {
    case Border::Left:
        return {{0, 0}, {0, height}};
    case Border::Top:
        return {{0, 0}, {width, 0}};
    case Border::Right:
        return {{width, 0}, {width, height}};
    case Border::Bottom:
        break;
    }
    return {{0, height}, {width, height}};
}

/// From `corner` along the side line that runs in `direction`, to where that line meets the border line; the largest
/// float when they never meet.
float DistanceToBorder(Point corner, Point direction, Border border, QSize image)
{
    Point meeting;
    if (LineOf(border, image).Intersection(Line2<float>(corner, direction, true), meeting) != 0)
        return FLT_MAX;
    return (meeting - corner).Length();
}

/// The line whose left side, as `DistanceFromLeftSideScreen` counts it, holds the offsets q with normal . q >= bound;
/// `normal` is of unit length.
Line2<float> HalfPlane(Point normal, float bound)
{
    return {normal * bound, Point(-normal.y, normal.x), true};
}

Line2<float> AtLeast(Point axis, float bound)
{
    return HalfPlane(axis, bound);
}

Line2<float> AtMost(Point axis, float bound)
{
    return HalfPlane(-axis, -bound);
}

constexpr Point kX{1, 0};
constexpr Point kY{0, 1};

/// The offsets q for which the corner, moved by q.x along the top side and q.y along the left side, stays on the image
/// side of the border.
Line2<float> KeepsInside(const CropCorners& crop, Point corner, Border border)
{
    const Point u = crop.Across();
    const Point v = crop.Down();
    switch (border) {
    case Border::Left:
        return HalfPlane({u.x, v.x}, -corner.x);
    case Border::Top:
        return HalfPlane({u.y, v.y}, -corner.y);
    case Border::Right:
        return HalfPlane({-u.x, -v.x}, corner.x - float(crop.image.width()));
    case Border::Bottom:
        break;
    }
    return HalfPlane({-u.y, -v.y}, corner.y - float(crop.image.height()));
}

/// The reach of an edge dragged outward: the nearer of its two corners, each along its side line to the border.
float EdgeReach(const CropCorners& c, CropHandle handle)
{
    using enum Border;
    const bool turnedLeft = c.angle > 0;
    const QSize image = c.image;
    const Point u = c.Across();
    const Point v = c.Down();
    const auto nearer = [&](Point a, Point alongA, Border toA, Point b, Point alongB, Border toB) {
        return std::min(DistanceToBorder(a, alongA, toA, image), DistanceToBorder(b, alongB, toB, image));
    };
    switch (handle) {
    case CropHandle::Top:
        return turnedLeft ? nearer(c.topLeft, v, Left, c.topRight, v, Top)
                          : nearer(c.topLeft, v, Top, c.topRight, v, Right);
    case CropHandle::Left:
        return turnedLeft ? nearer(c.topLeft, u, Left, c.bottomLeft, u, Bottom)
                          : nearer(c.topLeft, u, Top, c.bottomLeft, u, Left);
    case CropHandle::Right:
        return turnedLeft ? nearer(c.topRight, u, Top, c.bottomRight, u, Right)
                          : nearer(c.topRight, u, Right, c.bottomRight, u, Bottom);
    default:
        break;
    }
    return turnedLeft ? nearer(c.bottomRight, v, Right, c.bottomLeft, v, Bottom)
                      : nearer(c.bottomRight, v, Bottom, c.bottomLeft, v, Left);
}

/// The five lines of a free corner of a turned crop, in the order in which they are applied.
std::array<Line2<float>, 5> CornerLines(const CropCorners& c, CropHandle handle, float smallest)
{
    using enum Border;
    const bool turnedLeft = c.angle > 0;
    const QSize image = c.image;
    const Point u = c.Across();
    const Point v = c.Down();
    const Line2<float> leastWidth = handle == CropHandle::TopLeft || handle == CropHandle::BottomLeft
                                        ? AtMost(kX, c.width - smallest)
                                        : AtLeast(kX, -(c.width - smallest));
    const Line2<float> leastHeight = handle == CropHandle::TopLeft || handle == CropHandle::TopRight
                                         ? AtMost(kY, c.height - smallest)
                                         : AtLeast(kY, -(c.height - smallest));
    // The corner that slides by q.x along the side that stays, and the one that slides by q.y.
    const auto reachX = [&](Point corner, Border border, bool outwardIsLeft) {
        const float d = DistanceToBorder(corner, u, border, image);
        return outwardIsLeft ? AtLeast(kX, -d) : AtMost(kX, d);
    };
    const auto reachY = [&](Point corner, Border border, bool outwardIsUp) {
        const float d = DistanceToBorder(corner, v, border, image);
        return outwardIsUp ? AtLeast(kY, -d) : AtMost(kY, d);
    };
    switch (handle) {
    case CropHandle::TopLeft: {
        const Line2<float> x = reachX(c.bottomLeft, turnedLeft ? Bottom : Left, true);
        const Line2<float> y = reachY(c.topRight, turnedLeft ? Top : Right, true);
        const Line2<float> own = KeepsInside(c, c.topLeft, turnedLeft ? Left : Top);
        return turnedLeft ? std::array{own, leastWidth, y, leastHeight, x}
                          : std::array{x, leastWidth, own, leastHeight, y};
    }
    case CropHandle::BottomRight:
        return {leastWidth, reachX(c.topRight, turnedLeft ? Top : Right, false), leastHeight,
                reachY(c.bottomLeft, turnedLeft ? Bottom : Left, false),
                KeepsInside(c, c.bottomRight, turnedLeft ? Right : Bottom)};
    case CropHandle::TopRight:
        return {leastWidth, reachX(c.bottomRight, turnedLeft ? Right : Bottom, false),
                reachY(c.topLeft, turnedLeft ? Left : Top, true), leastHeight,
                KeepsInside(c, c.topRight, turnedLeft ? Top : Right)};
    default:
        break;
    }
    return {reachX(c.topLeft, turnedLeft ? Left : Top, true), leastWidth, leastHeight,
            reachY(c.bottomRight, turnedLeft ? Right : Bottom, false),
            KeepsInside(c, c.bottomLeft, turnedLeft ? Bottom : Left)};
}

/// The box of offsets from `xmin` to `xmax` and from `ymin` to `ymax`.
DragLimits Box(float xmin, float xmax, float ymin, float ymax)
{
    DragLimits limits;
    limits.xmin = xmin;
    limits.xmax = xmax;
    limits.ymin = ymin;
    limits.ymax = ymax;
    return limits;
}

/// A move, in the axes of the image, keeps the outermost corners on it.
DragLimits MoveLimits(const CropCorners& c)
{
    const float width = float(c.image.width());
    const float height = float(c.image.height());
    const Point corners[] = {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Point corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    DragLimits limits;
    limits.lines = {AtLeast(kX, maxX - width), AtMost(kX, minX), AtLeast(kY, maxY - height), AtMost(kY, minY)};
    limits.halfPlanes = true;
    return limits;
}

/// A handle that keeps the ratio scales the crop about the middle of the opposite side or the opposite corner, from
/// its least size to the largest that stays on the image.
DragLimits RatioLimits(CropHandle handle, const CropCorners& c, float smallest, float ratio)
{
    using enum CropHandle;
    const float w = c.width;
    const float h = c.height;
    const float minW = ratio > 1 ? smallest * ratio : smallest;
    const float minH = ratio > 1 ? smallest : smallest / ratio;
    const float cosine = c.cosine;
    switch (handle) {
    case Top: {
        const float k =
            LargestScaleInside(c, c.PointOf(Bottom), std::array{c.topLeft, c.bottomLeft, c.topRight, c.bottomRight});
        return Box(0, 0, -(k - 1) * h / cosine, (h - minH) / cosine);
    }
    case Left: {
        const float k =
            LargestScaleInside(c, c.PointOf(Right), std::array{c.topLeft, c.bottomLeft, c.topRight, c.bottomRight});
        return Box(-(k - 1) * w / cosine, (w - minW) / cosine, 0, 0);
    }
    case Right: {
        const float k =
            LargestScaleInside(c, c.PointOf(Left), std::array{c.topLeft, c.bottomLeft, c.topRight, c.bottomRight});
        return Box((minW - w) / cosine, (k - 1) * w / cosine, 0, 0);
    }
    case Bottom: {
        const float k =
            LargestScaleInside(c, c.PointOf(Top), std::array{c.topLeft, c.bottomLeft, c.topRight, c.bottomRight});
        return Box(0, 0, (minH - h) / cosine, (k - 1) * h / cosine);
    }
    case TopLeft: {
        const float k = LargestScaleInside(c, c.bottomRight, std::array{c.topLeft, c.bottomLeft, c.topRight});
        return Box(-(k - 1) * w, w - minW, -(k - 1) * h, h - minH);
    }
    case BottomRight: {
        const float k = LargestScaleInside(c, c.topLeft, std::array{c.bottomLeft, c.topRight, c.bottomRight});
        return Box(minW - w, (k - 1) * w, minH - h, (k - 1) * h);
    }
    case TopRight: {
        const float k = LargestScaleInside(c, c.bottomLeft, std::array{c.topLeft, c.topRight, c.bottomRight});
        return Box(minW - w, (k - 1) * w, -(k - 1) * h, h - minH);
    }
    default:
        break;
    }
    const float k = LargestScaleInside(c, c.topRight, std::array{c.topLeft, c.bottomLeft, c.bottomRight});
    return Box(-(k - 1) * w, w - minW, minH - h, (k - 1) * h);
}

/// A handle of an upright crop moves each side that it holds between the border and the least size.
DragLimits UprightLimits(CropHandle handle, const CropCorners& c, float smallest)
{
    using enum CropHandle;
    const float width = float(c.image.width());
    const float height = float(c.image.height());
    const float w = c.width;
    const float h = c.height;
    const float xl = c.topLeft.x;
    const float yt = c.topLeft.y;
    const float xr = c.bottomRight.x;
    const float yb = c.bottomRight.y;
    const float m = smallest;
    const float left[] = {-xl, w - m};
    const float right[] = {-(w - m), width - xr};
    const float top[] = {-yt, h - m};
    const float bottom[] = {-(h - m), height - yb};
    const float none[] = {0, 0};
    const auto ranges = [](const float* x, const float* y) { return Box(x[0], x[1], y[0], y[1]); };
    switch (handle) {
    case Top:
        return ranges(none, top);
    case Left:
        return ranges(left, none);
    case Right:
        return ranges(right, none);
    case Bottom:
        return ranges(none, bottom);
    case TopLeft:
        return ranges(left, top);
    case BottomRight:
        return ranges(right, bottom);
    case TopRight:
        return ranges(right, top);
    default:
        break;
    }
    return ranges(left, bottom);
}

/// An edge of a turned crop goes out as far as its nearer corner reaches the border, and in to the least size.
DragLimits TurnedEdgeLimits(CropHandle handle, const CropCorners& c, float smallest)
{
    const float w = c.width;
    const float h = c.height;
    const float d = EdgeReach(c, handle);
    const float m = smallest;
    switch (handle) {
    case CropHandle::Top:
        return Box(0, 0, -d / c.cosine, h - m);
    case CropHandle::Left:
        return Box(-d, w - m, 0, 0);
    case CropHandle::Right:
        return Box(-(w - m), d, 0, 0);
    default:
        break;
    }
    return Box(0, 0, -(h - m), d);
}

/// A corner of a turned crop is held by the half-planes of its five lines.
DragLimits TurnedCornerLimits(CropHandle handle, const CropCorners& c, float smallest)
{
    using enum CropHandle;
    DragLimits limits;
    limits.lines = CornerLines(c, handle, smallest);
    limits.leastSize = handle == TopLeft       ? std::array{false, true, false, true, false}
                       : handle == BottomRight ? std::array{true, false, true, false, false}
                       : handle == TopRight    ? std::array{true, false, false, true, false}
                                               : std::array{false, true, true, false, false};
    limits.halfPlanes = true;
    limits.fifthLine = true;
    return limits;
}

/// A crop below the least size can have no room left between its size and a border; the border wins, for a crop that
/// left the image would be no crop of it.
void LetTheBorderWin(CropHandle handle, DragLimits& limits)
{
    const QPoint sides = SidesOf(handle);
    if (limits.xmax < limits.xmin)
        (sides.x() < 0 ? limits.xmax : limits.xmin) = sides.x() < 0 ? limits.xmin : limits.xmax;
    if (limits.ymax < limits.ymin)
        (sides.y() < 0 ? limits.ymax : limits.ymin) = sides.y() < 0 ? limits.ymin : limits.ymax;
}

/// Within a thousandth of a pixel, which the passes below reach when they settle.
bool Admits(std::span<const Line2<float>> lines, Point q)
{
    constexpr float kSlack = 1e-3F;
    return std::ranges::all_of(lines,
                               [q](const Line2<float>& line) { return line.DistanceFromLeftSideScreen(q) >= -kSlack; });
}

/// The admitted offset nearest to `q`: q itself, its projection onto one line, or where two lines meet; none when the
/// lines admit no offset in common.
std::optional<Point> NearestAdmitted(Point q, std::span<const Line2<float>> lines)
{
    std::optional<Point> nearest;
    const auto consider = [&](Point p) {
        if (Admits(lines, p) && (!nearest || (p - q).LengthSquared() < (*nearest - q).LengthSquared()))
            nearest = p;
    };
    consider(q);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        consider(lines[i].PointAlongLine(lines[i].ProjectedDistanceFromOrigin(q)));
        for (std::size_t j = 0; j < i; ++j) {
            Point meeting;
            if (lines[i].Intersection(lines[j], meeting) == 0)
                consider(meeting);
        }
    }
    return nearest;
}

} // namespace

CropCorners CropCorners::Of(const CropAndRotationParameters& crop, QSize image)
{
    const CroppedAndRotatedEdges edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const auto down = [](Point p) { return Point(p.x, -p.y); };
    const float radians = crop.angle * CropAndRotationParameters::kRadiansPerDegree;
    return {.topLeft = down(edges.top.FirstCorner()),
            .topRight = down(edges.top.SecondCorner()),
            .bottomLeft = down(edges.bottom.FirstCorner()),
            .bottomRight = down(edges.bottom.SecondCorner()),
            .width = edges.top.end - edges.top.start,
            .height = edges.left.end - edges.left.start,
            .angle = crop.angle,
            .cosine = std::cos(radians),
            .sine = std::sin(radians),
            .image = image};
}

CropPoint CropCorners::PointOf(CropHandle handle) const
{
    using enum CropHandle;
    switch (handle) {
    case Top:
        return (topLeft + topRight) / 2.0F;
    case Left:
        return (topLeft + bottomLeft) / 2.0F;
    case Right:
        return (topRight + bottomRight) / 2.0F;
    case Bottom:
        return (bottomLeft + bottomRight) / 2.0F;
    case TopLeft:
        return topLeft;
    case BottomRight:
        return bottomRight;
    case TopRight:
        return topRight;
    case BottomLeft:
        return bottomLeft;
    default:
        break;
    }
    return (topLeft + bottomRight) / 2.0F;
}

DragLimits DragLimits::For(CropHandle handle, const CropCorners& crop, float smallest, float ratio)
{
    if (handle == CropHandle::Outside) {
        DragLimits none;
        return none;
    }
    DragLimits limits = handle == CropHandle::Inside             ? MoveLimits(crop)
                        : ratio > 0                              ? RatioLimits(handle, crop, smallest, ratio)
                        : crop.angle == 0                        ? UprightLimits(handle, crop, smallest)
                        : SidesOf(handle).manhattanLength() == 1 ? TurnedEdgeLimits(handle, crop, smallest)
                                                                 : TurnedCornerLimits(handle, crop, smallest);
    LetTheBorderWin(handle, limits);
    return limits;
}

CropPoint DragLimits::Clamped(CropPoint q) const
{
    return halfPlanes ? ClampedToHalfPlanes(q) : ClampedToBox(q);
}

CropPoint DragLimits::ClampedToBox(CropPoint q) const
{
    return {xmin > q.x ? xmin : std::min(xmax, q.x), ymin > q.y ? ymin : std::min(ymax, q.y)};
}

CropPoint DragLimits::ClampedToHalfPlanes(CropPoint q) const
{
    const std::span<const Line2<float>> inForce(lines.data(), fifthLine ? 5 : 4);
    // Each pass projects the offset onto the lines it lies beyond, until a pass changes nothing. Between two lines
    // that meet at a small angle the steps shrink below what a float can tell long before the offset reaches both,
    // and lines that leave no offset in common would send it back and forth for ever: an offset that the passes leave
    // beyond a line becomes the nearest one that all the lines admit.
    constexpr int kPasses = 100;
    for (int pass = 0; pass < kPasses; ++pass) {
        const Point before = q;
        for (const Line2<float>& line : inForce) {
            if (line.DistanceFromLeftSideScreen(q) < 0)
                q = line.PointAlongLine(line.ProjectedDistanceFromOrigin(q));
        }
        if (q == before)
            break;
    }
    if (Admits(inForce, q))
        return q;
    if (const auto nearest = NearestAdmitted(q, inForce))
        return *nearest;
    // No offset keeps the crop inside at the least size: inside wins.
    std::vector<Line2<float>> borders;
    for (std::size_t i = 0; i < inForce.size(); ++i) {
        if (!leastSize[i])
            borders.push_back(inForce[i]);
    }
    return NearestAdmitted(q, borders).value_or(q);
}

float LargestScaleInside(const CropCorners& crop, CropPoint anchor, std::span<const CropPoint> corners)
{
    // Single precision leaves a corner that lies on a border up to a sliver beyond it. From an anchor near that border
    // the ray to such a corner would cross it at once, and the crop would shrink by far more than the sliver: a point
    // within a sliver of a border is taken as on it.
    constexpr float kSliver = 1e-3F;
    const float width = float(crop.image.width());
    const float height = float(crop.image.height());
    const auto onBorder = [](float coordinate, float extent) {
        return coordinate < 0 && coordinate >= -kSliver                ? 0.0F
               : coordinate > extent && coordinate <= extent + kSliver ? extent
                                                                       : coordinate;
    };
    const auto edgePoint = [&](Point p) { return Point(onBorder(p.x, width), -onBorder(p.y, height)); };
    const Point from = edgePoint(anchor);
    float best = FLT_MAX;
    for (const Point corner : corners) {
        const Point to = edgePoint(corner);
        const BorderRay ray = BorderRay::Between(from, to);
        const Point way = to - from;
        for (const Border border : {Border::Left, Border::Top, Border::Right, Border::Bottom}) {
            // An anchor beyond a border line sees the rays to the corners inside cross it on their way in; only the
            // borders that a ray runs towards count.
            const bool towards = border == Border::Left    ? way.x < 0
                                 : border == Border::Top   ? way.y > 0
                                 : border == Border::Right ? way.x > 0
                                                           : way.y < 0;
            if (!towards)
                continue;
            const Line2<float> line = LineOf(border, crop.image);
            const Line2<float> edgeLine({line.origin.x, -line.origin.y}, {line.direction.x, -line.direction.y}, true);
            Point point;
            const float fraction = edgeLine.Intersection(ray.line, point) != 0
                                       ? FLT_MAX
                                       : ray.line.ProjectedDistanceFromOrigin(point) / ray.length;
            if (best > fraction && double(fraction) > 0.01)
                best = fraction;
        }
    }
    return best == FLT_MAX ? 1 : best;
}
