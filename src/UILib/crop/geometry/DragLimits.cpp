#include "UILib/crop/geometry/DragLimits.h"

#include <algorithm>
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
    add({-1, 0}, frame.size.width() - smallestSide);
    add({0, -1}, frame.size.height() - smallestSide);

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
    return planes;
}

QPointF ClampToHalfPlanes(QPointF offset, const std::vector<HalfPlane>& planes)
{
    QPointF nearest;
    const auto consider = [&](QPointF point) {
        if (QLineF(offset, point).length() < QLineF(offset, nearest).length() &&
            std::ranges::all_of(planes, [point](const HalfPlane& plane) { return Excess(plane, point) <= kTolerance; }))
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
    return nearest;
}
