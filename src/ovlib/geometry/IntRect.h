#pragma once

#include "ovlib/geometry/OVMath.h"
#include "ovlib/geometry/Vector2.h"

#include <vector>

/// A rectangle of pixels, y growing downwards. It is half-open: the last pixel is (right - 1, bottom - 1).
///
/// Arithmetic on the edges saturates, and a divisor of zero gives the empty rectangle, so that sizes from a damaged
/// file stay harmless.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr IntRect() = default;
    constexpr IntRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr IntRect(const Vector2<int>& upperLeft, const Vector2<int>& lowerRight)
        : IntRect(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y)
    {}

    static constexpr IntRect Empty() { return {}; }

    friend constexpr bool operator==(const IntRect&, const IntRect&) = default;

    /// Negative when the edges are swapped.
    constexpr int Width() const { return SaturateToInt(std::int64_t{right} - left); }
    constexpr int Height() const { return SaturateToInt(std::int64_t{bottom} - top); }
    constexpr Vector2<int> Size() const { return {Width(), Height()}; }
    constexpr Vector2<int> UpperLeft() const { return {left, top}; }
    constexpr Vector2<int> LowerRight() const { return {right, bottom}; }

    /// The number of pixels; 0 when empty.
    constexpr std::int64_t Area() const { return IsEmpty() ? 0 : std::int64_t{Width()} * Height(); }

    /// Halfway between the first and the last pixel.
    constexpr Vector2<double> Center() const { return {left + (Width() - 1.0) * 0.5, top + (Height() - 1.0) * 0.5}; }

    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool AtOrigin() const { return left == 0 && top == 0; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool Overlaps(const IntRect& other) const { return !Intersection(other).IsEmpty(); }

    /// An empty rectangle is enclosed by any other.
    constexpr bool EnclosedBy(const IntRect& other) const { return IsEmpty() || Intersection(other) == *this; }

    /// Whether the point lies between the first and the last pixel, both included.
    template <std::floating_point T>
    constexpr bool InsideForInterpolation(const Vector2<T>& p) const
    {
        return p.x >= left && p.x <= right - 1.0 && p.y >= top && p.y <= bottom - 1.0;
    }
    bool InsideForInterpolation(const Vector2<fixdec>& p) const;

    /// Whether a kernel that reaches `margin` pixels to each side of the point stays inside.
    bool InsideForInterpolation(const Vector2<double>& p, int margin) const;

    /// The point clamped between the first and the last pixel.
    template <typename T>
    constexpr Vector2<T> NearestInside(const Vector2<T>& p) const
    {
        return {p.x < T(left) ? T(left) : std::min<T>(p.x, T(right) - 1),
                p.y < T(top) ? T(top) : std::min<T>(p.y, T(bottom) - 1)};
    }

    /// The point mirrored at the edge pixels, which are not repeated; clamped when one reflection is not enough.
    template <typename T>
    constexpr Vector2<T> ReflectInside(const Vector2<T>& p) const
    {
        const auto reflect = [](T v, T first, T last) {
            return v < first ? 2 * first - v : v > last ? 2 * last - v : v;
        };
        const Vector2<T> q(reflect(p.x, T(left), T(right) - 1), reflect(p.y, T(top), T(bottom) - 1));
        return q.x >= T(left) && q.x < T(right) && q.y >= T(top) && q.y < T(bottom) ? q : NearestInside(q);
    }

    /// Distance to the nearest line through a row or column of edge pixels.
    double From_Edge(const Vector2<double>& p) const;

    /// Distance to the edge pixels: positive inside, negative outside.
    double From_Edge_Signed(const Vector2<double>& p) const;

    /// With this rectangle's size as the period: the shortest `a - b`, its squared length, and the copy of `b` that
    /// is nearest to `a`.
    Vector2<double> DifferenceInTile(const Vector2<double>& a, const Vector2<double>& b) const;
    double DistanceSquaredInTile(const Vector2<double>& a, const Vector2<double>& b) const;
    Vector2<double> NearestInTile(const Vector2<double>& a, const Vector2<double>& b) const;

    /// All zeros when there is no overlap.
    [[nodiscard]] constexpr IntRect Intersection(const IntRect& other) const
    {
        const IntRect overlap(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                              std::min(bottom, other.bottom));
        return overlap.IsEmpty() ? IntRect() : overlap;
    }

    /// The bounding box of both; an empty operand yields the other.
    [[nodiscard]] IntRect Union(const IntRect& other) const;

    [[nodiscard]] IntRect Expanded(int dx, int dy) const;
    [[nodiscard]] IntRect Expanded(int n) const { return Expanded(n, n); }
    [[nodiscard]] IntRect Expanded(const Vector2<int>& d) const { return Expanded(d.x, d.y); }

    /// A moved copy.
    [[nodiscard]] IntRect OffsetEx(const Vector2<int>& d) const;
    [[nodiscard]] constexpr IntRect OffsetToOrigin() const { return {0, 0, Width(), Height()}; }

    /// Every edge scaled and rounded, halves going up.
    [[nodiscard]] IntRect ScaledWithRounding(double sx, double sy) const;
    [[nodiscard]] IntRect ScaledWithRounding(double s) const { return ScaledWithRounding(s, s); }

    constexpr void Set(int l, int t, int r, int b) { *this = {l, t, r, b}; }
    constexpr void Set(const Vector2<int>& upperLeft, const Vector2<int>& lowerRight)
    {
        *this = {upperLeft, lowerRight};
    }
    constexpr void Set(const IntRect& other) { *this = other; }
    constexpr void SetUpperLeft(const Vector2<int>& p) { Set(p, LowerRight()); }
    constexpr void SetLowerRight(const Vector2<int>& p) { Set(UpperLeft(), p); }
    void SetSize(const Vector2<int>& size) { *this = IntRect({0, 0}, size).OffsetEx(UpperLeft()); }
    constexpr void MakeEmpty() { *this = {}; }

    /// Puts swapped edges back in order.
    void Normalize();

    void Offset(const Vector2<int>& d) { *this = OffsetEx(d); }
    void Offset(int dx, int dy) { Offset({dx, dy}); }
    void Expand(int dx, int dy) { *this = Expanded(dx, dy); }
    void Expand(int n) { *this = Expanded(n); }
    void Expand(const Vector2<int>& d) { *this = Expanded(d); }
    constexpr void Intersect(const IntRect& other) { *this = Intersection(other); }

    void Scale(int fx, int fy);
    void Scale(int f) { Scale(f, f); }

    /// Divides every edge, rounding towards zero.
    void Divide(int dx, int dy);
    void Divide(int d) { Divide(d, d); }

    /// Divides every edge, rounding outwards.
    void Divide(double dx, double dy);
    void Divide(double d) { Divide(d, d); }

    /// The samples that remain when only every `f`-th row and column is kept.
    void ZoomOut(int f);

    /// As `ZoomOut`, but staying inside the scaled area, or inside the scaled `bound`.
    void ZoomOutSafe(int f) { ZoomOutSafe(f, *this); }
    void ZoomOutSafe(int f, const IntRect& bound);

    /// The reverse of `ZoomOut`: from the first kept sample to the last.
    void ZoomIn(int f);

    void CenterOn(const IntRect& other);

    /// Moves inside the bounds, then cuts off what still does not fit.
    void FitInside(const IntRect& bounds);

    /// The overlap of this and `area`, both grown by the margin.
    void TightCalculationArea(const IntRect& area, int margin);

    /// Becomes the bounding box, rounded outwards, of the four corners turned by an angle in radians.
    void RotateAndBound(double angle, const Vector2<int>& centre);

    /// Render blocks of `size` x `size`: the bottom row first, left to right, with the partial blocks at the top and
    /// on the right.
    std::vector<IntRect> DivideIntoBlocks(int size) const;

    /// Exactly `n` near-square pieces, some perhaps empty, that cover every pixel once.
    std::vector<IntRect> DivideIntoSquares(unsigned n) const;

    /// Exactly `n` strips from the top down; the last takes the rows left over.
    std::vector<IntRect> DivideIntoHorizontalStrips(unsigned n) const;

    /// The pieces of this tile that `rect` covers when it is wrapped around the tile; some may be empty.
    std::vector<IntRect> WrapInTile(const IntRect& rect) const;

    /// Up to four bands that together make up `area` without `covered`.
    static std::vector<IntRect> NotCovered(const IntRect& area, const IntRect& covered);

    /// A check of `WrapInTile` to run by hand: the tile {20, 30, 40, 50} wrapped over six fixed rectangles (an empty
    /// one, one inside, ones wider or taller than the tile, one across its corner), in that order. Nothing in the
    /// program calls it.
    static std::vector<std::vector<IntRect>> Test();
};

/// The number of blocks that `DivideIntoBlocks` gives.
int Blocks_in_Area(const IntRect& area, int size);

/// Steps through the blocks of `DivideIntoBlocks`. Start with an empty block; it is empty again after the last.
void Calculate_Next_Block(const IntRect& area, IntRect& block, int size);

/// The point, just inside, at which a line through the rectangle's centre along `direction` enters it.
Vector2<double> Rect_Entry(const IntRect& rect, const Vector2<double>& direction);
