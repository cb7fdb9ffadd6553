/*
 * Cuts rectangles into render blocks, near-square pieces and strips, wraps them around a tile, and
 * finds what one leaves uncovered of another. For near-square pieces, a grid is grown first, then
 * a piece size is fitted to it, and any band left over is divided again by the same method. Blocks
 * are stepped through with no state but the previous block, and the count made beforehand has to
 * agree with that stepping.
 */
#include "ovlib/geometry/IntRect.h"

#include <utility>

namespace {

struct Grid {
    unsigned columns = 1;
    unsigned rows = 1;
};

/// 1 for a square, towards 0 for a sliver.
float Squareness(float a, float b)
{
    return a > b ? b / a : a / b;
}

/// Whether one more row gives squarer pieces than one more column.
bool PrefersRow(const IntRect& rect, const Grid& grid)
{
    const Vector2<float> size(rect.Size());
    // A tie goes to the row. A 100 x 50 rectangle in one cell gets a column, as two 50 x 50 halves
    // beat two of 100 x 25.
    return Squareness(size.x / float(grid.columns), size.y / float(grid.rows + 1)) >=
           Squareness(size.x / float(grid.columns + 1), size.y / float(grid.rows));
}

/// Grows a grid, as squarely as it can, while it has at most `n` cells.
Grid FindGrid(const IntRect& rect, unsigned n)
{
    Grid grid;
    for (;;) {
        const bool prefersRow = PrefersRow(rect, grid);
        unsigned& preferred = prefersRow ? grid.rows : grid.columns;
        unsigned& other = prefersRow ? grid.columns : grid.rows;
        // If the squarer step would exceed n cells, the other is tried, so the grid stops only
        // when neither fits. The 64-bit product cannot wrap for a large n.
        if (std::uint64_t{preferred + 1} * other <= n)
            ++preferred;
        else if (std::uint64_t{other + 1} * preferred <= n)
            ++other;
        else
            return grid;
    }
}

/// The grid fixes one side of a piece; the other is chosen so that it has 1/n of the area.
Vector2<int> PieceSize(const IntRect& rect, const Grid& grid, unsigned n)
{
    const auto otherSide = [&](int side, int limit) {
        return side == 0 ? 0 : static_cast<int>(std::min<std::int64_t>(rect.Area() / n / side, limit));
    };
    // DivideIntoSquares asks the same question to place the leftover band. Both must agree, since
    // the band lies along the side that is shortened here.
    if (PrefersRow(rect, grid)) {
        const int width = rect.Width() / static_cast<int>(grid.columns);
        return {width, otherSide(width, rect.Height())};
    }
    const int height = rect.Height() / static_cast<int>(grid.rows);
    return {otherSide(height, rect.Width()), height};
}

/// The start of cell `index` along one axis, held to the end of the rectangle.
int CellEdge(int start, int end, int cellSize, unsigned index)
{
    // The product is taken in 64 bits, so that a large index reaches the limit instead of
    // overflowing.
    return static_cast<int>(std::min<std::int64_t>(start + std::int64_t{cellSize} * index, end));
}

using Span = std::pair<int, int>;

/// The one or two spans of a tile that a span covers when wrapped around it.
std::vector<Span> WrapSpan(const Span& span, const Span& tile)
{
    // The tile must not be empty, since the period is a divisor below; WrapInTile checks this
    // first.
    const std::int64_t period = std::int64_t{tile.second} - tile.first;
    if (std::int64_t{span.second} - span.first >= period)
        return {tile};

    const auto wrap = [&](std::int64_t edge) {
        // The remainder of a negative number is negative in C++, so the period is added and the
        // remainder taken again: -1 in the tile 20 .. 40 gives -1, then 19, and so 39.
        return static_cast<int>(tile.first + ((edge - tile.first) % period + period) % period);
    };
    const int start = wrap(span.first);
    const int end = wrap(span.second);
    if (start < end)
        return {{start, end}};
    // A span that ends exactly at the tile's end has its end wrapped to the tile's start, which
    // makes the second part empty.
    return {{start, tile.second}, {tile.first, end}};
}

} // namespace

std::vector<IntRect> IntRect::DivideIntoBlocks(int size) const
{
    // The count must match the steps exactly: one too many would start again at the first block,
    // after an empty one.
    std::vector<IntRect> blocks(Blocks_in_Area(*this, size));
    IntRect current;
    for (IntRect& block : blocks) {
        Calculate_Next_Block(*this, current, size);
        block = current;
    }
    return blocks;
}

std::vector<IntRect> IntRect::DivideIntoSquares(unsigned n) const
{
    const Grid grid = IsEmpty() ? Grid() : FindGrid(*this, n);
    const Vector2<int> piece = n > 1 ? PieceSize(*this, grid, n) : Vector2<int>();
    // This takes in n = 1, empty rectangles and pieces that would be less than a pixel wide or
    // high: the first piece is the whole and the others are empty. For n = 0 nothing is returned,
    // which ends the recursion.
    if (piece.x <= 0 || piece.y <= 0) {
        std::vector<IntRect> whole{*this};
        whole.resize(n);
        return whole;
    }

    // A grid with fewer than n cells leaves a band, below or on the right, for the remaining pieces.
    const unsigned remaining = n - grid.columns * grid.rows;
    IntRect gridArea = *this;
    IntRect band = *this;
    // For a 10 x 10 square and n = 5, the grid is 2 x 2 and a piece 5 x 4, so the cells end at y =
    // 8 and the band of 10 x 2 is the fifth piece, also of 20 pixels.
    if (remaining > 0 && PrefersRow(*this, grid))
        gridArea.bottom = band.top = CellEdge(top, bottom, piece.y, grid.rows);
    else if (remaining > 0)
        gridArea.right = band.left = CellEdge(left, right, piece.x, grid.columns);

    // The last edge is that of the grid area, not a multiple of the piece size, so pixels lost to
    // rounding go to the last column or row.
    const auto x = [&](unsigned i) { return i == grid.columns ? gridArea.right : CellEdge(left, right, piece.x, i); };
    const auto y = [&](unsigned i) { return i == grid.rows ? gridArea.bottom : CellEdge(top, bottom, piece.y, i); };

    std::vector<IntRect> pieces;
    pieces.reserve(n);
    for (unsigned row = 0; row < grid.rows; ++row) {
        for (unsigned column = 0; column < grid.columns; ++column)
            pieces.emplace_back(x(column), y(row), x(column + 1), y(row + 1));
    }
    // At least one cell has been used, so the remaining count shrinks with each call. When it is 0
    // the band is still the whole rectangle, but adds nothing.
    for (const IntRect& rest : band.DivideIntoSquares(remaining))
        pieces.push_back(rest);
    return pieces;
}

std::vector<IntRect> IntRect::DivideIntoHorizontalStrips(unsigned n) const
{
    std::vector<IntRect> strips;
    strips.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        // A negative height would become huge as unsigned, so it is raised to 0 first. Height 10
        // in 4 strips gives 2, 2, 2 and 4 rows. Inside the loop, n cannot be 0.
        const int height = static_cast<int>(static_cast<unsigned>(std::max(Height(), 0)) / n);
        strips.emplace_back(left, CellEdge(top, bottom, height, i), right,
                            i + 1 == n ? bottom : CellEdge(top, bottom, height, i + 1));
    }
    return strips;
}

std::vector<IntRect> IntRect::WrapInTile(const IntRect& rect) const
{
    std::vector<IntRect> pieces;
    if (IsEmpty() || rect.IsEmpty())
        return pieces;
    // Each axis wraps on its own and the spans are crossed: {35, 44, 42, 55} in the tile {20, 30,
    // 40, 50} gives columns 35 .. 40 and 20 .. 22, rows 44 .. 50 and 30 .. 35, and so four pieces.
    for (const Span& columns : WrapSpan({rect.left, rect.right}, {left, right})) {
        for (const Span& rows : WrapSpan({rect.top, rect.bottom}, {top, bottom}))
            pieces.emplace_back(columns.first, rows.first, columns.second, rows.second);
    }
    return pieces;
}

std::vector<IntRect> IntRect::NotCovered(const IntRect& area, const IntRect& covered)
{
    // Cutting to the area first keeps the bands inside it and free of overlap. A hole {4, 4, 6, 6}
    // in {0, 0, 10, 10} leaves four bands of 24 pixels, which make up the 96 uncovered.
    const IntRect hole = area.Intersection(covered);
    std::vector<IntRect> bands{area};
    if (!hole.IsEmpty()) {
        // Clockwise from the top, like a pinwheel.
        bands = {{area.left, area.top, hole.right, hole.top},
                 {hole.right, area.top, area.right, hole.bottom},
                 {hole.left, hole.bottom, area.right, area.bottom},
                 {area.left, hole.top, hole.left, area.bottom}};
    }
    // A hole that touches a side of the area can leave a band without width or height. Full cover,
    // or an empty area, leaves no bands at all.
    std::erase_if(bands, [](const IntRect& band) { return band.IsEmpty(); });
    return bands;
}

std::vector<std::vector<IntRect>> IntRect::Test()
{
    const IntRect tile(20, 30, 40, 50);
    const IntRect rects[] = {{0, 0, 0, 0},       {22, 31, 39, 44},   {-1, 0, 100, 200},
                             {-10, 32, 200, 34}, {25, -20, 30, 200}, {35, 44, 42, 55}};
    std::vector<std::vector<IntRect>> wrapped;
    for (const IntRect& rect : rects)
        wrapped.push_back(tile.WrapInTile(rect));
    return wrapped;
}

int Blocks_in_Area(const IntRect& area, int size)
{
    if (area.IsEmpty() || size <= 0)
        return 0;
    // Rounds up, so that a partial block counts: a length of 10 with size 4 needs 3.
    const auto count = [&](std::int64_t length) { return (length + size - 1) / size; };
    return SaturateToInt(count(area.Width()) * count(area.Height()));
}

void Calculate_Next_Block(const IntRect& area, IntRect& block, int size)
{
    // The next block normally stands to the right on the same bottom line; past the right edge,
    // the top of the finished row becomes the bottom of the next.
    Vector2<int> bottomLeft(block.right, block.bottom);
    if (block.IsEmpty())
        bottomLeft = {area.left, area.bottom};
    else if (block.right >= area.right)
        bottomLeft = {area.left, block.top};

    // Cutting to the area makes the partial blocks and also ends the walk: after the top row the
    // new block lies wholly above the area, so the overlap is empty.
    block = IntRect(bottomLeft.x, SaturateToInt(std::int64_t{bottomLeft.y} - size),
                    SaturateToInt(std::int64_t{bottomLeft.x} + size), bottomLeft.y)
                .Intersection(area);
}
