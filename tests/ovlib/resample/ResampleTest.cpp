/*
 * Tests the resampler from its tap counts and weights up to whole pictures, tiles and turned
 * crops. A tile is made in two steps: one function names the source area that the tile needs, and
 * the scaler then gets a picture of that area. Ramp pictures encode the column and row in their
 * samples, so a result tells which place it was read from. Destinations are filled with 7 first,
 * which separates zeros that were written from pixels left alone.
 */
#include "ovlib/resample/AxisKernel.h"
#include "ovlib/resample/ScaleCropAndRotate.h"
#include "ovlib/system/OVResult.h"

#include <gtest/gtest.h>

namespace {

using namespace OVImageUtils;
using Picture = Image<std::uint16_t>;

constexpr Interpolation kLanczos = InterpolationLanczosAdapt;
// InterpolationNone is left out because it writes nothing when the sizes differ.
constexpr Interpolation kWritingModes[] = {InterpolationNearest,     InterpolationTent,       InterpolationBicubic,
                                           InterpolationSinc,        InterpolationSincNarrow, InterpolationNearestShift,
                                           InterpolationLanczosAdapt};

/// A hundred times the column, a hundred times the row, and a fine pattern.
Picture Ramps(const IntRect& rect)
{
    Picture picture(PixelOrganization::RGB(), rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        // The third channel jumps between 0 and 32768, the strongest contrast, to provoke
        // overshoot in filters with negative weights. The ramps stay in range up to column 327.
        for (int x = rect.left; x < rect.right; ++x)
            std::ranges::copy(std::array{x * 100, y * 100, (x * x + y) % 2 * 32768}, picture.At(x, y));
    }
    return picture;
}

Picture Scaled(const Picture& source, const IntRect& destRect, Interpolation mode)
{
    Picture dest(source.organization, destRect);
    dest.Fill(7);
    ScaleImage(dest, source, source.rect, destRect, mode);
    return dest;
}

/// One tile, made from nothing but its own input area.
Picture Cropped(const Picture& image, const CropAndRotationParameters& crop, const IntRect& destRect,
                const IntRect& tile)
{
    const IntRect area = ScaleCropAndRotateImageInputAreaDesired(tile, destRect, kLanczos, crop, image.rect);
    Picture dest(image.organization, tile);
    dest.Fill(7);
    // A view shares the buffer of the whole image, so reading past the area would go unnoticed.
    // The clone ends where the area ends, and such a read would change the result or leave the
    // buffer.
    ScaleCropAndRotateImage(dest, Picture(Picture(image, area).Clone()), destRect, kLanczos, crop, image.rect);
    return dest;
}

bool Matches(const Picture& tile, const Picture& whole)
{
    for (int y = tile.rect.top; y < tile.rect.bottom; ++y) {
        if (!std::ranges::equal(tile.Row(y), whole.Row(y, tile.rect.left, tile.rect.right)))
            return false;
    }
    return true;
}

TEST(Resample, TapCountsAndInputAreas)
{
    // Counts are even and limited by the source size: at a tenfold reduction, 7 samples allow 6
    // taps and 8 allow 8.
    const std::tuple<float, int, int> taps[] = {
        {0.5F, 100, 4}, {1.3F, 100, 6}, {2.6F, 100, 12}, {10, 7, 6}, {10, 8, 8}};
    for (const auto& [scale, size, count] : taps)
        EXPECT_EQ(NumberOfTaps(3, scale, size), count);

    const IntRect small(0, 0, 100, 100);
    const IntRect large(0, 0, 200, 200);
    // Columns 10 to 20 correspond to 20 to 40 in a source twice as large. The rest is margin for
    // the filter's reach, wider for Lanczos below.
    EXPECT_EQ(ScaleImageInputAreaDesired({10, 10, 20, 20}, large, small, InterpolationNearest),
              IntRect(18, 18, 43, 43));
    EXPECT_EQ(ScaleImageInputAreaDesired({10, 10, 20, 20}, large, small, kLanczos), IntRect(15, 15, 46, 46));
    EXPECT_EQ(ScaleImageInputAreaDesired({0, 0, 50, 50}, small, {0, 0, 400, 400}, kLanczos), IntRect(0, 0, 16, 16));
    // The tile lies outside the destination, so no source is needed.
    EXPECT_EQ(ScaleImageInputAreaDesired({300, 0, 310, 9}, large, small, kLanczos), IntRect());
    // The last column of a tenfold reduction: 40 taps on the tiles beside it, 26 on the 27 columns it reads.
    EXPECT_EQ(ScaleImageInputAreaDesired({99, 0, 100, 100}, {0, 0, 1000, 1000}, small, kLanczos),
              IntRect(973, 0, 1000, 1000));
}

TEST(Resample, LanczosWeightsSharpenWhenEnlargingAndReflectAtTheEdge)
{
    // Half a sample from the centre, the three-lobed Lanczos function is sinc(0.5) * sinc(0.5 / 3)
    // = 0.6366 * 0.9549, about 0.608.
    EXPECT_NEAR(GetLanczosLUT()[1365], 0.6080, 1e-4);

    const AxisMapping threefold({0, 10}, {0, 30});
    // Destination pixel x sits at (x + 0.5) / 3 - 0.5 in the source, so pixels 1 and 16 fall
    // exactly on samples 0 and 5. At sample 0 the left neighbour is mirrored onto the right one,
    // which doubles -0.185 to -0.37. Both sets of weights add up to 1.
    const AxisKernel kernel = AxisKernel::Lanczos(threefold, {1, 17}, {0, 10});
    const float expected[] = {1.3701F, -0.37F, 0, 0, 0, -0.185F, 1.3701F, -0.185F};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(kernel.weights[i], expected[i], 1e-3);
        // Each pixel has 4 weights in a row. The kernel starts at pixel 1, so pixel 16 is entry
        // 15.
        EXPECT_NEAR(kernel.weights[15 * 4 + i], expected[4 + i], 1e-3);
    }
}

TEST(Resample, EveryModePutsARampInItsPlaceAndStaysInRange)
{
    const Picture source = Ramps({0, 0, 90, 60});
    for (const Interpolation mode : kWritingModes) {
        const Picture third = Scaled(source, {0, 0, 30, 20}, mode);
        // The centre of column 10 lies at 10.5 * 3 - 0.5 = 31 in the source, and that of row 5 at
        // 5.5 * 3 - 0.5 = 16.
        EXPECT_NEAR(third.At(10, 5)[0], 3100, 1) << mode;
        EXPECT_NEAR(third.At(10, 5)[1], 1600, 1) << mode;
        EXPECT_LE(std::ranges::max(Scaled(source, {0, 0, 207, 131}, mode).Row(40)), 32768) << mode;
    }
    EXPECT_EQ(*Scaled(source, {0, 0, 30, 20}, InterpolationNone).At(3, 3), 7);
    // Here the sizes agree, so the pixels are copied with an offset of 10: column 13 shows column
    // 3.
    EXPECT_EQ(*Scaled(source, {10, 10, 100, 70}, InterpolationNone).At(13, 13), 300);

    Picture mirrored(source.organization, source.rect);
    // Left and right are swapped, which mirrors the picture: column 0 shows column 89.
    ScaleImage(mirrored, source, source.rect, {90, 0, 0, 60}, InterpolationNearest);
    EXPECT_EQ(*mirrored.At(0, 0), 8900);
}

TEST(Resample, TheNarrowSincEnlargesBetweenTheTwoNearestSamples)
{
    // Its table holds one lobe, so only the two taps nearer than a pixel carry weight.
    Image<std::uint8_t> source(PixelOrganization::Gray(), {0, 0, 12, 1});
    const std::uint8_t samples[] = {9, 250, 3, 3, 120, 121, 0, 255, 255, 40, 200, 7};
    std::ranges::copy(samples, source.At(0, 0));
    Image<std::uint8_t> dest(PixelOrganization::Gray(), {0, 0, 36, 1});
    ScaleImage(dest, source, source.rect, dest.rect, InterpolationSincNarrow);

    // Beyond the outermost samples the taps are mirrored at them.
    const auto sample = [&](int i) { return samples[i < 0 ? -i : i > 11 ? 22 - i : i]; };
    const AxisMapping mapping({0, 12}, {0, 36});
    for (int x = 0; x < 36; ++x) {
        // For x = 0 the position is about -0.33, so the neighbours are the mirrored sample 250 and
        // sample 9. The result must not leave the span between the two.
        const int left = static_cast<int>(std::floor(mapping.SourcePosition(x)));
        const auto [low, high] = std::minmax({sample(left), sample(left + 1)});
        EXPECT_GE(*dest.At(x, 0), low) << x;
        EXPECT_LE(*dest.At(x, 0), high) << x;
    }
}

TEST(Resample, AUniformSourceOfAnySizeStaysUniform)
{
    for (const Interpolation mode : kWritingModes) {
        // The height is 41 - side, so sources are also one pixel thin in either direction. With
        // fewer samples than a filter wants, the weights must still add up to 1, or 200 would
        // drift.
        for (const int side : {1, 2, 3, 4, 5, 40}) {
            Image<std::uint8_t> source(PixelOrganization::Gray(), {0, 0, side, 41 - side});
            source.Fill(200);
            SingleChannelImage<std::uint8_t> dest({0, 0, 19, 2});
            ScaleImageBuffer(dest, source, source.rect, dest.rect, mode);
            EXPECT_TRUE(dest.IsUniform(200)) << mode << " from " << side;
        }
    }
    SingleChannelImage<float> floats({0, 0, 4, 4});
    // Float samples are refused with an exception, even though source and destination agree in
    // size and type.
    EXPECT_THROW(ScaleImageBuffer(floats, floats, floats.rect, floats.rect, kLanczos), RenderException);
}

TEST(Resample, TilesJoinExactlyDownToOnePixelUnlessThinAtAReducedEdge)
{
    const Picture image = Ramps({0, 0, 120, 90});
    const CropAndRotationParameters crop{-8, 0.25F, 0.2F, 0.75F, 0.8F};
    for (const IntRect& destRect : {IntRect(0, 0, 13, 9), IntRect(0, 0, 480, 360)}) {
        const Picture scaled = Scaled(image, destRect, kLanczos);
        const Picture cropped = Cropped(image, crop, destRect, destRect);
        const bool reduced = destRect.Width() < image.rect.Width();
        // The flag tells whether a tile must equal the same part of the whole picture. It is
        // compared both ways, so a corner tile of the reduction that did match would fail the test
        // as well. Cropped tiles have no such exception.
        const std::pair<IntRect, bool> tiles[] = {{{0, 0, 1, 1}, !reduced},
                                                  {{5, 3, 9, 7}, true},
                                                  {{destRect.Size() - Vector2(1, 1), destRect.Size()}, !reduced}};
        for (const auto& [tile, joins] : tiles) {
            // A one-pixel tile at the edge of a reduction reads fewer columns than its taps reach, so it takes fewer.
            const Picture area(image, ScaleImageInputAreaDesired(tile, image.rect, destRect, kLanczos));
            Picture dest(image.organization, tile);
            ScaleImage(dest, area, image.rect, destRect, kLanczos);
            EXPECT_EQ(Matches(dest, scaled), joins) << tile.left << "," << tile.top << " of " << destRect.Width();
            EXPECT_TRUE(Matches(Cropped(image, crop, destRect, tile), cropped));
        }
    }
}

TEST(Resample, ATurnedCropStartsAtItsCornerAndRunsAlongItsSides)
{
    const Picture image = Ramps({0, 0, 200, 200});
    const CropAndRotationParameters crop{30, 0.2F, 0.4F, 0.8F, 0.6F};
    // Using the crop's own size keeps the scale near 1, so one step in the result is one source
    // pixel along the turned side.
    const IntRect size = crop.getFinalRect(image.rect);
    const Picture picture = Cropped(image, crop, size, size);
    // The crop starts at column 0.2 * 200 = 40 and row 0.4 * 200 = 80. Going 40 along the top side
    // and 10 down the left one adds the cosine and sine of 30 degrees times those steps. Dividing
    // by 100 turns the ramp back into a position.
    EXPECT_NEAR(picture.At(40, 10)[0] / 100.0, 40 + 40 * 0.866 + 10 * 0.5, 0.5);
    EXPECT_NEAR(picture.At(40, 10)[1] / 100.0, 80 - 40 * 0.5 + 10 * 0.866, 0.5);
}

TEST(Resample, ACropWithoutAPictureGivesZeros)
{
    const IntRect destRect(0, 0, 6, 5);
    // In turn: no width, swapped edges, an area beyond the image, an immense width and an angle
    // that is not a number.
    const CropAndRotationParameters crops[] = {
        {0, 0.5F, 0, 0.5F, 1}, {0, 1, 1, 0, 0}, {5, 1.8F, 1.8F, 2, 2}, {5, 0, 0, 1e30F, 1}, {NAN, 0, 0, 1, 1}};
    for (const CropAndRotationParameters& crop : crops)
        EXPECT_EQ(std::ranges::max(Cropped(Ramps({0, 0, 100, 100}), crop, destRect, destRect).Row(2)), 0);

    Picture dot(PixelOrganization::RGB(), {0, 0, 1, 1});
    dot.Fill(900);
    // With a single source pixel, even the far corner of the turned crop has to take its value.
    EXPECT_EQ(*Cropped(dot, {10, 0, 0, 1, 1}, destRect, destRect).At(5, 4), 900);
}

} // namespace
