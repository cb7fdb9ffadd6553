/*
 * Checks that BuildBoxSums turns an image into running sums of three channels, and that SumOfBox
 * recovers the sum of a box from that table. The first test compares against a brute-force sum,
 * the second against products worked out by hand.
 */
#include "ovlib/color/BoxSums.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxSums, HoldTheSumsAboveAndToTheLeftOfEachPixel)
{
    // Four channels, of which the fourth is not summed, in a rectangle away from the origin.
    OVImageBuffer image(PixelOrganization::RGB(true), {3, 5, 8, 9}, 2);
    for (int y = 5; y < 9; ++y) {
        for (int x = 3; x < 8; ++x) {
            auto* pixel = image.At<std::uint16_t>(x, y);
            for (int c = 0; c < 4; ++c)
                pixel[c] = std::uint16_t(1000 * c + 37 * x + 11 * y * y);
        }
    }
    // The three entries are a wrong size on purpose: a 5 by 4 image needs 20, so the build must
    // resize the table.
    std::vector<BoxSum> table(3);
    BuildBoxSums(image, table);
    ASSERT_EQ(table.size(), 20u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            BoxSum expected{};
            for (int v = 0; v <= y; ++v) {
                for (int u = 0; u <= x; ++u) {
                    for (int c = 0; c < 3; ++c)
                        expected[c] += image.At<std::uint16_t>(3 + u, 5 + v)[c];
                }
            }
            EXPECT_EQ(table[y * 5 + x], expected) << x << ", " << y;
        }
    }

    OVImageBuffer bytes(PixelOrganization::RGB(), {0, 0, 2, 3}, 1);
    bytes.Clear();
    // The table still holds the 20 old sums, so this also shows that a rebuild keeps nothing of
    // them.
    BuildBoxSums(bytes, table);
    EXPECT_EQ(table, std::vector<BoxSum>(6));
}

TEST(BoxSums, GiveExactBoxesWhereTheSumsPassTheirRange)
{
    // 300 x 300 white pixels sum to more than 2^32; a single-precision table gets the far box wrong by 440.
    constexpr int kSide = 300;
    OVImageBuffer image(PixelOrganization::RGB(), {0, 0, kSide, kSide}, 2);
    for (int y = 0; y < kSide; ++y)
        std::ranges::fill(image.Row<std::uint16_t>(y), 65535);
    *image.At<std::uint16_t>(kSide - 5, kSide - 5) = 0;
    std::vector<BoxSum> table;
    BuildBoxSums(image, table);

    // The first corner is exclusive and the second inclusive, so 278 to 299 spans 21 pixels a
    // side, 441 in all, with the zeroed red sample at 295 among them.
    const BoxSum far = SumOfBox(table, kSide, kSide - 22, kSide - 22, kSide - 1, kSide - 1);
    EXPECT_EQ(far, (BoxSum{440 * 65535u, 441 * 65535u, 441 * 65535u}));
    EXPECT_EQ(SumOfBox(table, kSide, 0, 0, 1, kSide - 1), (BoxSum{299 * 65535u, 299 * 65535u, 299 * 65535u}));
}

} // namespace
