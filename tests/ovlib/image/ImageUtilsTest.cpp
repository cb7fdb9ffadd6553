/*
 * Runs the pixel helpers on rows of a few samples: allocation, channel copies, masks, compositing,
 * averages and simple edits. Images are placed at different left edges, so an operation has to
 * work on the columns that its images and rectangle have in common. Expected samples include the
 * neighbours that must stay untouched.
 */
#include "ovlib/TestImages.h"
#include "ovlib/image/ChannelCopies.h"
#include "ovlib/image/ImageEdits.h"
#include "ovlib/image/ImageStatistics.h"
#include "ovlib/image/Masks.h"

#include <gmock/gmock.h>

#include <numeric>

using namespace OVImageUtils;
using testing::ElementsAre;

TEST(OVImageBuffer, RefusesImpossibleSizesAndClipsItsViews)
{
    for (const IntRect& rect : {IntRect(0, 0, -1, 5), IntRect(0, 0, INT_MAX, 1), IntRect(INT_MIN, 0, INT_MAX, 1)})
        EXPECT_THROW(OVImageBuffer(PixelOrganization::RGB(), rect, 2), std::bad_alloc);

    Image<std::uint8_t> image = RowImage(kGray, {1, 2, 3, 4, 5});
    EXPECT_EQ(image.rowBytes, 8);
    // Two clippings work together: the view keeps columns 3 and 4, and the fill ends before column
    // 4, so just column 3 becomes 0.
    Image<std::uint8_t>(image, {3, -9, 99, 9}).Fill(0, {-5, -5, 4, 5});
    EXPECT_THAT(Samples(image), ElementsAre(1, 2, 3, 0, 5));

    // The source covers columns 4 and 5, so column 4 is the common one, and the gray image takes
    // the first of its three channels, 7.
    image.CopyFrom(RowImage(PixelOrganization::RGB(), {7, 8, 9, 10, 11, 12}, 4), {0, 0, 50, 50});
    EXPECT_THAT(Samples(image), ElementsAre(1, 2, 3, 0, 7));
}

TEST(ChannelCopies, EveryByteSurvivesADeeperImage)
{
    Image<std::uint8_t> bytes(kGray, {0, 0, 256, 1}), back(kGray, bytes.rect);
    std::iota(bytes.Row(0).begin(), bytes.Row(0).end(), 0);
    Image<std::uint16_t> deep(kGray, bytes.rect);
    CopyFromByteImage(bytes, deep, {-9, -9, 999, 9});
    // A byte of 255 becomes 32768, not 32767, so one byte step is worth about 128.5 and needs
    // rounding.
    EXPECT_THAT((std::array{*deep.At(1, 0), *deep.At(128, 0), *deep.At(254, 0), *deep.At(255, 0)}),
                ElementsAre(129, 16448, 32640, 32768));

    CopyRegionToByte(deep, back, deep.rect);
    EXPECT_EQ(Samples(back), Samples(bytes));
}

TEST(ChannelCopies, NeverTouchAChannelThatIsNotThere)
{
    auto opaque = RowImage(kGray, {1, 2});
    auto layered = RowImage(kGrayAlpha, {3, 4, 5, 6}, 1);
    FillOpacity<std::uint8_t>(opaque, 9);
    CopyOpacityChannel(layered, opaque);
    CopyArbitraryChannel(layered, 2, opaque, 0);
    EXPECT_THAT(Samples(opaque), ElementsAre(1, 2));

    // A source without alpha counts as opaque. The images share column 1, so its alpha becomes 255
    // and column 2 keeps 6.
    CopyOpacityChannel(opaque, layered);
    FillColors(layered, Pixel<std::uint8_t>(kGray, {8}), {2, 0, 9, 9});
    EXPECT_THAT(Samples(layered), ElementsAre(3, 255, 8, 6));

    LerpColors(0.5, RowImage(kGray, {10, 0}), RowImage(kGray, {0, 255}), opaque);
    EXPECT_THAT(Samples(opaque), ElementsAre(5, 127));
    // The amount extrapolates to -20 and 765, which must be clamped to the byte range and not
    // wrap.
    LerpColors(3, RowImage(kGray, {10, 0}), RowImage(kGray, {0, 255}), opaque);
    EXPECT_THAT(Samples(opaque), ElementsAre(0, 255));
}

TEST(Masks, BlendBackTowardsTheSource)
{
    const auto source = RowImage(kGray, {10, 10, 10, 10});
    const SingleChannelImage<std::uint8_t> mask(RowImage(kGray, {255, 128, 0}));
    auto result = RowImage(kGray, {0, 0, 0, 0});
    // A mask of 255 keeps the result and 0 restores the source; 128 gives 10 * 127 / 255, about 5.
    // The mask ends at column 3: Mask leaves that pixel alone, while MaskSafe treats it as masked
    // out.
    Mask({0, 0, 9, 9}, source, mask, result);
    EXPECT_THAT(Samples(result), ElementsAre(0, 5, 10, 0));
    MaskSafe({3, 0, 9, 9}, source, mask, result);
    EXPECT_THAT(Samples(result), ElementsAre(0, 5, 10, 10));

    auto layer = RowImage<std::uint16_t>(kGrayAlpha, {7, 32768, 7, 16384});
    // The layer is both input and output, so the input has to be a clone. Alpha is scaled by the
    // source's alpha: 16384 * 16384 / 32768 = 8192.
    MaskWithAutoselect(layer.rect, Image<std::uint16_t>(layer.Clone()), layer);
    EXPECT_THAT(Samples(layer), ElementsAre(7, 32768, 7, 8192));
}

TEST(Masks, CompositeWithStraightAlpha)
{
    const auto top = RowImage(kGrayAlpha, {200, 128, 200, 0, 200, 128});
    auto out = RowImage(kGrayAlpha, {1, 1, 1, 1, 1, 1});
    // The third pixel has alpha 128 + 128 * 127 / 255, about 191. Its colour is divided by that
    // alpha again: (200 * 128 + 100 * 63.75) / 191.75, about 167. Where both alphas are 0 the old
    // colour stays, as there is nothing to divide by.
    CompositeFramebuffer(out.rect, top, RowImage(kGrayAlpha, {100, 255, 100, 0, 100, 128}), out);
    EXPECT_THAT(Samples(out), ElementsAre(150, 255, 1, 0, 167, 191));

    CompositeFramebuffer(out.rect, top, RowImage(kGray, {100, 100}), out);
    EXPECT_THAT(Samples(out), ElementsAre(150, 255, 100, 0, 167, 191));
}

TEST(ImageStatistics, WeighColourByAlphaAndFindWhatIsThere)
{
    const auto image = RowImage(PixelOrganization::RGB(true), {0, 0, 200, 0, 200, 0, 0, 255}, 5);
    // The transparent blue pixel has no weight in the colour but counts for alpha, (0 + 255) / 2.
    // The tiled area of 4 by 4 holds whole repeats of the 2 by 1 image, so its average is the
    // same.
    for (const auto& average :
         {GetAverageColor(image, {0, 0, 99, 99}), GetAverageColorTile(image, image.rect, {-4, -4, 0, 0})})
        EXPECT_THAT(std::vector(average.Values(), average.Values() + 4), ElementsAre(200, 0, 0, 128));

    EXPECT_EQ(OpaqueArea(image), IntRect(6, 0, 7, 1));
    // Negative values do not count, and the zero between the two ones lies within the bounds.
    EXPECT_EQ(NonzeroArea(SingleChannelImage<float>(RowImage<float>(kGray, {-1, 1, 0, 1, 0}))), IntRect(1, 0, 4, 1));
    EXPECT_EQ(NonzeroArea(SingleChannelImage<float>(RowImage<float>(kGray, {0, 0}, 3))), IntRect());
}

TEST(ImageEdits, GiveTheExpectedPixels)
{
    auto image = RowImage(PixelOrganization::RGB(true), {10, 20, 31, 9, 1, 1, 1, 0, 1, 1, 1, 0}, 1);
    EXPECT_THAT(Samples(QuickRGBToGray(image)), ElementsAre(20, 9, 1, 0, 1, 0));
    CheckerboardInTransparentAreas(image);
    Brighten(image, 10);
    EXPECT_THAT(Samples(image), ElementsAre(100, 200, 255, 9, 255, 0, 255, 0, 0, 0, 0, 0));

    Image<std::uint8_t> square(kGray, {0, 0, 3, 3});
    ForEachPixel(
        square.rect, [](int x, int y, std::uint8_t* value) { *value = 10 * y + x; }, square);
    // The shift works in place: row 2 must take 10 and 11 from row 1 before row 1 receives row 0.
    // Column 0 has no source and keeps 20.
    ShiftImageData(square, {1, 1});
    EXPECT_THAT(Samples(square, 2), ElementsAre(20, 10, 11));
}
