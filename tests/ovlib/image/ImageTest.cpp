/*
 * Covers who owns pixels, how views are clipped, which channels a copy moves, and the order in
 * which iterators walk. Views write into the same pixels as their parent, while a clone has its
 * own. Small rows with known samples make each effect visible, and rectangles larger than the
 * image check the clipping.
 */
#include "ovlib/TestImages.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Image, AViewSharesAndOutlivesItsParentButACloneIsItsOwn)
{
    Image<std::uint8_t> parent = RowImage(kGray, {1, 2, 3});
    const Image<std::uint8_t> view(parent, {1, 0, 3, 1});
    const Image<std::uint8_t> clone(view.Clone());
    parent.Fill(9);
    // Dropping the parent must leave the pixels alive for the view, which still reads the 9s
    // written through the parent.
    parent = {};
    EXPECT_THAT(Samples(view), ElementsAre(9, 9));
    EXPECT_THAT(Samples(clone), ElementsAre(2, 3));
}

TEST(Image, ABorrowedViewWritesThroughToItsClippedPartAndKeepsTheRange)
{
    Image<std::uint16_t> parent = RowImage<std::uint16_t>(kGray, {1, 2, 3}, 4);
    parent.maxValue = kMaxValue16;
    OVImageBuffer view = parent.BorrowedView({5, -1, 9, 2});
    ASSERT_EQ(view.rect, IntRect(5, 0, 7, 1));
    EXPECT_EQ(view.maxValue, kMaxValue16);
    view.At<std::uint16_t>(6, 0)[0] = 7;
    EXPECT_THAT(Samples(parent), ElementsAre(1, 2, 7));
    EXPECT_TRUE(parent.BorrowedView({0, 0, 4, 1}).rect.IsEmpty());
}

TEST(Image, CopiesAlphaOnlyBetweenLayoutsThatAgreeOnIt)
{
    PixelOrganization alphaFirst = kGrayAlpha;
    alphaFirst.alphaLast = false;
    PixelOrganization premultiplied = kGrayAlpha;
    premultiplied.alphaKind = AlphaKind::Premultiplied;

    // Target samples start as 9, so a 9 left over marks what was not copied. With premultiplied
    // alpha the colours 1 and 3 arrive but the alphas stay; the gray target has four pixels, and
    // the source covers two.
    const std::pair<PixelOrganization, std::vector<std::uint8_t>> cases[] = {
        {kGrayAlpha, {1, 2, 3, 4}}, {alphaFirst, {2, 1, 4, 3}}, {premultiplied, {1, 9, 3, 9}}, {kGray, {1, 3, 9, 9}}};
    for (const auto& [layout, expected] : cases) {
        auto target = RowImage(layout, {9, 9, 9, 9});
        target.CopyFrom(RowImage(kGrayAlpha, {1, 2, 3, 4}), target.rect);
        EXPECT_EQ(Samples(target), expected);
    }
}

TEST(ImageIterator, WalksByRowsOrColumnsAndReportsEachLine)
{
    SingleChannelImage<float> image(IntRect(5, 5, 8, 7));
    ProgressRecorder progress;

    float next = 0;
    Image<float>::TopToBottomLeftToRightIterator byColumns(image);
    for (byColumns.Start({0, 0, 99, 99}); byColumns.Iterating(); byColumns++)
        *byColumns = next++;

    std::vector<float> seen;
    Image<float>::LeftToRightTopToBottomConstIterator byRows(image);
    for (byRows.Start(&progress, 0.25, 0.75); byRows.Iterating(); byRows++)
        seen.push_back(*byRows);
    EXPECT_THAT(seen, ElementsAre(0, 2, 4, 1, 3, 5));
    // Two rows share the span from 0.25 to 0.75, so each finished row adds 0.25.
    EXPECT_THAT(progress.reports, ElementsAre(0.5, 0.75));

    byColumns.Start({5, 5, 8, 5});
    EXPECT_FALSE(byColumns.Iterating());
}
