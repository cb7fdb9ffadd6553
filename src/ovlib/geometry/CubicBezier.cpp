/*
 * Evaluates, splits and flattens cubic curves and finds their nearest point to a given one. Most
 * of it rests on `SplitBezier`, which yields a point on a curve and the control points on either
 * side of it. The nearest-point search writes the derivative of the squared distance, up to a
 * factor, as a quintic Bezier curve, halves that until its roots are isolated, and compares the
 * roots with both ends. The list applies these steps segment by segment; its transforms move
 * control points only, which moves the curve with them.
 */
#include "ovlib/geometry/CubicBezier.h"

#include "ovlib/geometry/Line2.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

using Point = Vector2<double>;

/// A polynomial of degree five as a Bezier curve: x is the parameter, y the value.
using Quintic = std::array<Point, 6>;

constexpr int kMaxDepth = 30;

// Shared by all searches and read anew at each piece with a single sign change, so a new value
// also reaches searches already running.
std::atomic<double> flatnessTolerance = 0x1p-31;

bool IsFlat(std::span<const Point> points, double tolerance)
{
    const Line2<double> chord(points.front(), points.back());
    return chord.Distance(points[1]) <= tolerance && chord.Distance(points[2]) <= tolerance;
}

/// (B(t) - point) . B'(t), which is 0 wherever the distance is stationary.
Quintic DistanceDerivative(const Point& point, const CubicBezierSegment& segment)
{
    // The product of Bernstein polynomials of degree 2 and 3 contributes to control value i + j
    // with weight C(2,j) C(3,i) / C(5,i+j). For j = 1 and i = 2 that is 2 * 3 / 10 = 0.6.
    constexpr double kProductWeights[3][4] = {{1.0, 0.6, 0.3, 0.1}, {0.4, 0.6, 0.6, 0.4}, {0.1, 0.3, 0.6, 1.0}};

    Quintic quintic;
    // Evenly spaced x makes x equal to the parameter, and splitting keeps this, so a piece still
    // knows its place in the whole curve.
    for (std::size_t k = 0; k < quintic.size(); ++k)
        quintic[k].x = double(k) / 5;
    for (int j = 0; j < 3; ++j) {
        const Point tangent = 3.0 * (segment.points[j + 1] - segment.points[j]);
        for (int i = 0; i < 4; ++i)
            quintic[i + j].y += tangent.Dot(segment.points[i] - point) * kProductWeights[j][i];
    }
    return quintic;
}

void FindRoots(const Quintic& quintic, int depth, std::vector<double>& roots, int& lastDepth)
{
    int signChanges = 0;
    // A Bezier curve crosses zero at most as often as its control values change sign, so a piece
    // without a change can be dropped. Zero counts as positive.
    for (std::size_t k = 1; k < quintic.size(); ++k)
        signChanges += (quintic[k].y < 0) != (quintic[k - 1].y < 0);
    if (signChanges == 0)
        return;

    if (depth >= kMaxDepth || (signChanges == 1 && IsFlat(quintic, flatnessTolerance))) {
        const Point start = quintic.front();
        const Point chord = quintic.back() - start;
        // With one change the ends lie on different sides, so `chord.y` is not 0 and the chord's
        // crossing is the root: from (0, -1) to (1, 3) it is at 0.25. With several left at the
        // depth limit, the middle stands for them all.
        roots.push_back(signChanges == 1 ? start.x - start.y * chord.x / chord.y : start.x + chord.x / 2);
        lastDepth = depth;
        return;
    }

    Quintic left;
    Quintic right;
    SplitBezier(quintic, left, right, 0.5);
    FindRoots(left, depth + 1, roots, lastDepth);
    FindRoots(right, depth + 1, roots, lastDepth);
}

} // namespace

Point SplitBezier(std::span<const Point> points, std::span<Point> left, std::span<Point> right, double t)
{
    // Works on a copy, so the outputs may overlap the input. Points beyond the sixth are ignored,
    // and an output that is not empty needs room for as many points as are used.
    Quintic row;
    const std::size_t count = std::min(points.size(), row.size());
    std::copy_n(points.begin(), count, row.begin());

    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t last = count - 1 - step;
        if (!left.empty())
            left[step] = row[0];
        if (!right.empty())
            right[last] = row[last];
        // Each round shortens the row by one; its first entries form the left part and its last
        // ones the right. At t = 0.5 the values 0, 4, 8 become 2, 6 and then 4, giving 0, 2, 4 and
        // 4, 6, 8.
        for (std::size_t i = 0; i < last; ++i)
            row[i] = (1 - t) * row[i] + t * row[i + 1];
    }
    return row[0];
}

Point CubicBezierSegment::Evaluate(double t) const
{
    const double u = 1 - t;
    return u * u * u * points[0] + 3 * t * u * u * points[1] + 3 * t * t * u * points[2] + t * t * t * points[3];
}

Point CubicBezierSegment::DerivativeAt(double t) const
{
    const double u = 1 - t;
    return 3 * u * u * (points[1] - points[0]) + 6 * t * u * (points[2] - points[1]) +
           3 * t * t * (points[3] - points[2]);
}

CubicBezierSegment CubicBezierSegment::SubCurve(double t0, double t1) const
{
    CubicBezierSegment head;
    CubicBezierSegment part;
    SplitBezier(points, head.points, {}, t1);
    // `t0` has to be rescaled to the part before `t1`: for 0.25 to 0.75 the second cut is at 1/3.
    // With `t1` at 0 the head is a single point, and the division is avoided.
    SplitBezier(head.points, {}, part.points, t1 != 0 ? t0 / t1 : 0);
    return part;
}

void CubicBezierSegment::Flatten(const FlattenCallback& callback, double tolerance) const
{
    const double chord = (points[3] - points[0]).Length();
    // Written as a negation so that NaN, too, ends the recursion with one piece. An evenly spaced
    // straight segment of length 10 with tolerance 1 is halved four times, into 16 pieces of
    // 0.625.
    if (!(tolerance > 0 && chord >= tolerance && std::isfinite(chord))) {
        callback(points[0], points[3]);
        return;
    }

    CubicBezierSegment left;
    CubicBezierSegment right;
    SplitBezier(points, left.points, right.points, 0.5);
    left.Flatten(callback, tolerance);
    right.Flatten(callback, tolerance);
}

NearestCurvePoint NearestPointOnCubicBezier(const Point& point, const CubicBezierSegment& segment)
{
    NearestCurvePoint nearest;
    std::vector<double> candidates{0};
    FindRoots(DistanceDerivative(point, segment), 0, candidates, nearest.depth);
    candidates.push_back(1);

    // The distance can also be smallest at an end, where its derivative need not be 0, so 0 and 1
    // compete with the roots. Candidates are in ascending order, and a tie goes to the smallest.
    const double t = std::ranges::min(
        candidates, {}, [&](double candidate) { return (segment.PointAt(candidate) - point).LengthSquared(); });
    nearest.point = segment.PointAt(t);
    nearest.offset = nearest.point - point;
    nearest.distance = nearest.offset.Length();
    // A point on the curve, or a tangent of length 0, makes the product 0 and the side false.
    nearest.side = segment.DerivativeAt(t).Cross(nearest.offset) > 0;
    return nearest;
}

void SetNearestPointEpsilon(double tolerance)
{
    flatnessTolerance = tolerance;
}

bool IsControlPolygonFlat(const CubicBezierSegment& segment, double tolerance)
{
    return IsFlat(segment.points, tolerance);
}

void CubicBezierList::Translate(Point offset)
{
    MapPoints([=](Point p) { return p + offset; });
}

void CubicBezierList::Scale(Point factors)
{
    MapPoints([=](Point p) { return Point(p.x * factors.x, p.y * factors.y); });
}

void CubicBezierList::Rotate90()
{
    MapPoints([](Point p) { return Point(-p.y, p.x); });
}

void CubicBezierList::RotateMinus90()
{
    MapPoints([](Point p) { return Point(p.y, -p.x); });
}

void CubicBezierList::Flatten(const FlattenCallback& callback, double tolerance) const
{
    for (const CubicBezierSegment& segment : m_segments)
        segment.Flatten(callback, tolerance);
}

NearestCurvePoint CubicBezierList::NearestPoint(const Point& point) const
{
    NearestCurvePoint best;
    best.distance = std::numeric_limits<double>::infinity();
    for (const CubicBezierSegment& segment : m_segments) {
        const NearestCurvePoint candidate = NearestPointOnCubicBezier(point, segment);
        // The strict comparison keeps the earliest of equally near segments.
        if (candidate.distance < best.distance)
            best = candidate;
        // Taken from each segment in turn, so the depth reported is that of the last one searched,
        // whichever is nearest.
        best.depth = candidate.depth;
    }
    return best;
}

void CubicBezierList::MapPoints(const std::function<Point(Point)>& map)
{
    for (CubicBezierSegment& segment : m_segments)
        std::ranges::transform(segment.points, segment.points.begin(), map);
}
