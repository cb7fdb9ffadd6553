/*
 * Checks a scaler that maps the first and last source pixels onto the first and last destination
 * pixels, interpolating when it enlarges and using Gaussian weights when it shrinks. Destinations
 * start with a marker value or an offset origin where that exposes untouched samples. Progress and
 * abort are passed as separate pointers, and either may be null.
 */
#include "ovlib/resample/ProgressiveScale.h"
#include "ovlib/TestImages.h"
#include "ovlib/resample/FastGaussianEvaluator.h"

#include <gmock/gmock.h>

using OVImageUtils::ScaleImage;
using testing::ElementsAre;

namespace {

std::vector<std::uint8_t> ScaledRow(const Image<std::uint8_t>& source, int width)
{
    Image<std::uint8_t> dest(source.organization, {-3, 7, width - 3, 8});
    dest.Fill(9);
    EXPECT_TRUE(ScaleImage(source, dest, nullptr, nullptr, 0, 1).Succeeded());
    return Samples(dest, 7);
}

} // namespace

TEST(ProgressiveScale, StretchesFromCornerToCornerWeighingColourByAlpha)
{
    EXPECT_THAT(ScaledRow(RowImage(kGray, {0, 255}), 5), ElementsAre(0, 63, 127, 191, 255));
    // Halfway, alpha is 127.5 cut to 127, and the colour stays 200 because 50 has alpha 0. The
    // last pixel is transparent, so its colour keeps the 9 of the fill.
    EXPECT_THAT(ScaledRow(RowImage(kGrayAlpha, {200, 255, 50, 0}), 3), ElementsAre(200, 255, 200, 127, 9, 0));
}

// The scale is (5 - 1) / (2 - 1) = 4. The first pixel is 100 * 0.607 / 1.607, about 38, and the
// last is 200 * 0.135 / 1.742, about 16.
TEST(ProgressiveScale, ShrinksWithGaussianWeights)
{
    // A scale of 4 makes sigma 1: the first pixel has the weights 1 and e^-0.5, the last e^-2, e^-0.5 and 1.
    EXPECT_THAT(ScaledRow(RowImage(kGray, {0, 100, 200, 0, 0}), 2), ElementsAre(38, 16));
    EXPECT_THAT(ScaledRow(RowImage(kGray, {40, 100, 200}), 1), ElementsAre(40));

    FastGaussianEvaluator gaussian{.sigma = 1, .range = 3, .step = 1};
    gaussian.Initialize();
    EXPECT_EQ(gaussian.table, (std::map<double, double>{{0, 1}, {2, std::exp(-2.0)}}));
}

TEST(ProgressiveScale, EveryRouteKeepsAFlatPictureAndReportsInOrder)
{
    Image<std::uint16_t> source(PixelOrganization::RGB(true), {3, 4, 15, 14});
    source.Fill(kMaxValue15);
    // Against the source of 12 by 10, the sizes combine a single pixel, shrinking, copying and
    // enlarging on each axis.
    for (const int width : {1, 5, 12, 31}) {
        for (const int height : {1, 4, 10, 23}) {
            Image<std::uint16_t> dest(source.organization, {0, 0, width, height});
            ProgressRecorder progress;
            ASSERT_TRUE(ScaleImage(source, dest, nullptr, &progress, 0.25, 0.75).Succeeded());
            for (int y = 0; y < height; ++y)
                ASSERT_THAT(Samples(dest, y), testing::Each(kMaxValue15)) << width << " x " << height;
            EXPECT_TRUE(std::ranges::is_sorted(progress.reports));
            EXPECT_THAT(progress.reports, testing::Each(testing::AllOf(testing::Ge(0.25), testing::Le(0.75))));
        }
    }
}

TEST(ProgressiveScale, StopsWhenAskedUnlessItOnlyCopies)
{
    ProgressAbortDelegate job;
    job.Abort();
    const auto source = RowImage<float>(kGray, {1, 0, 1});
    for (const int width : {2, 3, 4}) {
        Image<float> dest(kGray, {0, 0, width, 1});
        // Width 3 equals the source, so the pixels are just copied and the abort set beforehand is
        // not honoured.
        EXPECT_EQ(ScaleImage(source, dest, &job, &job, 0, 1).code, width == 3 ? OVResult::Success : OVResult::Aborted);
        EXPECT_EQ(ScaleImage({}, dest, nullptr, nullptr, 0, 1).code, OVResult::Failure);
    }
}
