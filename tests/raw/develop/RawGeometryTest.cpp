/*
 * Checks how a raw picture's turn, size and pixels come out of the sensor's layout, against values
 * worked out by hand or by a plain calculation in the test. The first two tests settle the turn,
 * then apply one to a small numbered source. The next two follow samples of a rotated sensor
 * through its grid into the upright picture, and repeat the interpolation pixel by pixel. The last
 * checks the means of binned samples at both result depths.
 */
#include "raw/develop/OutputGeometry.h"
#include "raw/develop/SensorSampler.h"
#include "raw/fixtures/Mosaics.h"

#include <gtest/gtest.h>

namespace {

TEST(RawGeometry, WeighsHintLibraryAndFile)
{
    using enum RawOrientation;
    using enum PortraitHint;
    // Every file is 200 high, so width 300 is landscape and 100 portrait. With no hint, a sideways
    // `exif` beats `flip`, while 0 or 1 leaves the turn to `flip`. With a hint, a turn counts only
    // if it gives the hinted shape: in {300, 3, Landscape, 6} the 6 would stand the picture up, so
    // `flip` 3 decides. When neither fits, a landscape file turns counter-clockwise for Portrait
    // and stays upright for Landscape.
    const struct {
        int width;
        int flip;
        PortraitHint hint;
        int exif;
        RawOrientation expected;
        bool mirrored = false;
    } cases[] = {
        {300, 6, Undecided, 0, Clockwise},
        {300, 90, Undecided, 1, Clockwise},
        {300, 6, Undecided, 8, CounterClockwise},
        {300, 0, Portrait, 0, CounterClockwise},
        {300, 0, Portrait, 6, Clockwise},
        {300, 6, Landscape, 6, Upright},
        {300, 3, Landscape, 6, HalfTurn},
        {300, 3, Landscape, 1, Upright},
        {100, 0, Portrait, 0, Upright},
        {100, 6, Landscape, 6, Clockwise},
        // The mirror goes with the file's own turn, and with nothing that overrules it.
        {300, 1, Undecided, 1, Upright, true},
        {300, 2, Undecided, 0, HalfTurn, true},
        {300, 4, Undecided, 0, CounterClockwise, true},
        {300, 7, Undecided, 6, Clockwise, true},
        {300, 7, Undecided, 8, CounterClockwise, false},
        {300, 1, Portrait, 0, CounterClockwise, false},
    };
    for (const auto& c : cases) {
        const RawFileInfo info{"A", "B", {c.width, 200}, {c.width, 200}, {}, c.flip};
        const RawGeometry geometry = RawGeometry::Resolve(info, c.hint, c.exif);
        EXPECT_EQ(geometry.orientation, c.expected) << &c - cases;
        EXPECT_EQ(geometry.mirrored, c.mirrored) << &c - cases;
        EXPECT_EQ(geometry.DevelopedSize().x, IsQuarterTurn(c.expected) ? 200 : c.width);
    }
}

TEST(OutputPlacement, WhatTheSourceLacksIsBlack)
{
    const TestScene numbered = [](int x, int y) { return TestRgb{10 * y + x, 10 * y + x, 10 * y + x}; };
    const OVImageBuffer source = MosaicOf(numbered, BayerTestPattern(), {0, 0, 5, 4});
    // The rectangle takes columns 2 to 5 and rows 1 to 3, which turned clockwise is 3 x 4. Output
    // (x, y) then comes from column 2 + y and row 3 - x: (2, 0) reads column 2 of row 1, hence 12,
    // and (1, 3) reads column 5, one past the source's last, hence 0.
    const OVImageBuffer output = OutputPlacement{{2, 1, 6, 4}, RawOrientation::Clockwise}.Place(source);
    ASSERT_EQ(output.rect, IntRect(0, 0, 3, 4));
    EXPECT_EQ(RgbAt(output, 2, 0)[0], 12);
    EXPECT_EQ(RgbAt(output, 0, 2)[0], 34);
    EXPECT_EQ(RgbAt(output, 1, 3)[0], 0);
}

TEST(RotatedSensor, ComesOutUprightInBothLayouts)
{
    constexpr int kFujiWidth = 40;
    for (const bool layout : {false, true}) {
        // Each sample holds its column: in these layouts columns run up the grid, and end up running right.
        const Vector2<int> rawSize = layout ? Vector2<int>(kFujiWidth, 60) : Vector2<int>(2 * kFujiWidth, 30);
        RawSensorData data;
        data.pattern = BayerTestPattern();
        data.samples = NewRawImage(PixelOrganization::Data(), {{0, 0}, rawSize});
        // One layout has half as many columns across the same picture, so its step is doubled and
        // a single ramp can judge both.
        for (int y = 0; y < rawSize.y; ++y) {
            for (int x = 0; x < rawSize.x; ++x)
                *data.samples.At<std::uint16_t>(x, y) = 1000 + x * (layout ? 200 : 100);
        }
        const RawFileInfo info{"Fujifilm", "S2Pro", rawSize, {70, 69}, {}, 0, kFujiWidth, layout};
        const SensorSampler sensor(info, data, RawColorKind::ThreeColorMosaic, 0, kRawMax);

        OVImageBuffer grid = NewRawImage(PixelOrganization::RGB(), sensor.Frame());
        sensor.Fill(grid);
        EXPECT_EQ(RgbAt(grid, 0, 0)[0], 0);
        const OVImageBuffer upright = FujiUnrotate(grid, kFujiWidth, FujiUprightSize(kFujiWidth, info.size.y));
        ASSERT_EQ(upright.rect, IntRect(0, 0, 56, 41));
        const TestScene ramp = [](int x, int) {
            const int level = static_cast<int>(900 + x * 100 * std::sqrt(2));
            return TestRgb{level, level, level};
        };
        // One pixel to the right adds about 141, so a limit of 110 catches a shift of a whole
        // pixel.
        EXPECT_LE(CompareWithScene(upright, ramp, 3).largest, 110);

        OVImageBuffer bins = NewRawImage(PixelOrganization::RGB(), {0, 0, 35, 35});
        sensor.Bin(bins, 2, {});
        // Bin (17, 17) covers grid columns and rows 34 and 35, which hold one red and one blue
        // sample, so each mean is that sample itself.
        EXPECT_EQ(RgbAt(bins, 17, 17)[Cfa::Red], RgbAt(grid, 34, 34)[0]);
        EXPECT_EQ(RgbAt(bins, 17, 17)[Cfa::Blue], RgbAt(grid, 35, 35)[0]);
    }
}

TEST(FujiUnrotate, RoundsAnEightBitPictureAndCutsASixteenBitOne)
{
    // The grid's values as the formula reads them, from row sr = (y - x) / sqrt 2 + g and column sc = (y + x) / sqrt 2.
    constexpr int kWidth = 23;
    constexpr int kHeight = 19;
    constexpr int kFujiWidth = 9;
    const auto value = [](int x, int y) { return (x * 37 + y * 91) % 256; };
    for (const int bytes : {1, 2}) {
        OVImageBuffer grid(PixelOrganization::RGB(), {0, 0, kWidth, kHeight}, bytes);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                for (int c = 0; c < 3; ++c) {
                    if (bytes == 1)
                        grid.At<std::uint8_t>(x, y)[c] = static_cast<std::uint8_t>(value(x + c, y));
                    else
                        grid.At<std::uint16_t>(x, y)[c] = static_cast<std::uint16_t>(value(x + c, y) * 257);
                }
            }
        }
        const OVImageBuffer upright = FujiUnrotate(grid, kFujiWidth, {20, 14});
        ASSERT_EQ(upright.bytesPerChannel, bytes);
        int written = 0;
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 20; ++x) {
                const float sr = static_cast<float>(y - x) * 0.70710677F + kFujiWidth;
                const float sc = static_cast<float>(y + x) * 0.70710677F;
                // These bounds keep row r0 + 1 and column c0 + 1, read below, inside the grid;
                // pixels beyond them are left unchecked.
                if (!(sr >= 0 && sr <= kHeight - 2 && sc <= kWidth - 2))
                    continue;
                ++written;
                const int r0 = static_cast<int>(std::floor(sr));
                const int c0 = static_cast<int>(std::floor(sc));
                const double fr = sr - r0;
                const double fc = sc - c0;
                for (int c = 0; c < 3; ++c) {
                    const auto at = [&](int col, int row) { return value(col + c, row) * (bytes == 1 ? 1.0 : 257.0); };
                    // At (1, 0) sr is about 8.29 and sc 0.71, so the first channel blends 216 and
                    // 253 of row 8 with 51 and 88 of row 9 to about 193.8: the 8-bit picture must
                    // hold 194.
                    const double v = (at(c0, r0 + 1) * (1 - fc) + at(c0 + 1, r0 + 1) * fc) * fr +
                                     (at(c0, r0) * (1 - fc) + at(c0 + 1, r0) * fc) * (1 - fr);
                    // The 16-bit value may be off by one, since a tiny difference in the blend can
                    // cross a whole number before the cut.
                    if (bytes == 1)
                        EXPECT_EQ(upright.At<std::uint8_t>(x, y)[c], static_cast<int>(v + 0.5)) << x << ", " << y;
                    else
                        EXPECT_NEAR(upright.At<std::uint16_t>(x, y)[c], static_cast<int>(v), 1) << x << ", " << y;
                }
            }
        }
        EXPECT_GT(written, 100);
    }
}

TEST(SensorSampler, BinsThreeComponentsAsTheDepthOfTheResultHoldsThem)
{
    // Each component's mean above black, floored, and for an 8-bit result cut to the 8 bits that it keeps: floor of
    // the mean over 257.
    RawSensorData data;
    data.pattern = BayerTestPattern();
    // Four components lie at each place, so each must be averaged on its own rather than picked by
    // the mosaic's pattern. The fourth, 7, has no place in a three-colour result.
    data.samples = OVImageBuffer(PixelOrganization(ColorModel::Data, 4), {0, 0, 4, 2}, 2);
    const std::array<std::uint16_t, 4> columns[] = {{600, 9000, 30000, 7},
                                                    {700, 9001, 30600, 7},
                                                    {100, 257 * 10 + 100, 257 * 200, 7},
                                                    {101, 257 * 10 + 356, 257 * 201 + 100, 7}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            std::ranges::copy(columns[x], data.samples.At<std::uint16_t>(x, y));
    }
    const RawFileInfo info{"Testmaker", "Model 1", {4, 2}, {4, 2}, {}, 0, 0, false};
    const SensorSampler sensor(info, data, RawColorKind::ThreeColorMosaic, 100, 65635);
    for (const int bits : {16, 8}) {
        OVImageBuffer bins = NewRawImage(PixelOrganization::RGB(), {0, 0, 2, 1});
        sensor.Bin(bins, 2, {}, bits);
        // For 9000 and 9001 the mean above black is 8900.5, floored to 8900. At 8 bits, 8900 / 257
        // is 34.6, cut to 34 and held as 34 * 257 = 8738, where rounding would give 35.
        const auto stored = [bits](double mean) {
            const int whole = static_cast<int>(std::floor(mean));
            return bits == 8 ? whole / 257 * 257 : whole;
        };
        EXPECT_EQ(RgbAt(bins, 0, 0), (TestRgb{stored(550), stored(8900.5), stored(30200)})) << bits;
        EXPECT_EQ(RgbAt(bins, 1, 0), (TestRgb{stored(0.5), stored(257 * 10 + 128), stored(257 * 200.5 - 50)})) << bits;
    }
}

} // namespace
