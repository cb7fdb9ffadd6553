#include "ovlib/geometry/IntRect.h"

#include <gtest/gtest.h>

#include <map>

namespace {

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
            EXPECT_EQ(whole.DivideIntoSquares(n).size(), n);
            ExpectExactCover(whole, whole.DivideIntoSquares(n));
            ExpectExactCover(whole, whole.DivideIntoHorizontalStrips(n));
            ExpectExactCover(whole, whole.DivideIntoBlocks(int(n)));
        }
    }
}

TEST(IntRect, BlocksRunFromTheBottomLeft)
{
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
