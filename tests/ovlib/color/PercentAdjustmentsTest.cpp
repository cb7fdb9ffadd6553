/*
 * Runs the percentage adjustments for saturation, contrast and sharpening on small made-up
 * pictures and compares the samples with numbers worked out by hand or by a slow, direct form of
 * the same formula. The pictures are changed in place, so tests that need the source later work on
 * a clone. Most pictures have 16-bit samples with alpha as the fourth, which the adjustments must
 * leave alone. Large flat pictures at the end show that sums stay exact far from the corner where
 * they begin.
 */
#include "ovlib/color/PercentAdjustments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using Rgba = std::array<std::uint16_t, 4>;

// Makes a square picture with its corner at 0, 0 and two bytes per sample, the layout that Rgba
// needs to address a whole pixel.
OVImageBuffer Filled(Rgba colour, int size)
{
    OVImageBuffer image(PixelOrganization::RGB(true), {0, 0, size, size}, 2);
    for (int y = 0; y < size; ++y)
        std::ranges::fill(image.Row<Rgba>(y), colour);
    return image;
}

TEST(PercentAdjustments, SaturationStopsAtTheFirstChannelToClip)
{
    // At 0 percent each channel falls to the mean, (100 + 200 + 303) / 3 = 201. At 300 percent the
    // distances from the mean 200 would triple to give -100, so the factor stops at 2, where the
    // first channel reaches 0, and the result is 0, 200, 400. In the last case channels already
    // sit at 0 and 65535, so nothing can move.
    const std::tuple<int, Rgba, Rgba> cases[] = {{0, {100, 200, 303, 9}, {201, 201, 201, 9}},
                                                 {300, {100, 200, 300, 9}, {0, 200, 400, 9}},
                                                 {200, {0, 100, 65535, 9}, {0, 100, 65535, 9}}};
    for (const auto& [percent, input, expected] : cases) {
        OVImageBuffer image = Filled(input, 1);
        EXPECT_TRUE(AdjustSaturationPercent(image, percent));
        EXPECT_EQ(*image.At<Rgba>(0, 0), expected);
    }
    OVImageBuffer bytes(PixelOrganization::RGB(), {0, 0, 1, 1}, 1);
    // Pictures with one byte per sample are refused, which the result reports as false.
    EXPECT_FALSE(AdjustSaturationPercent(bytes, 50));
}

TEST(PercentAdjustments, ContrastTurnsAboutThePivotOrTheLocalMean)
{
    // A quarter, under the steepest curve (strength 3): 0.25 + 3 * 0.25 * 0.75 * -0.25 / 1.5.
    OVImageBuffer image = Filled({16384, 40960, 65535, 9}, 1);
    AdjustLocalContrastPercent(image, 32768, 250, false);
    EXPECT_NEAR((*image.At<Rgba>(0, 0))[0], 0.15625 * 65535, 1);
    // The middle channel does not follow the curve itself but keeps its place between the other
    // two. It starts halfway between 16384 and 65535, so it ends halfway between 0.15625 and 1,
    // which is 1.15625 / 2.
    EXPECT_NEAR((*image.At<Rgba>(0, 0))[1], 1.15625 / 2 * 65535, 1);
    EXPECT_EQ((*image.At<Rgba>(0, 0))[2], 65535);
    // Black, white and the pivot stay where they are.
    image = Filled({0, 32768, 65535, 9}, 1);
    AdjustLocalContrastPercent(image, 32768, 250, false);
    // The change is a product of v, 1 - v and v - pivot, so it vanishes at black and at white. The
    // middle value then keeps its place between two ends that did not move.
    EXPECT_EQ(*image.At<Rgba>(0, 0), (Rgba{0, 32768, 65535, 9}));

    image = Filled({9000, 9000, 9000, 9}, 23);
    *image.At<Rgba>(10, 11) = *image.At<Rgba>(11, 11) = {12000, 12000, 12000, 9};
    // With the last argument true, pixels turn about the mean of their surroundings. Of two equal
    // bright neighbours, (10, 11) is still in the untouched margin and keeps 12000, while (11, 11)
    // lies above its local mean and rises. The grey pixel at (12, 12) is almost at its mean and
    // hardly moves.
    AdjustLocalContrastPercent(image, 32768, 150, true);
    EXPECT_EQ((*image.At<Rgba>(10, 11))[0], 12000);
    EXPECT_GT((*image.At<Rgba>(11, 11))[0], 12400);
    EXPECT_NEAR((*image.At<Rgba>(12, 12))[0], 9000, 5);
}

TEST(PercentAdjustments, SharpeningSubtractsThreeBoxBlurs)
{
    const Rgba flat{65535, 20000, 20000, 9};
    OVImageBuffer image = Filled(flat, 400);
    *image.At<Rgba>(380, 380) = *image.At<Rgba>(6, 100) = {65535, 30000, 20000, 500};
    AdjustTonePercent(image, 150, 2, 6);

    // The share of a single bright pixel in its own blur. The boxes have radii 2, 4 and 6, so 25,
    // 81 and 169 pixels, each with its weight. The share comes to about 0.0244.
    const double blurShare = 0.48749 / 25 + 0.29391 / 81 + 0.21861 / 169;
    EXPECT_NEAR((*image.At<Rgba>(380, 380))[1], 30000 + 0.5 * 10000 * (1 - blurShare), 1);
    // This pixel is six columns and six rows away, where only the largest box still reaches the
    // bright one. It drops by about 6.5. One step further, at 387, no box reaches it and the pixel
    // stays flat.
    EXPECT_NEAR((*image.At<Rgba>(386, 374))[1], 20000 - 0.5 * 10000 * 0.21861 / 169, 1);
    EXPECT_EQ((*image.At<Rgba>(380, 380))[3], 500);
    EXPECT_EQ(*image.At<Rgba>(387, 380), flat);
    // The second bright pixel lies in the left margin, where the largest box does not fit, so it
    // is not sharpened.
    EXPECT_EQ((*image.At<Rgba>(6, 100))[1], 30000);
}

TEST(PercentAdjustments, SharpeningTakesTheRadiiItIsGiven)
{
    // The weighted blurs of boxes of r1 = max(b, 1), r3 = max(r1 + 2, c) and their mean, summed directly.
    constexpr int kSide = 268;
    OVImageBuffer input(PixelOrganization::RGB(true), {0, 0, kSide, kSide}, 2);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            *input.At<Rgba>(x, y) = {std::uint16_t(x * 240), std::uint16_t((x * y) % 65536), 65535, 9};
    }
    const auto expected = [&](int x, int y, int channel, int percent, int small, int large) {
        const int r1 = std::max(small, 1);
        // Keeps the three radii apart: small 125 and large 126 give 125, 126 and 127.
        const int r3 = std::max(r1 + 2, large);
        const std::array radii{r1, (r1 + r3) / 2, r3};
        std::array<double, 3> weights{};
        for (int i = 0; i < 3; ++i)
            weights[i] = std::pow(double(r3) / radii[i], 0.73);
        double blur = 0;
        for (int i = 0; i < 3; ++i) {
            double sum = 0;
            for (int v = y - radii[i]; v <= y + radii[i]; ++v) {
                for (int u = x - radii[i]; u <= x + radii[i]; ++u)
                    sum += (*input.At<Rgba>(u, v))[channel];
            }
            blur +=
                weights[i] / (weights[0] + weights[1] + weights[2]) * sum / ((2 * radii[i] + 1) * (2 * radii[i] + 1));
        }
        const double value = (*input.At<Rgba>(x, y))[channel];
        // Below 100 percent the factor is negative and the value moves towards the blur, so the 70
        // percent case softens. The result is truncated, not rounded.
        return std::clamp(int(value + (value - blur) * (percent - 100) / 100), 0, 65535);
    };
    // Radii past 127 make boxes whose sums need more than 32 bits.
    const std::array<int, 3> cases[] = {{160, 0, 3}, {140, 125, 126}, {70, 126, 130}, {130, 2, 132}};
    // With radius 128 a box has 257 * 257 samples, which sum to 4,328,521,215 if all are white,
    // just over 2^32. With radius 127 the sum still fits.
    for (const auto& [percent, small, large] : cases) {
        OVImageBuffer image = input.Clone();
        EXPECT_TRUE(AdjustTonePercent(image, percent, small, large));
        const int r3 = std::max(std::max(small, 1) + 2, large);
        // These are the outermost pixels that change: r3 + 1 on the left and top, kSide - r3 - 1
        // on the right and bottom. The margin is therefore one pixel wider on the left and top,
        // and the two checks after the loop hold the first pixels beyond it.
        for (const auto& [x, y] : {std::pair{r3 + 1, r3 + 1}, std::pair{kSide - r3 - 1, kSide - r3 - 1},
                                   std::pair{r3 + 1, kSide - r3 - 1}}) {
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_NEAR((*image.At<Rgba>(x, y))[channel], expected(x, y, channel, percent, small, large), 1)
                    << small << " " << large << " at " << x << ", " << y;
        }
        EXPECT_EQ(*image.At<Rgba>(r3, r3 + 1), *input.At<Rgba>(r3, r3 + 1));
        EXPECT_EQ(*image.At<Rgba>(kSide - r3, kSide - r3 - 1), *input.At<Rgba>(kSide - r3, kSide - r3 - 1));
    }

    // A box larger than the picture leaves it alone, however large its radius.
    for (const int large : {133, std::numeric_limits<int>::max()}) {
        OVImageBuffer image = input.Clone();
        // The call still reports success although nothing changes. With the largest int as radius,
        // adding 2 or doubling it would overflow, so the size has to be limited before such sums.
        // The pixel tested is at the centre, the last place around which a growing box could fit.
        EXPECT_TRUE(AdjustTonePercent(image, 150, std::numeric_limits<int>::max(), large));
        EXPECT_EQ(*image.At<Rgba>(134, 134), *input.At<Rgba>(134, 134));
    }
}

TEST(PercentAdjustments, SharpeningGivesEveryPixelTheCodeOfItsFormula)
{
    // Blurs in double precision, the sharpened value in single, truncated: the same code for every pixel, whether it
    // falls in a vector of pixels or in the few after the last, with three channels or four, bright or dark.
    constexpr int kHeight = 17;
    constexpr std::array radii{2, 4, 6};
    std::array<double, 3> weights{};
    for (int i = 0; i < 3; ++i)
        weights[i] = std::pow(6.0 / radii[i], 0.73);
    const double weightSum = weights[0] + weights[1] + weights[2];
    for (const bool alpha : {false, true}) {
        for (const int width : {14, 29, 40}) {
            for (const int percent : {40, 120, 400}) {
                // The rectangle does not begin at 0, 0, so that an index that forgets the origin
                // shows up.
                OVImageBuffer input(PixelOrganization::RGB(alpha), {3, 5, 3 + width, 5 + kHeight}, 2);
                std::uint32_t state = 12345;
                for (int y = input.rect.top; y < input.rect.bottom; ++y) {
                    for (std::uint16_t& sample : input.Row<std::uint16_t>(y)) {
                        state = state * 1664525 + 1013904223;
                        // A fixed sequence, the same in each run. One bit of the state picks
                        // between a full 16-bit sample and a dark one of at most 1023.
                        sample = std::uint16_t(state >> (state & 0x100 ? 16 : 22));
                    }
                }
                OVImageBuffer image = input.Clone();
                ASSERT_TRUE(AdjustTonePercent(image, percent, 2, 6));
                const auto at = [&](const OVImageBuffer& picture, int x, int y) {
                    return picture.At<std::uint16_t>(picture.rect.left + x, picture.rect.top + y);
                };
                for (int y = 7; y < kHeight - 6; ++y) {
                    // Leaves 1, 16 and 27 pixels in a row for the widths 14, 29 and 40, so that
                    // both full vectors and leftovers occur.
                    for (int x = 7; x < width - 6; ++x) {
                        for (int c = 0; c < 3; ++c) {
                            double blur = 0;
                            for (int i = 0; i < 3; ++i) {
                                std::int64_t sum = 0;
                                for (int v = y - radii[i]; v <= y + radii[i]; ++v) {
                                    for (int u = x - radii[i]; u <= x + radii[i]; ++u)
                                        sum += at(input, u, v)[c];
                                }
                                blur +=
                                    weights[i] / weightSum * (double(sum) / ((2 * radii[i] + 1) * (2 * radii[i] + 1)));
                            }
                            const float value = at(input, x, y)[c];
                            // The blur is narrowed to float before the subtraction. The comparison
                            // below is exact, so changing this order or precision can shift a
                            // result by one code.
                            const float sharpened = value + (value - float(blur)) * float(percent - 100) / 100;
                            ASSERT_EQ(at(image, x, y)[c], std::clamp(int(sharpened), 0, 65535))
                                << width << " " << percent << " at " << x << ", " << y << " channel " << c;
                        }
                        if (alpha) {
                            ASSERT_EQ(at(image, x, y)[3], at(input, x, y)[3]);
                        }
                    }
                }
            }
        }
    }
}

TEST(PercentAdjustments, SharpeningLeavesALargeFlatPictureAndItsMarginsAlone)
{
    // Sums of single-precision floats drift by hundreds of codes over a picture this large.
    constexpr int kSide = 2000;
    OVImageBuffer image(PixelOrganization::RGB(), {0, 0, kSide, kSide}, 2);
    for (int y = 0; y < kSide; ++y)
        std::ranges::fill(image.Row<std::uint16_t>(y), 40001);
    // Draws both diagonals in the first channel only, so that the sums are not those of a uniform
    // picture.
    for (int i = 0; i < kSide; ++i)
        *image.At<std::uint16_t>(i, i) = *image.At<std::uint16_t>(kSide - 1 - i, i) = 65535;

    EXPECT_TRUE(AdjustTonePercent(image, 120, 2, 6));
    int largest = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int value = *image.At<std::uint16_t>(x, y);
            const bool onDiagonal = x == y || x == kSide - 1 - y;
            const bool inMargin = x < 7 || y < 7 || x >= kSide - 6 || y >= kSide - 6;
            // A box of radius 6 meets a diagonal only if x and y differ by at most 12 from it, so
            // pixels more than 13 away must stay flat. Those nearer are not checked. Margin pixels
            // must be unchanged to the code.
            if (inMargin)
                ASSERT_EQ(value, onDiagonal ? 65535 : 40001) << x << ", " << y;
            else if (std::abs(x - y) > 13 && std::abs(x + y - (kSide - 1)) > 13)
                largest = std::max(largest, std::abs(value - 40001));
        }
    }
    // One code is allowed, since truncation can turn a value just under 40001 into 40000.
    EXPECT_LE(largest, 1);
}

TEST(PercentAdjustments, WindowedContrastLeavesALargeFlatPictureAlone)
{
    // Each pixel is at its window's mean, which the curve keeps; far from the corner only exact sums still say so.
    constexpr int kSide = 2000;
    OVImageBuffer image = Filled({40001, 40001, 40001, 9}, kSide);
    // Summed over the whole picture, one channel comes to 160,004,000,000, beyond both 32 bits and
    // the whole numbers that a float holds exactly.
    EXPECT_TRUE(AdjustLocalContrastPercent(image, 32768, 150, true));
    int largest = 0;
    for (int y = 0; y < kSide; ++y) {
        for (const Rgba& pixel : image.Row<Rgba>(y))
            largest = std::max(largest, std::abs(pixel[0] - 40001) + std::abs(pixel[1] - 40001));
    }
    EXPECT_EQ(largest, 0);
}

} // namespace
