/*
 * Builds a chain of edges point by point and answers inside and distance queries from it. AddPoint
 * precomputes direction, length and inverse slope for each edge, so the queries read only m_edges.
 * The two vectors must change together: n points go with n - 1 edges.
 */
#include "ovlib/geometry/Polygon2.h"

#include "ovlib/geometry/Line2.h"

#include <algorithm>
#include <utility>

template <typename T>
void BasicPolygon2<T>::Clear()
{
    m_points.clear();
    m_edges.clear();
}

template <typename T>
void BasicPolygon2<T>::AddPoint(const Point& point)
{
    if (!m_points.empty()) {
        const Point start = m_points.back();
        const Point direction = Line2<T>(start, point).Direction();
        // The x step per unit of y: direction (0.6, 0.8) gives 0.75. The threshold avoids dividing
        // by a vanishing y.
        const T inverseSlope = std::abs(direction.y) < T(1e-7) ? 0 : direction.x / direction.y;
        m_edges.push_back({start, direction, (point - start).Length(), inverseSlope});
    }
    m_points.push_back(point);
}

template <typename T>
void BasicPolygon2<T>::ScaleAndRotate(T sx, T sy, T angle)
{
    const std::vector<Point> points = std::move(m_points);
    // The moved-from vector has no specified content, and the old edges no longer fit, so both are
    // emptied before AddPoint derives them anew.
    Clear();
    for (const Point& point : points) {
        const Point turned = point.Rotated(-angle);
        AddPoint(Point(turned.x * sx, turned.y * sy).Rotated(angle));
    }
}

template <typename T>
bool BasicPolygon2<T>::IsInside(const Point& point) const
{
    bool inside = false;
    for (std::size_t i = 0; i < m_edges.size(); ++i) {
        const Edge& edge = m_edges[i];
        // The end height is read from the next edge's start, so both edges at a joint compare the
        // same number. The last edge wraps to the first point.
        const T endY = m_edges[i + 1 < m_edges.size() ? i + 1 : 0].start.y;
        // Counts crossings to the left of the point. In the square from (0, 0) to (4, 4), the
        // point (2, 2) passes only the edge at x = 0, so it is inside.
        if ((point.y > edge.start.y) != (point.y > endY) &&
            point.x > (point.y - edge.start.y) * edge.inverseSlope + edge.start.x)
            inside = !inside;
    }
    return inside;
}

template <typename T>
T BasicPolygon2<T>::SignedDistance(const Point& point, bool& inside) const
{
    constexpr T kFar = 1000000;
    T toEdge = kFar;
    // This one is a square, so its root sets the limit of 1000; without edges the result is -1000.
    T toVertexSquared = kFar;
    for (const Edge& edge : m_edges) {
        const Point offset = point - edge.start;
        const T along = offset.Dot(edge.direction);
        if (along >= 0 && along <= edge.length)
            toEdge = std::min(toEdge, std::abs(edge.direction.Cross(offset)));
        toVertexSquared = std::min(toVertexSquared, offset.LengthSquared());
    }

    inside = IsInside(point);
    const T distance = std::min(std::sqrt(toVertexSquared), toEdge);
    return inside ? distance : -distance;
}

// The member bodies live in this source file, so other component types would not link.
template class BasicPolygon2<float>;
template class BasicPolygon2<double>;
