#pragma once

#include "ovlib/geometry/Vector2.h"

#include <vector>

/// A chain of straight edges. It is closed only when its first point is added again at the end.
template <typename T>
class BasicPolygon2 {
public:
    using Point = Vector2<T>;

    void Clear();

    /// Appends a point, and the edge that leads to it from the one before.
    void AddPoint(const Point& point);

    const std::vector<Point>& Points() const { return m_points; }

    /// Scales about the origin, along axes that are turned by `angle` radians.
    void ScaleAndRotate(T sx, T sy, T angle);

    /// By the even-odd rule.
    bool IsInside(const Point& point) const;

    /// The distance to the outline, at most 1000: positive inside, negative outside.
    T SignedDistance(const Point& point, bool& inside) const;

private:
    struct Edge {
        Point start;
        Point direction; ///< Of unit length.
        T length;
        T inverseSlope; ///< 0 for a horizontal edge.
    };

    std::vector<Point> m_points;
    std::vector<Edge> m_edges;
};

using Polygon2 = BasicPolygon2<float>;
using DoublePolygon2 = BasicPolygon2<double>;
