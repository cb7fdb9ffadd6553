#pragma once

#include "ovlib/geometry/Vector2.h"

/// The double-precision twin of `IntRect`, for geometry that must not be rounded.
struct DoubleRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend constexpr bool operator==(const DoubleRect&, const DoubleRect&) = default;

    constexpr double Width() const { return right - left; }
    constexpr double Height() const { return bottom - top; }
    constexpr Vector2<double> Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }

    /// Right and bottom are excluded.
    template <typename T>
    constexpr bool Inside(const Vector2<T>& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    constexpr DoubleRect Expanded(double dx, double dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr DoubleRect Expanded(double d) const { return Expanded(d, d); }

    /// All zeros when there is no overlap.
    DoubleRect Intersection(const DoubleRect& other) const;

    /// The bounding box of both; an empty operand yields the other.
    DoubleRect Union(const DoubleRect& other) const;

    void MakeEmpty() { *this = {}; }
    void Expand(double dx, double dy) { *this = Expanded(dx, dy); }
    void Expand(double d) { *this = Expanded(d); }
    void Intersect(const DoubleRect& other) { *this = Intersection(other); }

    /// Moves the edges out as far as the point.
    void GrowToEncompass(const Vector2<double>& p);

    /// Becomes the bounding box of the four corners turned by an angle in radians.
    void RotateAndBound(double angle, const Vector2<double>& centre);
    void RotateAndBound(double angle) { RotateAndBound(angle, Center()); }
};
