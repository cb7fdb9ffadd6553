#pragma once

#include "ovlib/geometry/EquationSystem.h"
#include "ovlib/geometry/Vector2.h"

/// An unbounded line in the plane: the points `origin + t * direction`, with `direction` of unit length.
template <typename T>
struct Line2 {
    using Point = Vector2<T>;

    Point origin;
    Point direction{1, 0};

    Line2() = default;
    Line2(const Point& from, const Point& to) { Set_Points(from, to); }
    Line2(const Point& point, const Point& towards, bool normalized)
    {
        Set_Point_and_Direction(point, towards, normalized);
    }

    /// The angle is in radians.
    Line2(const Point& point, float angle) : origin(point), direction(std::cos(angle), std::sin(angle)) {}

    static Line2 Perpendicular_Bisector(const Point& a, const Point& b)
    {
        return {(a + b) * T(0.5), Point(-(b.y - a.y), b.x - a.x), false};
    }

    void Set_Points(const Point& from, const Point& to) { Set_Point_and_Direction(from, to - from, false); }

    /// A direction too short to normalise becomes (1, 0).
    void Set_Point_and_Direction(const Point& point, const Point& towards, bool normalized)
    {
        origin = point;
        direction = towards;
        if (!normalized) {
            const T length = towards.Length();
            direction = length < 1e-10 ? Point(1, 0) : towards / length;
        }
    }

    const Point& Origin() const { return origin; }
    const Point& Direction() const { return direction; }
    Point PointAlongLine(T t) const { return origin + direction * t; }

    void FlipDirection() { direction = -direction; }

    /// Divides the origin by the factor.
    void Zoom(double factor) { origin = Point(Vector2<double>(origin) / factor); }

    /// The parallel line at a distance on the left, with y growing upwards.
    Line2 Offset_Left(T distance) const
    {
        return {origin + Point(-direction.y, direction.x) * distance, direction, true};
    }

    /// Signed distance, positive on the left with y growing downwards.
    T DistanceFromLeftSideScreen(const Point& p) const { return (p - origin).Cross(direction); }

    /// Signed distance, positive on the left with y growing upwards.
    T DistanceFromLeftSide(const Point& p) const { return direction.Cross(p - origin); }

    T Distance(const Point& p) const { return std::abs(DistanceFromLeftSide(p)); }

    /// The parameter of the point's projection onto the line.
    T ProjectedDistanceFromOrigin(const Point& p) const { return (p - origin).Dot(direction); }

    /// The parameters at which this line (`t`) and the other (`u`) meet. Returns 0, or -1 for parallel lines, which
    /// leaves the outputs alone.
    int Intersection(const Line2& other, T& t, T& u) const
    {
        EquationSystem<T, 2> system;
        system.rows[0] = {direction.x, -other.direction.x, other.origin.x - origin.x};
        system.rows[1] = {direction.y, -other.direction.y, other.origin.y - origin.y};
        if (!Solve_Base(system))
            return -1;
        t = system.Solution(0);
        u = system.Solution(1);
        return 0;
    }

    /// As above, giving the meeting point.
    int Intersection(const Line2& other, Point& point) const
    {
        T t{};
        T u{};
        const int result = Intersection(other, t, u);
        if (result == 0)
            point = PointAlongLine(t);
        return result;
    }
};
