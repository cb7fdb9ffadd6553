/*
 * Measures distances from points to quadratic curves and to closed outlines made of them. For a
 * single curve, NearestParameter finds candidates through SolveCubic and keeps the closest. For an
 * outline, SignedDistance first counts ray crossings to tell inside from outside, and only then,
 * if that side is to be measured, runs the distance search, which skips curves whose bounding box
 * is too far away. Nearly straight curves are treated as the segment between their ends in both
 * steps.
 */
#include "ovlib/geometry/QuadraticBezier.h"

#include "ovlib/geometry/Line2.h"
#include "ovlib/geometry/OVMath.h"

namespace {

using Point = Vector2<double>;

/// The parameter of the curve's point that is nearest to `point`.
double NearestParameter(const QuadraticBezierCurve& curve, const Point& point)
{
    const auto& [start, control, end] = curve.points;
    const Point linear = control - start;
    const Point square = end - control - linear;
    const Point offset = start - point;

    // The curve is start + 2t linear + t^2 square. Its nearest point has an offset at right angles
    // to the tangent, which gives this cubic in t. For (0, 0), (1, 1), (2, 0) and the point (1, 0)
    // it is 4t^3 - 6t^2 + 4t - 1 = 0, so t = 0.5.
    std::array<double, 3> roots{};
    const int count = SolveCubic(roots[0], roots[1], roots[2], square.LengthSquared(), 3 * linear.Dot(square),
                                 2 * linear.LengthSquared() + offset.Dot(square), offset.Dot(linear));

    // Both ends compete with the roots, because the nearest point of the arc may be an end where
    // the cubic has no root. If all three control points coincide, the count is -1 and the loop
    // below does not run.
    double best = 1;
    double least = (end - point).LengthSquared();
    const auto consider = [&](double t) {
        if (const double squared = (curve.PointAt(t) - point).LengthSquared(); squared < least) {
            least = squared;
            best = t;
        }
    };
    consider(0);
    for (int i = 0; i < count; ++i)
        consider(ClampToUnit(roots[i]));
    return best;
}

// The cross product is twice the area of the control triangle, so the tolerance is absolute and
// does not grow with the curve.
bool IsStraight(const QuadraticBezierCurve& curve)
{
    const auto& [start, control, end] = curve.points;
    return std::abs((start - control).Cross(end - control)) < 1e-5;
}

/// Whether a stretch from one height to another passes `y`. One end is left out, so that a joint counts once.
bool Passes(double from, double to, double y)
{
    return (from <= y) != (to <= y);
}

/// How often the curve crosses the ray from `point` to the right.
int CountCrossings(const QuadraticBezierCurve& curve, const Point& point)
{
    const auto& [start, control, end] = curve.points;
    if (IsStraight(curve)) {
        // A level segment never passes, so the division is not reached with equal heights.
        return Passes(start.y, end.y, point.y) &&
               point.x < start.x + (point.y - start.y) / (end.y - start.y) * (end.x - start.x);
    }

    // Height above the point as a t^2 + b t + c; its zeros are the crossings.
    const double a = start.y - 2 * control.y + end.y;
    const double b = 2 * (control.y - start.y);
    const double c = start.y - point.y;
    const auto crosses = [&](double from, double to) {
        if (!Passes(from, to, point.y))
            return 0;
        // The root at which the curve runs in this stretch's direction, in the form that does not cancel.
        const double slope = std::copysign(std::sqrt(std::max(b * b - 4 * a * c, 0.0)), to - from);
        // With a = 0 the slope equals b, so the first form is taken and nothing is divided by a.
        // Heights 0, 2, 0 and a point at 0.75 give a = -4, b = 4, c = -0.75: rising, t = 1.5 / 6 =
        // 0.25; falling, t = -6 / -8 = 0.75.
        const double t = slope * b > 0 ? -2 * c / (b + slope) : (slope - b) / (2 * a);
        return point.x <= curve.PointAt(ClampToUnit(t)).x ? 1 : 0;
    };

    const bool turnsBack = (control.y - start.y) * (end.y - control.y) < 0;
    if (!turnsBack)
        return crosses(start.y, end.y);
    // A curve that turns back can cross twice, so it is split at its highest or lowest point.
    // Opposite signs on the two legs guarantee that a is not 0.
    const double turn = curve.PointAt(-b / (2 * a)).y;
    return crosses(start.y, turn) + crosses(turn, end.y);
}

double DistanceToCurve(const QuadraticBezierCurve& curve, const Point& point)
{
    if (!IsStraight(curve))
        return (curve.PointAt(NearestParameter(curve, point)) - point).Length();

    const Line2<double> line(curve.points[0], curve.points[2]);
    const double length = (curve.points[2] - curve.points[0]).Length();
    return (line.PointAlongLine(std::clamp(line.ProjectedDistanceFromOrigin(point), 0.0, length)) - point).Length();
}

/// The squared distance to the box around the control points, within which the curve stays.
double SquaredDistanceToBounds(const QuadraticBezierCurve& curve, const Point& point)
{
    const auto& [a, b, c] = curve.points;
    const Point nearest(std::clamp(point.x, std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x})),
                        std::clamp(point.y, std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y})));
    return (nearest - point).LengthSquared();
}

double DistanceToOutline(const std::vector<QuadraticBezierCurve>& curves, const Point& point)
{
    // The joints give a first bound cheaply, which spares most curves their cubic equation.
    double leastSquared = 1e22;
    for (const QuadraticBezierCurve& curve : curves)
        leastSquared = std::min(leastSquared, (curve.points[0] - point).LengthSquared());

    double least = std::sqrt(leastSquared);
    for (const QuadraticBezierCurve& curve : curves) {
        // The box distance never exceeds the curve distance, so a skipped curve could not have
        // lowered the result. An empty outline keeps the starting bound and returns 1e11.
        if (SquaredDistanceToBounds(curve, point) < least * least)
            least = std::min(least, DistanceToCurve(curve, point));
    }
    return least;
}

} // namespace

Point QuadraticBezierCurve::PointAt(double t) const
{
    const double u = 1 - t;
    return u * u * points[0] + 2 * t * u * points[1] + t * t * points[2];
}

Point QuadraticBezierCurve::DerivativeAt(double t) const
{
    return 2 * (1 - t) * (points[1] - points[0]) + 2 * t * (points[2] - points[1]);
}

double DistanceToQuadraticBezier(const QuadraticBezierCurve& curve, const Point& point, bool& side)
{
    const double t = NearestParameter(curve, point);
    const Point offset = curve.PointAt(t) - point;
    side = curve.DerivativeAt(t).Cross(offset) > 0;
    return offset.Length();
}

double NearestPointOnQuadraticBezier(const QuadraticBezierCurve& curve, const Point& point, Point& nearest, bool& side)
{
    const double t = NearestParameter(curve, point);
    nearest = curve.PointAt(t);
    side = curve.DerivativeAt(t).Cross(nearest - point) >= 0;
    return (nearest - point).Length();
}

void QuadraticBezierConnectedCurveList::AddCurve(const QuadraticBezierCurve& curve)
{
    Append(curve, 1e-8);
}

void QuadraticBezierConnectedCurveList::AddCurves(const QuadraticBezierConnectedCurveList& other)
{
    // The count is taken beforehand and curves are reached by index, so appending a list to itself
    // ends and survives reallocation. Append takes its curve by value for the same reason.
    for (std::size_t i = 0, count = other.m_curves.size(); i < count; ++i)
        Append(other.m_curves[i], 1);
}

void QuadraticBezierConnectedCurveList::Append(QuadraticBezierCurve curve, double snapDistance)
{
    if (!m_curves.empty() && (m_curves.front().points[0] - curve.points[2]).Length() < snapDistance)
        m_curves.front().points[0] = curve.points[2];
    m_curves.push_back(curve);
}

void QuadraticBezierConnectedCurveList::ScaleRotated(double sx, double sy, double angle)
{
    // Moving the control points is enough, since a Bezier curve follows any linear map of them.
    for (QuadraticBezierCurve& curve : m_curves) {
        for (Point& point : curve.points) {
            const Point turned = point.Rotated(-angle);
            point = Point(turned.x * sx, turned.y * sy).Rotated(angle);
        }
    }
}

double QuadraticBezierConnectedCurveList::SignedDistance(const Point& point, Measure measure, bool& inside) const
{
    int crossings = 0;
    for (const QuadraticBezierCurve& curve : m_curves)
        crossings += CountCrossings(curve, point);
    inside = crossings % 2 != 0;

    // `inside` is already set here, so callers get it even when the distance is skipped.
    if (measure != Measure::Everywhere && measure != (inside ? Measure::Inside : Measure::Outside))
        return 0;
    const double distance = DistanceToOutline(m_curves, point);
    return inside ? distance : -distance;
}
