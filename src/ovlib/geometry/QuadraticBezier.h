#pragma once

#include "ovlib/geometry/Vector2.h"

#include <array>
#include <vector>

/// A parabolic arc from `points[0]` to `points[2]`, pulled towards `points[1]`.
struct QuadraticBezierCurve {
    std::array<Vector2<double>, 3> points;

    Vector2<double> PointAt(double t) const;
    Vector2<double> DerivativeAt(double t) const;
};

/// The distance from `point` to the curve. `side` tells whether the curve passes on the point's left, with y growing
/// upwards; it is false for a point on the curve.
double DistanceToQuadraticBezier(const QuadraticBezierCurve& curve, const Vector2<double>& point, bool& side);

/// The same with the nearest point; here `side` is true for a point on the curve.
double NearestPointOnQuadraticBezier(const QuadraticBezierCurve& curve, const Vector2<double>& point,
                                     Vector2<double>& nearest, bool& side);

/// A closed outline of curves, each of which begins where the one before it ends.
class QuadraticBezierConnectedCurveList {
public:
    /// Where `SignedDistance` is to measure; elsewhere it only tells inside from outside.
    enum class Measure { Nowhere = 0, Inside = 1, Outside = 2, Everywhere = 3 };

    /// Appends a curve. When it ends at the outline's start but for rounding, the start moves there to close it.
    void AddCurve(const QuadraticBezierCurve& curve);

    /// Appends the curves of another outline, closing gaps of up to one unit.
    void AddCurves(const QuadraticBezierConnectedCurveList& other);

    const std::vector<QuadraticBezierCurve>& Curves() const { return m_curves; }

    /// Scales about the origin, along axes that are turned by `angle` radians.
    void ScaleRotated(double sx, double sy, double angle);

    /// The distance to the outline, positive inside and negative outside; 0 where it is not measured.
    double SignedDistance(const Vector2<double>& point, Measure measure, bool& inside) const;

private:
    void Append(QuadraticBezierCurve curve, double snapDistance);

    std::vector<QuadraticBezierCurve> m_curves;
};
