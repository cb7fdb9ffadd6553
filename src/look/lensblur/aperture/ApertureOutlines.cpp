/*
 * Builds closed outlines around the origin, to be scaled to a radius when they are drawn. Both
 * blade builders walk the same edges from EdgeOfBlade, anticlockwise with y upwards, and differ
 * only in how they bend them; the heart comes from a fixed table of corners.
 */
#include "look/lensblur/aperture/ApertureOutlines.h"

#include "ovlib/geometry/Line2.h"

#include <numbers>

namespace {

using Point = Vector2<double>;

struct BladeEdge {
    Point start;
    Point end;
    Point middle; ///< Of the chord.
    Point bulge;  ///< From there out to the circle.
};

BladeEdge EdgeOfBlade(int index, int blades, double rotation)
{
    const auto onCircle = [=](double step) {
        return Point(1, 0).Rotated(step * 2 * std::numbers::pi / blades + rotation);
    };
    const Point start = onCircle(index);
    // The wrap makes the last edge end on exactly the point where the first starts, with no gap
    // from rounding.
    const Point end = onCircle((index + 1) % blades);
    const Point middle = (start + end) / 2;
    return {start, end, middle, onCircle(index + 0.5) - middle};
}

} // namespace

QuadraticBezierConnectedCurveList BuildBladeCurves(int blades, double rotation, double curvature)
{
    QuadraticBezierConnectedCurveList outline;
    for (int i = 0; i < blades; ++i) {
        const auto [start, end, middle, bulge] = EdgeOfBlade(i, blades, rotation);
        // A quadratic curve passes halfway between its chord and its control point, hence the 2: a
        // curvature of 1 takes the curve's middle onto the circle. At -1 the control point is at
        // 0.2 of the chord's distance from the centre.
        const Point control = curvature >= 0 ? middle + 2 * curvature * bulge : (0.8 * curvature + 1) * middle;
        outline.AddCurve({{start, control, end}});
    }
    return outline;
}

Polygon2 BuildBladePolygon(int blades, double rotation, double curvature)
{
    Polygon2 outline;
    for (int i = 0; i < blades; ++i) {
        const auto [start, end, middle, bulge] = EdgeOfBlade(i, blades, rotation);
        outline.AddPoint(Vector2<float>(start));
        // This point lies on the outline itself, so the bulge is not doubled as it is for a
        // control point. At -1 it falls to a tenth of the chord's distance.
        outline.AddPoint(Vector2<float>(curvature >= 0 ? middle + curvature * bulge : (0.9 * curvature + 1) * middle));
    }
    outline.AddPoint(Vector2<float>(EdgeOfBlade(0, blades, rotation).start));
    return outline;
}

QuadraticBezierConnectedCurveList BuildHeartCurves(double rotation)
{
    struct Corner {
        Point point;
        double bulge; ///< Of the curve to the next corner.
    };
    static constexpr Corner kCorners[] = {{{0, 0.7}, 0.15}, {{-0.5, 1}, 0.2}, {{-1, 0.5}, 0.05}, {{-1, 0}, 0.3},
                                          {{0, -1}, 0.3},   {{1, 0}, 0.05},   {{1, 0.5}, 0.2},   {{0.5, 1}, 0.15}};
    // The second corner is among the farthest from the centre; it lands at 0.9, which leaves the
    // bulges some room within the circle.
    const double scale = 0.9 / kCorners[1].point.Length();
    const auto corner = [&](std::size_t i) {
        return kCorners[i % std::size(kCorners)].point.Rotated(rotation) * scale;
    };

    QuadraticBezierConnectedCurveList outline;
    for (std::size_t i = 0; i < std::size(kCorners); ++i) {
        const auto bisector = Line2<double>::Perpendicular_Bisector(corner(i), corner(i + 1));
        outline.AddCurve({{corner(i), bisector.PointAlongLine(-kCorners[i].bulge), corner(i + 1)}});
    }
    return outline;
}
