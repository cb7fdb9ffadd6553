#pragma once

#include "ovlib/geometry/Vector2.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

/// Receives the straight pieces of a flattened curve, in order.
using FlattenCallback = std::function<void(const Vector2<double>& start, const Vector2<double>& end)>;

/// The point at `t` of the Bezier curve with up to six control points. `left` and `right` are empty, or receive the
/// control points of the parts before and after it.
Vector2<double> SplitBezier(std::span<const Vector2<double>> points, std::span<Vector2<double>> left,
                            std::span<Vector2<double>> right, double t);

/// A cubic curve from `points[0]` to `points[3]`.
struct CubicBezierSegment {
    std::array<Vector2<double>, 4> points;

    /// The point at `t`, by repeated interpolation and by the polynomial.
    Vector2<double> PointAt(double t) const { return SplitBezier(points, {}, {}, t); }
    Vector2<double> Evaluate(double t) const;

    Vector2<double> DerivativeAt(double t) const;

    /// The part from `t0` to `t1`.
    CubicBezierSegment SubCurve(double t0, double t1) const;

    /// Halves the curve until each piece's ends are less than a positive `tolerance` apart.
    void Flatten(const FlattenCallback& callback, double tolerance) const;
};

/// What a search for the nearest point of a curve finds.
struct NearestCurvePoint {
    Vector2<double> point;
    Vector2<double> offset; ///< From the point that was asked about.
    double distance = 0;
    bool side = false; ///< The curve passes on the left of that point, with y growing upwards.
    int depth = 0;     ///< How often the search halved the curve to reach its last root.
};

/// Schneider's method.
NearestCurvePoint NearestPointOnCubicBezier(const Vector2<double>& point, const CubicBezierSegment& segment);

/// Sets, for the whole process, how straight a piece must be for that search to stop halving it.
void SetNearestPointEpsilon(double tolerance);

/// Whether both inner control points lie within `tolerance` of the line through the ends.
bool IsControlPolygonFlat(const CubicBezierSegment& segment, double tolerance);

/// A path of cubic curves.
class CubicBezierList {
public:
    void Add(const CubicBezierSegment& segment) { m_segments.push_back(segment); }

    void Translate(Vector2<double> offset);
    void Scale(Vector2<double> factors);

    /// Quarter turns about the origin: from the x axis to the y axis, and back.
    void Rotate90();
    void RotateMinus90();

    void Flatten(const FlattenCallback& callback, double tolerance) const;

    /// The nearest point of any segment; infinitely far when there is none.
    NearestCurvePoint NearestPoint(const Vector2<double>& point) const;

private:
    void MapPoints(const std::function<Vector2<double>(Vector2<double>)>& map);

    std::vector<CubicBezierSegment> m_segments;
};
