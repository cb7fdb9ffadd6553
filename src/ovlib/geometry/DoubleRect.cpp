/*
 * Combines, grows and turns rectangles with double edges; a turned box is built by growing a
 * zero-size rectangle from corner to corner.
 */
#include "ovlib/geometry/DoubleRect.h"

#include <algorithm>

DoubleRect DoubleRect::Intersection(const DoubleRect& other) const
{
    const DoubleRect overlap{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                             std::min(bottom, other.bottom)};
    return overlap.IsEmpty() ? DoubleRect{} : overlap;
}

DoubleRect DoubleRect::Union(const DoubleRect& other) const
{
    // Without these tests the edges of an empty operand, such as the zeros of a cleared one, would
    // stretch the box towards them.
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

void DoubleRect::GrowToEncompass(const Vector2<double>& p)
{
    *this = {std::min(left, p.x), std::min(top, p.y), std::max(right, p.x), std::max(bottom, p.y)};
}

void DoubleRect::RotateAndBound(double angle, const Vector2<double>& centre)
{
    const auto turned = [&](double x, double y) { return centre + (Vector2(x, y) - centre).Rotated(angle); };

    const auto first = turned(left, top);
    // The box starts as a point on the first corner: GrowToEncompass counts the edges even of an
    // empty rectangle, so default zeros would drag in the origin.
    DoubleRect bounds{first.x, first.y, first.x, first.y};
    bounds.GrowToEncompass(turned(right, top));
    bounds.GrowToEncompass(turned(left, bottom));
    bounds.GrowToEncompass(turned(right, bottom));
    *this = bounds;
}
