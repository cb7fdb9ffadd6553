/*
 * Moves, scales, bounds and measures pixel rectangles. Shifts, integer scales and integer
 * divisions pass through MapEdges, which widens the edges to 64 bits and saturates the results,
 * while divisions by a double and rotations compute in double and round outwards last. The
 * mutating methods replace the edges in place, so a bound that may be the rectangle itself has to
 * be read before they run.
 */
#include "ovlib/geometry/IntRect.h"

#include "ovlib/geometry/DoubleRect.h"

#include <utility>

namespace {

/// Applies one function to left and right and another to top and bottom, in 64 bits.
template <typename MapX, typename MapY>
IntRect MapEdges(const IntRect& rect, MapX mapX, MapY mapY)
{
    return {SaturateToInt(mapX(std::int64_t{rect.left})), SaturateToInt(mapY(std::int64_t{rect.top})),
            SaturateToInt(mapX(std::int64_t{rect.right})), SaturateToInt(mapY(std::int64_t{rect.bottom}))};
}

IntRect RoundedOutwards(const DoubleRect& rect)
{
    return {SaturateToInt(std::floor(rect.left)), SaturateToInt(std::floor(rect.top)),
            SaturateToInt(std::ceil(rect.right)), SaturateToInt(std::ceil(rect.bottom))};
}

/// How far a span must move to lie inside another; the start wins when it is too long.
int ShiftToFit(std::int64_t start, std::int64_t end, int boundsStart, int boundsEnd)
{
    return SaturateToInt(start < boundsStart ? boundsStart - start : std::min<std::int64_t>(boundsEnd - end, 0));
}

} // namespace

bool IntRect::InsideForInterpolation(const Vector2<fixdec>& p) const
{
    return InsideForInterpolation(Vector2<double>(p.x.raw, p.y.raw) / fixdec::kOne);
}

bool IntRect::InsideForInterpolation(const Vector2<double>& p, int margin) const
{
    // For edges 0 and 10 and a margin of 2, x may run from 1 up to but not including 8: at 7.9 the
    // kernel uses pixels 6 to 9. Working in double also keeps extreme edges from overflowing.
    const double reach = margin;
    return DoubleRect{left + reach - 1, top + reach - 1, right - reach, bottom - reach}.Inside(p);
}

double IntRect::From_Edge(const Vector2<double>& p) const
{
    // The lines are unbounded, so a point far above the rectangle but level with its left column
    // still gives 0.
    return std::min(
        {std::abs(p.x - left), std::abs(p.x - (right - 1.0)), std::abs(p.y - top), std::abs(p.y - (bottom - 1.0))});
}

double IntRect::From_Edge_Signed(const Vector2<double>& p) const
{
    // Beyond a corner this is the larger overshoot, not the diagonal: 3 to the left and 4 above
    // gives -4.
    return std::min({right - 1.0 - p.x, p.x - left, p.y - top, bottom - 1.0 - p.y});
}

Vector2<double> IntRect::DifferenceInTile(const Vector2<double>& a, const Vector2<double>& b) const
{
    Vector2<double> best = a - b;
    // Only shifts of one period are tried, so the result is the shortest only if a and b are at
    // most one and a half periods apart on each axis. With a width of 10, x values 9 and 1 differ
    // by 8, which the shift by -10 turns into -2.
    for (const double row : {-1.0, 0.0, 1.0}) {
        for (const double column : {-1.0, 0.0, 1.0}) {
            const auto candidate = a - b + Vector2(column * Width(), row * Height());
            if (candidate.LengthSquared() < best.LengthSquared())
                best = candidate;
        }
    }
    return best;
}

double IntRect::DistanceSquaredInTile(const Vector2<double>& a, const Vector2<double>& b) const
{
    return DifferenceInTile(a, b).LengthSquared();
}

Vector2<double> IntRect::NearestInTile(const Vector2<double>& a, const Vector2<double>& b) const
{
    // The arguments are swapped to get the step from a to b, which then leads from a to the
    // nearest copy of b.
    return a + DifferenceInTile(b, a);
}

IntRect IntRect::Union(const IntRect& other) const
{
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

IntRect IntRect::Expanded(int dx, int dy) const
{
    return {SaturateToInt(std::int64_t{left} - dx), SaturateToInt(std::int64_t{top} - dy),
            SaturateToInt(std::int64_t{right} + dx), SaturateToInt(std::int64_t{bottom} + dy)};
}

IntRect IntRect::OffsetEx(const Vector2<int>& d) const
{
    return MapEdges(
        *this, [&](auto x) { return x + d.x; }, [&](auto y) { return y + d.y; });
}

IntRect IntRect::ScaledWithRounding(double sx, double sy) const
{
    // Edges are rounded one by one, so rectangles that share an edge still share it afterwards,
    // though a width may not equal the rounded scaled width.
    return {RoundToInt(left * sx), RoundToInt(top * sy), RoundToInt(right * sx), RoundToInt(bottom * sy)};
}

void IntRect::Normalize()
{
    if (bottom < top)
        std::swap(top, bottom);
    if (right < left)
        std::swap(left, right);
}

void IntRect::Scale(int fx, int fy)
{
    *this = MapEdges(
        *this, [&](auto x) { return x * fx; }, [&](auto y) { return y * fy; });
}

void IntRect::Divide(int dx, int dy)
{
    if (dx == 0 || dy == 0)
        return MakeEmpty();
    *this = MapEdges(
        *this, [&](auto x) { return x / dx; }, [&](auto y) { return y / dy; });
}

void IntRect::Divide(double dx, double dy)
{
    if (dx == 0 || dy == 0)
        return MakeEmpty();
    const double sx = 1 / dx;
    const double sy = 1 / dy;
    *this = RoundedOutwards({left * sx, top * sy, right * sx, bottom * sy});
}

void IntRect::ZoomOut(int f)
{
    if (f == 0)
        return MakeEmpty();
    // Rounding both edges up keeps just the multiples of f: edges 3 and 10 with f = 4 become 1 and
    // 3, for the samples at 4 and 8.
    const auto divideUp = [&](auto edge) { return (edge + f - 1) / f; };
    *this = MapEdges(*this, divideUp, divideUp);
}

void IntRect::ZoomOutSafe(int f, const IntRect& bound)
{
    // The one-argument overload passes this rectangle as the bound, so the limit must be copied
    // and divided before ZoomOut changes the edges.
    IntRect limit = bound;
    limit.Divide(f);
    ZoomOut(f);
    // A right edge of 10 with f = 4 zooms to 3, which would stand for 12 pixels; the limit,
    // rounded down, holds it at 2.
    right = std::min(right, limit.right);
    bottom = std::min(bottom, limit.bottom);
}

void IntRect::ZoomIn(int f)
{
    const auto first = [&](std::int64_t edge) { return SaturateToInt(edge * f); };
    // The end goes one past the last kept sample: edges 1 and 3 with f = 4 become 4 and 9, from
    // sample 4 to sample 8.
    const auto end = [&](std::int64_t edge) { return SaturateToInt((edge - 1) * f + 1); };
    Set(first(left), first(top), end(right), end(bottom));
}

void IntRect::CenterOn(const IntRect& other)
{
    // The distance has a half pixel when one size is odd and the other even; the move is in whole
    // pixels, so the centres then stay half a pixel apart.
    const auto distance = other.Center() - Center();
    Offset(SaturateToInt(distance.x), SaturateToInt(distance.y));
}

void IntRect::FitInside(const IntRect& bounds)
{
    Offset(ShiftToFit(left, right, bounds.left, bounds.right), ShiftToFit(top, bottom, bounds.top, bounds.bottom));
    // A span longer than the bounds still covers them after the shift, so the cut leaves exactly
    // the bounds on that axis.
    Intersect(bounds);
}

void IntRect::TightCalculationArea(const IntRect& area, int margin)
{
    *this = Expanded(margin).Intersection(area.Expanded(margin));
}

void IntRect::RotateAndBound(double angle, const Vector2<int>& centre)
{
    DoubleRect bounds{double(left), double(top), double(right), double(bottom)};
    bounds.RotateAndBound(angle, Vector2<double>(centre));
    *this = RoundedOutwards(bounds);
}

Vector2<double> Rect_Entry(const IntRect& rect, const Vector2<double>& direction)
{
    // The parameter at which the line crosses the side it meets first on one axis, negative
    // because the centre lies beyond that side. An axis the line hardly moves along gives a huge
    // negative value, so that the other axis decides.
    const auto entry = [](double centre, double step, int start, int end) {
        return std::abs(step) < 1e-10 ? -1e10 : ((step > 0 ? start : end) - centre) / step;
    };
    constexpr double kInset = 0.1;
    const auto centre = rect.Center();
    // The line is inside only once it has passed the entry side on both axes, hence the later of
    // the two.
    const double t = std::max(entry(centre.x, direction.x, rect.left, rect.right),
                              entry(centre.y, direction.y, rect.top, rect.bottom));
    // The inset is 0.1 pixels only for a direction of unit length. For {0, 0, 10, 10} and
    // direction (1, 0), the centre is 4.5 and t is -4.5, which gives (0.1, 4.5).
    return centre + direction * (t + kInset);
}
