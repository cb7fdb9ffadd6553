/*
 * Compares distances, inside tests and cuts of polygons and Bezier outlines with shapes whose
 * answers are known: a unit square, a near circle, the parabola y = x^2 and a straight cubic.
 * Where no closed answer is at hand, a dense sampling of the curve stands in as the reference.
 * Distances to closed outlines are positive inside and negative outside.
 */
#include "ovlib/geometry/CubicBezier.h"
#include "ovlib/geometry/Polygon2.h"
#include "ovlib/geometry/QuadraticBezier.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using Point = Vector2<double>;
using Measure = QuadraticBezierConnectedCurveList::Measure;

/// Arcs whose ends and middles lie on a circle about the origin.
QuadraticBezierConnectedCurveList RoundOutline(int arcs, double radius)
{
    const auto onCircle = [=](double step) { return Point(radius, 0).Rotated(step * 2 * std::numbers::pi / arcs); };
    QuadraticBezierConnectedCurveList outline;
    for (int i = 0; i < arcs; ++i) {
        const Point start = onCircle(i);
        const Point end = onCircle(i + 1);
        // A quadratic curve passes its middle at (start + 2 * control + end) / 4. Solving for the
        // control point gives this expression, which puts that middle on the circle.
        outline.AddCurve({{start, 2.0 * onCircle(i + 0.5) - (start + end) * 0.5, end}});
    }
    return outline;
}

template <typename Curve>
double DistanceBySampling(const Curve& curve, const Point& point)
{
    // Samples lie on the curve, so the result can exceed the true distance but, rounding aside,
    // never undercut it. Both ends are sampled, which matters for points whose nearest place is an
    // end.
    double least = 1e9;
    for (int i = 0; i <= 20000; ++i)
        least = std::min(least, (curve.PointAt(i / 20000.0) - point).Length());
    return least;
}

} // namespace

TEST(Polygon2, MeasuresToEdgesAndCornersWithTheSignOfTheSide)
{
    Polygon2 square;
    // Starts as true so that the check below proves that an empty polygon writes false.
    bool inside = true;
    EXPECT_EQ(square.SignedDistance({0, 0}, inside), -1000);
    EXPECT_FALSE(inside);

    for (const Vector2<float> corner : {Vector2<float>{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})
        square.AddPoint(corner);
    EXPECT_FLOAT_EQ(square.SignedDistance({0.5F, 0.25F}, inside), 0.25F);
    EXPECT_TRUE(inside);
    // The nearest place is the corner (1, 1), 3 across and 4 up, so the distance is 5.
    EXPECT_FLOAT_EQ(square.SignedDistance({4, 5}, inside), -5);

    square.ScaleAndRotate(2, 1, std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(square.IsInside({0.5F, 1.9F}));
    EXPECT_FALSE(square.IsInside({1.1F, 0.5F}));
}

TEST(QuadraticOutline, ARayThroughAJointCountsOnce)
{
    for (int arcs = 3; arcs <= 11; ++arcs) {
        const auto outline = RoundOutline(arcs, 20);
        for (const QuadraticBezierCurve& curve : outline.Curves()) {
            // A row at this height runs exactly through a joint. Counting that crossing for both
            // arcs, or for neither, would flip the answer for points on the row.
            const double y = curve.points[0].y;
            for (int x = -25; x <= 25; ++x) {
                const double radius = Point(x, y).Length();
                bool inside = false;
                EXPECT_EQ(outline.SignedDistance({double(x), y}, Measure::Nowhere, inside), 0);
                // Between its ends and its middle an arc leaves the circle; with three arcs it
                // dips to about 19.5. Points in this ring are therefore not judged.
                if (radius < 18 || radius > 20.5) {
                    EXPECT_EQ(inside, radius < 18) << arcs << " arcs at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(QuadraticOutline, MeasuresOnlyWhereAsked)
{
    const auto outline = RoundOutline(10, 10);
    bool inside = false;
    EXPECT_NEAR(outline.SignedDistance({0, 0}, Measure::Everywhere, inside), 10, 0.01);
    EXPECT_NEAR(outline.SignedDistance({0, 12}, Measure::Outside, inside), -2, 0.01);
    EXPECT_EQ(outline.SignedDistance({0, 12}, Measure::Inside, inside), 0);
}

TEST(BezierCurves, NearestPointsAgreeWithSampling)
{
    // These control points give y = x^2 for x from -1 to 1, which the check on the nearest point
    // relies on. From (0, 0.9) two places are equally near and x = 0 is a local maximum; from (3,
    // 3) the nearest place is an end.
    const QuadraticBezierCurve parabola{{Point{-1, 1}, {0, -1}, {1, 1}}};
    const CubicBezierSegment wave{{Point{-2, 0}, {-1, 3}, {1, -3}, {2, 1}}};

    // (0, 0.5) is the parabola's centre of curvature, where the three roots coincide.
    for (const Point point : {Point{0, 0.5}, {0, 0.9}, {0.3, -2}, {3, 3}, {-0.4, 0.7}, {-5, 0}}) {
        bool side = false;
        Point nearest;
        const double expected = DistanceBySampling(parabola, point);
        EXPECT_NEAR(DistanceToQuadraticBezier(parabola, point, side), expected, 1e-6);
        EXPECT_NEAR(NearestPointOnQuadraticBezier(parabola, point, nearest, side), expected, 1e-6);
        EXPECT_NEAR(nearest.y, nearest.x * nearest.x, 1e-9);
        EXPECT_NEAR(NearestPointOnCubicBezier(point, wave).distance, DistanceBySampling(wave, point), 1e-5);
    }
}

TEST(CubicBezier, IsCutFlattenedAndMoved)
{
    const CubicBezierSegment straight{{Point{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    EXPECT_EQ(straight.SubCurve(0.25, 0.5).points, (std::array<Point, 4>{Point{0.75, 0}, {1, 0}, {1.25, 0}, {1.5, 0}}));
    EXPECT_EQ(straight.Evaluate(0.5), Point(1.5, 0));
    EXPECT_TRUE(IsControlPolygonFlat(straight, 1e-9));

    CubicBezierList path;
    path.Add(straight);
    // The order counts: the line reaches x = 12, is turned to reach y = 12, and then moves to x =
    // 1. Translated before the turn, it would be shifted along y instead.
    path.Scale({4, 1});
    path.Rotate90();
    path.Translate({1, 0});

    std::vector<Point> ends;
    path.Flatten([&](const Point&, const Point& end) { ends.push_back(end); }, 4);
    EXPECT_EQ(ends, (std::vector<Point>{{1, 3}, {1, 6}, {1, 9}, {1, 12}}));

    const NearestCurvePoint nearest = path.NearestPoint({3, 5});
    EXPECT_NEAR(nearest.distance, 2, 1e-9);
    EXPECT_TRUE(nearest.side);
}
