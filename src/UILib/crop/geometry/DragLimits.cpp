#include "UILib/crop/geometry/DragLimits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kTolerance = 1e-6;

double Excess(const HalfPlane& plane, QPointF point)
{
    return QPointF::dotProduct(plane.normal, point) - plane.limit;
}

std::optional<QPointF> Crossing(const HalfPlane& a, const HalfPlane& b)
{
    const double determinant = a.normal.x() * b.normal.y() - a.normal.y() * b.normal.x();
    if (std::abs(determinant) < kTolerance)
        return std::nullopt;
    return QPointF(a.limit * b.normal.y() - b.limit * a.normal.y(), b.limit * a.normal.x() - a.limit * b.normal.x()) /
           determinant;
}

/// The largest dot product of `direction` with a point that lies in all the planes; infinite when the planes leave that
/// direction open.
double LargestAlong(QPointF direction, const std::vector<HalfPlane>& planes)
{
    constexpr double kFar = 1e9;
    std::vector<HalfPlane> bounded = planes;
    for (const QPointF normal : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        bounded.push_back({normal, kFar});
    double largest = -std::numeric_limits<double>::infinity();
    for (auto plane = bounded.begin(); plane != bounded.end(); ++plane) {
        for (auto other = bounded.begin(); other != plane; ++other) {
            const auto vertex = Crossing(*plane, *other);
            if (vertex &&
                std::ranges::all_of(bounded, [&](const HalfPlane& p) { return Excess(p, *vertex) <= kTolerance; }))
                largest = std::max(largest, QPointF::dotProduct(direction, *vertex));
        }
    }
    if (!std::isfinite(largest))
        return 0;
    return largest >= kFar / 2 ? std::numeric_limits<double>::infinity() : largest;
}

} // namespace

CropFrame GrownBy(const CropFrame& frame, QPoint sides, QPointF growth)
{
    const QPointF shift(sides.x() * growth.x(), sides.y() * growth.y());
    return {frame.centre + frame.ToImageAxes(shift / 2),
            frame.size + QSizeF(sides.x() * shift.x(), sides.y() * shift.y()), frame.angle};
}

std::vector<HalfPlane> GrowthLimits(const CropFrame& frame, QPoint sides, double smallestSide, QSize image)
{
    std::vector<HalfPlane> planes;
    const auto add = [&planes](QPointF normal, double room) {
        if (const double length = std::hypot(normal.x(), normal.y()); length > kTolerance)
            planes.push_back({normal / length, std::max(room, 0.0) / length});
    };
    for (const QPoint side : CropFrame::kCornerSides) {
        // How the corner travels for each pixel of width, and of height.
        const QPointF corner = frame.PointAt(side);
        const QPointF perWidth = GrownBy(frame, sides, {1, 0}).PointAt(side) - corner;
        const QPointF perHeight = GrownBy(frame, sides, {0, 1}).PointAt(side) - corner;
        const QPointF rightward(perWidth.x(), perHeight.x());
        const QPointF downward(perWidth.y(), perHeight.y());
        add(-rightward, corner.x());
        add(rightward, image.width() - corner.x());
        add(-downward, corner.y());
        add(downward, image.height() - corner.y());
    }

    // A side shorter than the least length has to grow to it, as far as the borders let it.
    const auto addLeast = [&planes](QPointF inward, double room) {
        if (room < 0)
            room = std::max(room, -LargestAlong(-inward, planes));
        planes.push_back({inward, room});
    };
    if (sides.x() != 0)
        addLeast({-1, 0}, frame.size.width() - smallestSide);
    if (sides.y() != 0)
        addLeast({0, -1}, frame.size.height() - smallestSide);
    return planes;
}

QPointF ClampToHalfPlanes(QPointF offset, const std::vector<HalfPlane>& planes)
{
    const auto admits = [&planes](QPointF point) {
        return std::ranges::all_of(planes,
                                   [point](const HalfPlane& plane) { return Excess(plane, point) <= kTolerance; });
    };
    // No growth, where the planes allow it, answers an offset that is nowhere.
    std::optional<QPointF> nearest;
    if (admits({}))
        nearest = QPointF();
    const auto consider = [&](QPointF point) {
        if ((!nearest || QLineF(offset, point).length() < QLineF(offset, *nearest).length()) && admits(point))
            nearest = point;
    };

    // The planes leave a convex polygon; its nearest point is the offset itself, on a side, or a vertex.
    consider(offset);
    for (auto plane = planes.begin(); plane != planes.end(); ++plane) {
        consider(offset - plane->normal * Excess(*plane, offset));
        for (auto other = planes.begin(); other != plane; ++other) {
            if (const auto vertex = Crossing(*plane, *other))
                consider(*vertex);
        }
    }
    return nearest.value_or(QPointF());
}
