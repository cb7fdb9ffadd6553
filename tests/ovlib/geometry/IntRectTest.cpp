/*
 * Checks rectangles with half-open integer edges: cutting them into pieces, wrapping them into a
 * repeating tile, scaling them, and arithmetic at the ends of the int range. Divisions go through
 * a shared helper that counts pixels, so they are judged by coverage, while order and rounding are
 * pinned to values worked out by hand.
 */
#include "ovlib/geometry/IntRect.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A second visit to a pixel raises its count to 2 and leaves the helper at once; a gap shows
// afterwards as fewer counted pixels than the area. An empty whole passes when its pieces hold no
// pixels.
void ExpectExactCover(const IntRect& whole, const std::vector<IntRect>& pieces)
{
    std::map<std::pair<int, int>, int> covered;
    for (const IntRect& piece : pieces) {
        EXPECT_TRUE(piece.EnclosedBy(whole));
        for (int y = piece.top; y < piece.bottom; ++y) {
            for (int x = piece.left; x < piece.right; ++x)
                ASSERT_EQ((++covered[{x, y}]), 1);
        }
    }
    EXPECT_EQ(std::int64_t(covered.size()), whole.Area());
}

} // namespace

TEST(IntRect, EveryDivisionCoversEachPixelOnce)
{
    for (const IntRect& whole : {IntRect(100, 100, 101, 101), IntRect(0, 0, 2, 29), IntRect(-7, 3, 40, 9), IntRect()}) {
        for (const unsigned n : {1, 2, 3, 7, 8, 32}) {
            // The count is n even for a single pixel, so callers must expect empty pieces: one
            // pixel cut in 32 leaves 31 of them.
            EXPECT_EQ(whole.DivideIntoSquares(n).size(), n);
            ExpectExactCover(whole, whole.DivideIntoSquares(n));
            ExpectExactCover(whole, whole.DivideIntoHorizontalStrips(n));
            ExpectExactCover(whole, whole.DivideIntoBlocks(int(n)));
        }
    }
}

TEST(IntRect, BlocksRunFromTheBottomLeft)
{
    // Rows are counted from the bottom, so the short row of 50 pixels ends up at the top.
    const auto blocks = IntRect(0, 0, 250, 150).DivideIntoBlocks(100);
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks.front(), IntRect(0, 50, 100, 150));
    EXPECT_EQ(blocks.back(), IntRect(200, 0, 250, 50));
}

TEST(IntRect, ExtremeEdgesSaturate)
{
    const IntRect everything(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(everything.Width(), INT_MAX);
    EXPECT_EQ(everything.Expanded(5), everything);
    EXPECT_EQ(everything.OffsetEx({1, 1}).right, INT_MAX);
    EXPECT_EQ(IntRect(0, 0, 5, 5).Intersection({5, 0, 9, 5}), IntRect());
}

TEST(IntRect, SquaresComeInReadingOrder)
{
    using Rects = std::vector<IntRect>;
    EXPECT_EQ(IntRect(0, 0, 100, 100).DivideIntoSquares(4),
              (Rects{{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}, {50, 50, 100, 100}}));
    EXPECT_EQ(IntRect(0, 0, 300, 100).DivideIntoSquares(3),
              (Rects{{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 300, 100}}));
}

TEST(IntRect, IsCutAroundAHoleAndWrappedIntoATile)
{
    using Rects = std::vector<IntRect>;
    // The four pieces circle the hole without overlapping: 10 + 25 + 40 + 16 = 91 pixels, which is
    // 100 less the hole's 9.
    EXPECT_EQ(IntRect::NotCovered({0, 0, 10, 10}, {2, 2, 5, 5}),
              (Rects{{0, 0, 5, 2}, {5, 0, 10, 5}, {2, 5, 10, 10}, {0, 2, 2, 10}}));

    const IntRect tile(20, 30, 40, 50);
    EXPECT_EQ(tile.WrapInTile({35, 44, 42, 55}),
              (Rects{{35, 44, 40, 50}, {35, 30, 40, 35}, {20, 44, 22, 50}, {20, 30, 22, 35}}));
    // Across, the copy of 39 one period back, at 19, is 2 away instead of 18, so the result may
    // lie outside the tile.
    EXPECT_EQ(tile.NearestInTile({21, 31}, {39, 35}), Vector2(19.0, 35.0));
}

TEST(IntRect, ItsWrapCheckGivesEachKindOfWrap)
{
    // By hand from the tile's period of 20 each way: empty, inside, wider and taller, wider, taller, across a corner.
    using Rects = std::vector<IntRect>;
    const std::vector<Rects> expected = {
        {},
        {{22, 31, 39, 44}},
        {{20, 30, 40, 50}},
        {{20, 32, 40, 34}},
        {{25, 30, 30, 50}},
        {{35, 44, 40, 50}, {35, 30, 40, 35}, {20, 44, 22, 50}, {20, 30, 22, 35}},
    };
    EXPECT_EQ(IntRect::Test(), expected);
}

TEST(IntRect, EachWayOfScalingRoundsItsOwnWay)
{
    // Halving 1 and 9 gives 0.5 and 4.5, and the cases differ in where these go: ZoomOut takes
    // both up, ZoomOutSafe moves the edges inwards, Divide by an int takes both down, and by a
    // double it moves them outwards.
    const std::pair<void (*)(IntRect&), IntRect> cases[] = {
        {[](IntRect& r) { r.ZoomOut(2); }, {1, 1, 5, 5}},
        {[](IntRect& r) { r.ZoomOutSafe(2); }, {1, 1, 4, 4}},
        {[](IntRect& r) { r.ZoomIn(2); }, {2, 2, 17, 17}},
        {[](IntRect& r) { r.Divide(2); }, {0, 0, 4, 4}},
        {[](IntRect& r) { r.Divide(2.0); }, {0, 0, 5, 5}},
        {[](IntRect& r) { r.Divide(0); }, {}},
        {[](IntRect& r) { r = r.ScaledWithRounding(0.5); }, {1, 1, 5, 5}},
        {[](IntRect& r) { r.RotateAndBound(0.785, Vector2(5, 5)); }, {-1, -1, 11, 11}},
        {[](IntRect& r) { r.FitInside(IntRect(3, -20, 7, 0)); }, {3, -8, 7, 0}},
    };
    for (const auto& [change, expected] : cases) {
        IntRect rect(1, 1, 9, 9);
        change(rect);
        EXPECT_EQ(rect, expected);
    }
}

TEST(IntRect, ReflectsWithoutRepeatingTheEdge)
{
    // One reflection about column 9 takes 10 to 18 - 10 = 8. It is not repeated: 25 would give -7
    // and ends at 0.
    for (const auto& [x, expected] : {std::pair(-1, 1), {10, 8}, {25, 0}, {4, 4}})
        EXPECT_EQ(IntRect(0, 0, 10, 10).ReflectInside(Vector2(x, 3)), Vector2(expected, 3));
}
