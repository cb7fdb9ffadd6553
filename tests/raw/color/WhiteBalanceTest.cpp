/*
 * Checks the path from a camera's matrices to a white balance: colour temperature from
 * chromaticity, calibration mixed by temperature, the scene white found from a neutral, and the
 * final transform. Cameras come from the built-in tables by name or from small specs whose mixing
 * weights can be read off directly. Matrices that cannot be used must lead to an empty result or a
 * replacement.
 */
#include "raw/color/CameraColorSpec.h"

#include <gmock/gmock.h>

namespace {

constexpr WhiteXY kD65{0.3127F, 0.3290F};

const CameraMatrix kDaylightMatrix = ApplyCameraMatrixOverrides("Nikon D810", {});

TEST(ColorTemperature, FindsStandardIlluminantsAndStopsAtTheTablesEnds)
{
    EXPECT_NEAR(TemperatureFromXY(kD65), 6504, 5);
    EXPECT_NEAR(TemperatureFromXY({0.44757F, 0.40745F}), 2856, 3);
    // The ends are round numbers in reciprocal temperature: 1e6 / 100000 = 10 and 600.
    // Chromaticities beyond them take the end's value.
    EXPECT_FLOAT_EQ(TemperatureFromXY({0.2F, 0.2F}), 100000);
    EXPECT_FLOAT_EQ(TemperatureFromXY({0.7F, 0.3F}), 1e6F / 600);
}

TEST(WhiteBalance, MixesCalibrationsByInverseTemperature)
{
    // The first matrix holds 1 and the second 0, so the mixed entry is the first one's weight. At
    // 4000 K that is (1/4000 - 1/6500) / (1/2850 - 1/6500) = 0.488; mixing by plain temperature
    // would give 0.685.
    CameraColorSpec spec{3, {2850, {{1}}, {}}, {6500, {{0}}, {}}};
    const WhiteXY planckian4000{0.3805F, 0.3768F};
    EXPECT_NEAR(InterpolateCalibration(spec, planckian4000).colorMatrix(0, 0), 0.488, 0.002);
    EXPECT_EQ(InterpolateCalibration(spec, {0.28F, 0.29F}).colorMatrix(0, 0), 0);
    // Equal temperatures leave no interval to divide by, and the first calibration is used alone.
    spec.cool.temperature = 2850;
    EXPECT_EQ(InterpolateCalibration(spec, kD65).colorMatrix(0, 0), 1);
}

TEST(WhiteBalance, FindsTheSceneWhiteAndMakesItNeutral)
{
    const CameraColorSpec cameras[] = {
        CameraColorSpec::For(kDaylightMatrix, nullptr, 3, {1.02F, 1, 0.97F, 1}),
        CameraColorSpec::For(kDaylightMatrix, LookupCameraProfile("Canon EOS 5D Mark III"), 3),
        CameraColorSpec::For(kDaylightMatrix, LookupCameraProfile("Canon EOS 450D"), 3), // With forward matrices.
        CameraColorSpec::For(ApplyCameraMatrixOverrides("Canon PowerShot 600", {}), nullptr, 4),
    };
    for (const CameraColorSpec& spec : cameras) {
        for (const WhiteXY white : {kD65, WhiteXY{0.40F, 0.39F}}) {
            // The camera's response to a known white. The matrix itself depends on that white, so
            // finding it again from the neutral has to settle both together.
            const CameraValues neutral = InterpolateCalibration(spec, white).colorMatrix * white.ToXyz();
            EXPECT_NEAR(WhiteXYFromNeutral(spec, neutral).x, white.x, 1e-4);
            EXPECT_NEAR(WhiteXYFromNeutral(spec, neutral).y, white.y, 1e-4);

            const CameraValues saturated{kRawMax, kRawMax, kRawMax, kRawMax};
            EXPECT_THAT(ComputeWhiteBalance(spec, neutral).value().Into(ColorSpaceId::SRGB).Apply<4>(saturated),
                        testing::Each(testing::FloatNear(kRawMax, 100)));
        }
    }
}

TEST(WhiteBalance, FailsForAMatrixThatCannotBeInverted)
{
    // One matrix has rank one and the other is zero.
    for (const CameraMatrix& matrix : {CameraMatrix{{1, 0, 0, 1, 0, 0, 1, 0, 0}}, kDaylightMatrix * 0})
        EXPECT_FALSE(ComputeWhiteBalance(CameraColorSpec::For(matrix, nullptr, 3), {0.5F, 1, 0.6F, 1}));
}

TEST(CameraCalibration, TheLongestNameWinsAndNonsenseIsReplaced)
{
    // All three names begin "Nikon D800E" in the lookup, and the longest stands in the middle, so
    // neither the first nor the last match would pass.
    const CameraProfile table[] = {
        {"Nikon D80", {}, {}, {}, false}, {"Nikon D800E", {}, {}, {}, false}, {"Nikon D800", {}, {}, {}, false}};
    EXPECT_EQ(LookupCameraProfile("Nikon D800E", table), &table[1]);
    EXPECT_EQ(LookupCameraProfile("A Nikon D800", table), nullptr);

    EXPECT_FLOAT_EQ(ApplyCameraMatrixOverrides("Sony ILCE-A7R", {})(0, 0), 0.4913F);
    EXPECT_EQ(ApplyCameraMatrixOverrides("Unlisted", kDaylightMatrix), kDaylightMatrix);
    // Zero, far too large and NaN entries all give way to the same fallback matrix. NaN compares
    // false with everything, so a range test must be written to reject it.
    for (const float factor : {0.0F, 100.0F, NAN})
        EXPECT_FLOAT_EQ(ApplyCameraMatrixOverrides("Unlisted", kDaylightMatrix * factor)(0, 0), 1.3459433F);
}

} // namespace
