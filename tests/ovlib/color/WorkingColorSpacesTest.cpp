/*
 * Checks the matrices between working colour spaces, both against each other and against Little
 * CMS transforms built from the output profiles, and then the helper that places a middle channel.
 * Matrices are nine numbers, row after row, applied to linear values, so encoded values have to be
 * decoded before they are compared.
 */
#include "ovlib/color/WorkingColorSpaces.h"
#include "ovlib/color/MidChannel.h"
#include "ovlib/color/OutputProfiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

namespace {

// The largest absolute difference between matching elements, so one bound covers the whole matrix.
double LargestDeparture(const WorkingColorSpaces::Matrix& m, const WorkingColorSpaces::Matrix& from)
{
    double largest = 0;
    for (std::size_t i = 0; i < m.size(); ++i)
        largest = std::max(largest, std::abs(m[i] - from[i]));
    return largest;
}

TEST(WorkingColorSpaces, AdaptBetweenTheirWhites)
{
    using enum ColorSpaceId;
    using WorkingColorSpaces::AdaptationMatrix;
    const WorkingColorSpaces::Matrix identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The same space on both sides gives the identity exactly. Different spaces with a common
    // white only come close to it, hence the bound on the next lines.
    EXPECT_EQ(AdaptationMatrix(SRGB, SRGB), identity);
    EXPECT_LT(LargestDeparture(AdaptationMatrix(ProPhotoRGB, WideGamutRGB), identity), 1e-6);
    EXPECT_LT(LargestDeparture(AdaptationMatrix(WideGamutRGB, ProPhotoRGB), identity), 1e-6);
    // An unknown space is adapted as if it had the white of sRGB.
    EXPECT_LT(LargestDeparture(AdaptationMatrix(ColorSpaceId{1234}, SRGB), identity), 1e-6);
    // Both whites are D65 but not to the last digit, so the matrix must be near the identity
    // without being it.
    const double d65Difference = LargestDeparture(AdaptationMatrix(SRGB, AdobeRGB), identity);
    EXPECT_GT(d65Difference, 1e-5);
    EXPECT_LT(d65Difference, 1e-4);

    // ProPhoto white through XYZ, the adaptation to D65 and sRGB.
    const auto& toXyz = WorkingColorSpaces::RgbToXyz(ProPhotoRGB);
    const auto adapt = AdaptationMatrix(ProPhotoRGB, SRGB);
    const auto& toSrgb = WorkingColorSpaces::XyzToRgb(SRGB);
    // White is 1, 1, 1, so its XYZ is simply the sum of each matrix row. After adaptation it has
    // to come out as 1, 1, 1 in sRGB too.
    std::array<double, 3> xyz{}, adapted{};
    for (int row = 0; row < 3; ++row)
        xyz[row] = toXyz[3 * row] + toXyz[3 * row + 1] + toXyz[3 * row + 2];
    for (int row = 0; row < 3; ++row)
        adapted[row] = adapt[3 * row] * xyz[0] + adapt[3 * row + 1] * xyz[1] + adapt[3 * row + 2] * xyz[2];
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(toSrgb[3 * row] * adapted[0] + toSrgb[3 * row + 1] * adapted[1] + toSrgb[3 * row + 2] * adapted[2],
                    1, 1e-4);
}

TEST(WorkingColorSpaces, ConvertAsTheBuiltInProfilesDo)
{
    const auto open = [](ColorSpaceId space) {
        const IccProfileBytes& bytes = OutputProfiles::ProfileFor(space);
        return std::unique_ptr<void, decltype(&cmsCloseProfile)>(cmsOpenProfileFromMem(bytes->data(), bytes->size()),
                                                                 cmsCloseProfile);
    };
    for (const ColorSpaceId space : {ColorSpaceId::SRGB, ColorSpaceId::AdobeRGB}) {
        // The opened profiles close at the end of this statement. The transform does not need them
        // once it is made.
        const cmsHTRANSFORM transform =
            cmsCreateTransform(open(space).get(), TYPE_RGB_DBL, open(ColorSpaceId::ProPhotoRGB).get(), TYPE_RGB_DBL,
                               INTENT_RELATIVE_COLORIMETRIC, 0);
        ASSERT_TRUE(transform);
        // The linear value of an encoded 0.5: ((0.5 + 0.055) / 1.055)^2.4 for sRGB and 0.5^(563 /
        // 256) for Adobe RGB.
        const double halfLinear = space == ColorSpaceId::SRGB ? 0.21404 : 0.21776;
        const double input[] = {1, 0.5, 0};
        double output[3];
        cmsDoTransform(transform, input, output, 1);
        cmsDeleteTransform(transform);

        const WorkingColorSpaces::Matrix m = WorkingColorSpaces::ConversionMatrix(space, ColorSpaceId::ProPhotoRGB);
        for (int row = 0; row < 3; ++row) {
            // Blue is 0 in the input, so the third column drops out. The output is encoded and is
            // raised to 1.8 to make it linear.
            EXPECT_NEAR(m[3 * row] + halfLinear * m[3 * row + 1], std::pow(output[row], 1.8), 1e-3);
            EXPECT_NEAR(m[3 * row] + m[3 * row + 1] + m[3 * row + 2], 1, 1e-4);
        }
    }
}

TEST(MidChannel, TakesItsProportionFromTheReference)
{
    using Rgb = std::array<float, 3>;
    // In the first case 0.5 lies halfway between 0.25 and 0.75, so the middle becomes 1 + 0.5 * 7
    // = 4.5. The reference alone decides which channel is the middle: in the second it is the
    // first one, set halfway between 7 and 1. Ties copy the channel they tie with, and a grey
    // reference changes nothing.
    const std::pair<Rgb, Rgb> cases[] = {{{0.75, 0.5, 0.25}, {8, 4.5, 1}}, {{0.5, 0.25, 0.75}, {4, 7, 1}},
                                         {{0.5, 0.5, 0.25}, {8, 8, 1}},    {{0.5, 0.25, 0.25}, {8, 7, 7}},
                                         {{0.25, 0.5, 0.25}, {8, 7, 8}},   {{0.5, 0.5, 0.5}, {8, 7, 1}}};
    for (const auto& [reference, expected] : cases) {
        Rgb c{8, 7, 1};
        SetMidChannelFromReference(c[0], c[1], c[2], reference[0], reference[1], reference[2]);
        EXPECT_EQ(c, expected);
    }
}

} // namespace
