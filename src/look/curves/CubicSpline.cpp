/*
 * Fits one cubic per interval between neighbouring control points and evaluates the curve from
 * them. The constructor writes the conditions on the cubics as linear equations, solves them and
 * stores the coefficients. If the system cannot be solved, no cubics are stored, and ValueAt takes
 * that as its sign to interpolate linearly.
 */
#include "look/curves/CubicSpline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Cubic = std::array<float, 4>;

struct DynamicEquation {
    std::vector<float> coefficients;
    float rhs = 0;
};

using DynamicEquationSystem = std::vector<DynamicEquation>;

/// Gaussian elimination with partial pivoting; leaves the solution in the right-hand sides.
bool Solve(DynamicEquationSystem& rows)
{
    constexpr double kSmallestPivot = 1e-10;
    const std::size_t count = rows.size();

    for (std::size_t i = 0; i < count; ++i) {
        const auto magnitude = [i](const DynamicEquation& row) { return std::abs(row.coefficients[i]); };
        const auto best = std::ranges::max_element(rows.begin() + i, rows.end(), {}, magnitude);
        // Two points with the same x give rows with equal factors, and elimination then leaves a
        // pivot near 0.
        if (magnitude(*best) < kSmallestPivot)
            return false;
        std::swap(rows[i], *best);

        DynamicEquation& pivot = rows[i];
        const float inverse = 1 / pivot.coefficients[i];
        // Column i is not updated: the pivot counts as 1 from here on, and back substitution reads
        // only entries above the diagonal.
        for (std::size_t column = i + 1; column < count; ++column)
            pivot.coefficients[column] *= inverse;
        pivot.rhs *= inverse;

        for (std::size_t r = i + 1; r < count; ++r) {
            const float factor = rows[r].coefficients[i];
            for (std::size_t column = i + 1; column < count; ++column)
                rows[r].coefficients[column] -= factor * pivot.coefficients[column];
            rows[r].rhs -= factor * pivot.rhs;
        }
    }
    // Row 0 has no rows above it, so the loop stops at 1.
    for (std::size_t i = count; i-- > 1;) {
        for (std::size_t r = 0; r < i; ++r)
            rows[r].rhs -= rows[i].rhs * rows[r].coefficients[i];
    }
    // A NaN pivot passes the size test, because comparisons with NaN are false; it is caught here.
    return std::ranges::all_of(rows, [](const DynamicEquation& row) { return std::isfinite(row.rhs); });
}

// The factors of a cubic's four coefficients in its value, slope and curvature at x.
Cubic ValueTerms(float x)
{
    return {1, x, x * x, x * x * x};
}

Cubic SlopeTerms(float x)
{
    return {0, 1, 2 * x, 3 * x * x};
}

Cubic CurvatureTerms(float x)
{
    return {0, 0, 2, 6 * x};
}

/// The order of the rows decides the pivots and so the rounding.
DynamicEquationSystem SplineEquations(const std::vector<CurvePoint>& points)
{
    // Needs at least two points. Three points make 2 intervals and 8 unknowns, matched by 3 rows
    // from the first interval, 4 from the second and the closing one.
    const std::size_t intervals = points.size() - 1;
    DynamicEquationSystem rows;

    const auto addRow = [&](std::size_t interval, const Cubic& terms, float rhs) {
        rows.push_back({std::vector<float>(4 * intervals), rhs});
        std::ranges::copy(terms, &rows.back().coefficients[4 * interval]);
    };
    const auto addJoint = [&](std::size_t interval, const Cubic& terms) {
        addRow(interval, terms, 0);
        // The negated terms of the previous interval make the row say that both cubics agree at
        // the shared point.
        std::ranges::transform(terms, &rows.back().coefficients[4 * (interval - 1)], std::negate());
    };

    for (std::size_t j = 0; j < intervals; ++j) {
        const CurvePoint& from = points[j];
        addRow(j, ValueTerms(from.x), from.y);
        addRow(j, ValueTerms(points[j + 1].x), points[j + 1].y);
        if (j == 0) {
            addRow(j, CurvatureTerms(from.x), 0);
        } else {
            addJoint(j, SlopeTerms(from.x));
            addJoint(j, CurvatureTerms(from.x));
        }
    }
    // Zero curvature at both ends supplies the last two conditions; with only two points the
    // result is a straight line.
    addRow(intervals - 1, CurvatureTerms(points.back().x), 0);
    return rows;
}

} // namespace

CubicSpline::CubicSpline(std::vector<CurvePoint> points) : m_points(std::move(points))
{
    if (m_points.size() < 2)
        return;

    DynamicEquationSystem rows = SplineEquations(m_points);
    if (!Solve(rows))
        return;
    // After elimination row i holds unknown i whatever rows were swapped, so each group of four is
    // one interval's cubic.
    for (std::size_t i = 0; i < rows.size(); i += 4)
        m_cubics.push_back({rows[i].rhs, rows[i + 1].rhs, rows[i + 2].rhs, rows[i + 3].rhs});
}

float CubicSpline::ValueAt(float x) const
{
    if (m_points.empty())
        return x;
    // Written as a negation so that NaN also takes the first value.
    if (!(x > m_points.front().x))
        return m_points.front().y;
    if (x >= m_points.back().x)
        return m_points.back().y;

    // x now lies strictly between the ends, so `to` has a predecessor. With points at 0, 0.5 and
    // 1, x = 0.5 falls in the first interval.
    const auto to = std::ranges::lower_bound(m_points, x, {}, &CurvePoint::x);
    const auto from = to - 1;
    if (m_cubics.empty()) {
        const double share = (double{x} - from->x) / (double{to->x} - from->x);
        return static_cast<float>(std::clamp(std::lerp(double{from->y}, double{to->y}, share), 0.0, 1.0));
    }
    const Cubic& c = m_cubics[from - m_points.begin()];
    // A cubic can overshoot between its points, hence the clamp.
    return std::clamp(((c[3] * x + c[2]) * x + c[1]) * x + c[0], 0.0F, 1.0F);
}
