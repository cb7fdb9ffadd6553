#pragma once

#include "look/curves/ToneCurveData.h"

#include <array>
#include <vector>

/// The natural cubic spline through control points.
///
/// The fit is one dense system solved in single precision, with cubics in absolute x. A tridiagonal solve would be more
/// exact, but stored presets were tuned on this one's rounding.
class CubicSpline {
public:
    /// `points` ascend in x. Where they lie too close for the fit, straight segments join them.
    explicit CubicSpline(std::vector<CurvePoint> points);

    /// Held to 0..1 between the points and level outside them; `x` itself when there are no points.
    float ValueAt(float x) const;

private:
    std::vector<CurvePoint> m_points;
    std::vector<std::array<float, 4>> m_cubics; ///< Per interval, lowest power first. Empty when the fit failed.
};
