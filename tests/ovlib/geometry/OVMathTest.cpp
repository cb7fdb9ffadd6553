/*
 * Pins scalar helpers, cubic roots, small linear systems and line geometry to values that can be
 * worked out by hand. Many cases sit at the edge of a function's domain, such as zero, NaN, a
 * repeated root or a zero pivot.
 */
#include "ovlib/geometry/OVMath.h"
#include "ovlib/geometry/EquationSystem.h"
#include "ovlib/geometry/Line2.h"

#include <gmock/gmock.h>

TEST(OVMath, IntegerFunctionsHoldAtTheirLimits)
{
    EXPECT_EQ(Log2Floor(0), -1);
    EXPECT_EQ(Log2Ceil(1), 0);
    EXPECT_EQ(NearestPowerOf2Lower(5), 4);
    EXPECT_EQ(NearestPowerOf2Higher(5), 8);
    EXPECT_EQ(NearestPowerOf2Higher(8), 8);
    EXPECT_EQ(Sqrt_Int32(15), 3);
    EXPECT_EQ(Sqrt_Int32(INT_MAX), 32768);
    EXPECT_EQ(SaturateToInt(-1e30F), INT_MIN);
    EXPECT_EQ(SaturateToInt(std::nan("")), 0);
    EXPECT_EQ(RoundToInt(-0.5), 0);
}

TEST(OVMath, AModuloNeverReachesItsModulus)
{
    EXPECT_EQ(Positive_iMod(-1, 20), 19);
    EXPECT_EQ(Positive_Mod(-0.5, 2), 1.5);
    // In floating point -1e-20 + 2 is exactly 2, so simply adding the modulus to a negative
    // remainder would return the modulus itself.
    EXPECT_LT(Positive_Mod(-1e-20, 2), 2);
    EXPECT_LT(Positive_fMod(-1e-20F, 2), 2);
}

TEST(OVMath, SolvesEveryKindOfCubic)
{
    // Coefficients run from the cubic term down. A repeated root is expected once: x^3 - 3x + 2 =
    // (x - 1)^2 (x + 2) gives just -2 and 1.
    const std::pair<std::array<double, 4>, std::vector<double>> cases[] = {
        {{2, -14, 28, -16}, {1, 2, 4}}, {{1, -6, 11, -6}, {1, 2, 3}}, {{1, 0, -3, 2}, {-2, 1}},
        {{1, -6, 12, -8}, {2}},         {{1, 0, 0, -8}, {2}},         {{1, 0, 1, -10}, {2}},
        {{-1, 0, 1, -6}, {-2}},         {{0, 1, -3, 2}, {1, 2}},      {{0, 1, 0, 1}, {}},
    };
    for (const auto& [c, expected] : cases) {
        std::vector<double> roots(3);
        roots.resize(SolveCubic(roots[0], roots[1], roots[2], c[0], c[1], c[2], c[3]));
        std::ranges::sort(roots);
        EXPECT_THAT(roots, testing::Pointwise(testing::DoubleNear(1e-9), expected));
    }
}

TEST(EquationSystem, ExchangesRowsForAZeroPivot)
{
    EquationSystem<double, 2> system;
    system.rows[0] = {0, -1, 0};
    system.rows[1] = {-1, 0, -5};
    ASSERT_TRUE(Solve_Base(system));
    EXPECT_EQ(system.Solution(0), 5);
    EXPECT_EQ(system.Solution(1), 0);

    EquationSystem<float, 2> singular;
    singular.rows[0] = {1, 2, 3};
    singular.rows[1] = {2, 4, 5};
    EXPECT_FALSE(Solve_Base(singular));

    EXPECT_TRUE(TestSolveBase());
    TestModFunctions();
}

TEST(Line2, MeasuresFromItsLeftAndMeetsAllButParallels)
{
    using Point = Vector2<double>;
    // The line runs towards larger y. With y pointing down the screen, x = 4 lies on its left,
    // hence +1; with y pointing up it lies on its right, hence -1.
    const Line2<double> down(Point(3, 0), Point(3, 5));
    EXPECT_EQ(down.DistanceFromLeftSideScreen({4, 0}), 1);
    EXPECT_EQ(down.DistanceFromLeftSide({4, 0}), -1);
    EXPECT_EQ(Line2<double>(Point(1, 1), Point(1, 1)).Direction(), Point(1, 0));

    Point meeting;
    EXPECT_EQ(down.Intersection({Point(0, 2), Point(1, 2)}, meeting), 0);
    // The bisector is the vertical x = 1, parallel to the line, so the result is -1 and the point
    // found before stays as it was.
    EXPECT_EQ(down.Intersection(Line2<double>::Perpendicular_Bisector({0, 0}, {2, 0}), meeting), -1);
    EXPECT_EQ(meeting, Point(3, 2));
}
