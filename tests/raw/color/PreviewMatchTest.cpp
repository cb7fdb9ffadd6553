/*
 * Checks colour statistics, covariance transfer and preview matching on inputs small enough to
 * work out by hand. The two RowOf helpers make pictures one pixel high, which the later tests
 * measure or fit. The matrix tests check defining properties, such as A v = value v, beside the
 * few results with simple numbers. Flat, singular and black inputs have expectations of their own,
 * because a plain division would break down there.
 */
#include "raw/color/PreviewMatch.h"
#include "raw/color/ColorTransfer.h"
#include "raw/fixtures/Mosaics.h"

#include <gmock/gmock.h>

namespace {

// Size cannot be deduced from a braced list, so such calls name it, as in Near<3>({7, 3, 1}); a
// std::array argument needs no such help.
template <std::size_t Size>
auto Near(const std::array<double, Size>& values, double tolerance = 1e-7)
{
    return testing::Pointwise(testing::DoubleNear(tolerance), values);
}

OVImageBuffer RowOf(const std::vector<TestRgb>& pixels)
{
    OVImageBuffer image = NewRawImage(PixelOrganization::RGB(), {0, 0, static_cast<int>(pixels.size()), 1});
    for (int x = 0; x < image.Width(); ++x)
        std::ranges::copy(pixels[x], image.At<std::uint16_t>(x, 0));
    return image;
}

TEST(ColorTransfer, CarriesOneCovarianceOntoAnother)
{
    const RawMatrix3d source{{9, 4, 2, 4, 6, 1, 2, 1, 5}};
    const RawMatrix3d target{{3, -1, 0.5, -1, 8, 2, 0.5, 2, 4}};
    const RawMatrix3d transfer = ColorTransferMatrix(source, target);
    // A transfer T must satisfy T * source * transposed(T) = target. The next check shows T to be
    // symmetric, so this product is the same one.
    EXPECT_THAT((transfer * source * transfer).values, Near(target.values));
    EXPECT_THAT(transfer.Transposed().values, Near(transfer.values));
    // The upper 2 x 2 block has the eigenvalues 2 + 1 and 2 - 1, and the 7 stands alone.
    EXPECT_THAT(JacobiEigen({{2, 1, 0, 1, 2, 0, 0, 0, 7}}).values, Near<3>({7, 3, 1}));
}

TEST(ColorTransfer, DiagonalisesSymmetricMatricesOfAnySize)
{
    struct Case {
        int n;
        std::vector<double> matrix;
        std::vector<double> values;  ///< Descending.
        std::vector<double> vectors; ///< Only where the matrix is diagonal.
        int rotations = -1;          ///< Only where known.
    };
    const Case cases[] = {
        {1, {-4.5}, {-4.5}, {1}, 0},
        // Equal values: the later one comes first.
        {3, {2, 0, 0, 0, 5, 0, 0, 0, 5}, {5, 5, 2}, {0, 0, 1, 0, 1, 0, 1, 0, 0}, 0},
        {4,
         {4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4, 0, 0, 0, 0, 3},
         {4, 4, 3, 1},
         {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0},
         0},
        {4, {5, 1, 0.5, 0, 1, 4, 0.25, 2, 0.5, 0.25, 3, -1, 0, 2, -1, 6}, {}, {}},
    };
    for (const Case& c : cases) {
        const int n = c.n;
        // Every entry must be overwritten: one left at -1 would fail the checks below.
        std::vector<double> vectors(n * n, -1);
        std::vector<double> values(n, -1);
        const int rotations = JacobiEigen(c.matrix, n, vectors, values);
        if (c.rotations >= 0) {
            EXPECT_EQ(rotations, c.rotations) << n;
        }
        if (!c.values.empty()) {
            // Compared exactly, which works because the listed cases are diagonal and need no
            // rotation, hence no rounding.
            EXPECT_EQ(values, c.values) << n;
        }
        if (!c.vectors.empty()) {
            EXPECT_EQ(vectors, c.vectors) << n;
        }
        EXPECT_TRUE(std::ranges::is_sorted(values, std::greater<>{}));
        // A v = value v for each column, and the columns are orthonormal.
        for (int column = 0; column < n; ++column) {
            // Vectors are stored row by row with one eigenvector in each column, so entry k of a
            // vector is at k * n + column.
            for (int row = 0; row < n; ++row) {
                double product = 0;
                for (int k = 0; k < n; ++k)
                    product += c.matrix[row * n + k] * vectors[k * n + column];
                EXPECT_NEAR(product, values[column] * vectors[row * n + column], 1e-9);
            }
            for (int other = 0; other < n; ++other) {
                double dot = 0;
                for (int k = 0; k < n; ++k)
                    dot += vectors[k * n + column] * vectors[k * n + other];
                EXPECT_NEAR(dot, column == other ? 1 : 0, 1e-9);
            }
        }
    }
    // The fixed-size overload must order equal values just as the general one does in the second
    // case above.
    const EigenSystem three = JacobiEigen(RawMatrix3d{{2, 0, 0, 0, 5, 0, 0, 0, 5}});
    EXPECT_EQ(three.vectors, (RawMatrix3d{{0, 0, 1, 0, 1, 0, 1, 0, 0}}));
}

TEST(ColorTransfer, SurvivesFlatPictures)
{
    EXPECT_EQ(ColorTransferMatrix({}, RawMatrix3d::Identity()), RawMatrix3d::Identity());
    const RawMatrix3d conditioned{{1.1, 1, 1, 1, 1.1, 1, 1, 1, 1.1}};
    // The source has rank one and the target is the same matrix with 0.1 added to its diagonal.
    // Identity is thus right only if the flat source counts as having that 0.1 too.
    EXPECT_THAT(ColorTransferMatrix({{1, 1, 1, 1, 1, 1, 1, 1, 1}}, conditioned).values,
                Near(RawMatrix3d::Identity().values));
}

TEST(LeastSquares, InvertsOrGivesZeros)
{
    // With M made of the identity and a row of ones, M'M is I + J, J being all ones. Its inverse
    // is I - J / 4, which gives 0.75 on the diagonal and -0.25 beside it.
    const auto inverse = LeastSquaresColorMatrix<4>({{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}});
    EXPECT_THAT((std::array{inverse(0, 0), inverse(0, 1), inverse(0, 2)}), Near<3>({0.75, -0.25, -0.25}));
    // A zero on the diagonal makes the matrix singular; the result is then zero throughout, not a
    // partial inverse.
    EXPECT_EQ(LeastSquaresColorMatrix(RawMatrix3d::Diagonal({1, 0, 1})), RawMatrix3d{});
}

TEST(RawStatistics, WeighSaturatedPixelsAndSampleInSteps)
{
    const OVImageBuffer image = RowOf({{0, 0, 0}, {kRawMax, 0, 0}});
    // A mean of 0.8 from one black and one saturated pixel means that the saturated one weighs
    // four times as much: 4 / (4 + 1). The variance follows as 0.8 * 0.2 = 0.16.
    EXPECT_DOUBLE_EQ(MeasureColorCovariance(image).means[0], 0.8 * kRawMax);
    EXPECT_NEAR(MeasureColorCovariance(image).covariance(0, 0), 0.16 * kRawMax * kRawMax, 1);
    EXPECT_DOUBLE_EQ(MeasureChannelMeans(image)[0], 0.5 * kRawMax);
    // A horizontal step of 2 visits only x = 0, the black pixel.
    EXPECT_EQ(MeasureChannelMeans(image, {2, 1})[0], 0);
    // Here both pixels weigh the same, so the deviation is half the luma of full red, which is
    // 0.299 of the range.
    EXPECT_NEAR(std::sqrt(MeasureLumaStatistics(image).covariance(1, 1)), 0.299 * kRawMax / 2, 0.01);

    const auto histograms = BuildChannelHistograms(image, 5);
    EXPECT_THAT(histograms[0], testing::ElementsAre(0.5, 0, 0, 0, 0.5));
    // Entry 3 is the luma histogram: 0.299 of the range falls into the second of five bins.
    EXPECT_THAT(histograms[3], testing::ElementsAre(0.5, 0.5, 0, 0, 0));
}

/// 8-bit values, held in 8 bits or scaled to 16.
OVImageBuffer RowOf(const std::vector<TestRgb>& pixels, int bytes)
{
    if (bytes == 2) {
        std::vector<TestRgb> wide = pixels;
        // 257 maps 0..255 onto the full 16 bits, since 255 * 257 = 65535.
        for (TestRgb& pixel : wide)
            std::ranges::transform(pixel, pixel.begin(), [](int v) { return v * 257; });
        return RowOf(wide);
    }
    OVImageBuffer image(PixelOrganization::RGB(), {0, 0, static_cast<int>(pixels.size()), 1}, 1);
    for (int x = 0; x < image.Width(); ++x)
        std::ranges::copy(pixels[x], image.At<std::uint8_t>(x, 0));
    return image;
}

TEST(PreviewMatch, AGreyPreviewChangesLuminanceOnlyInEitherDepth)
{
    // The preview's statistics are 8-bit: a 16-bit picture takes them times 257, an 8-bit one as they are.
    for (const int bytes : {2, 1}) {
        const int unit = bytes == 2 ? 257 : 1;
        OVImageBuffer image = RowOf({{47, 39, 27}, {86, 78, 66}}, bytes);
        // Equal means and equal covariances throughout describe channels that move together, a
        // picture without any colour of its own.
        const ColorStatistics grey{{128, 128, 128}, {{400, 400, 400, 400, 400, 400, 400, 400, 400}}};
        PreviewMatch::Fit(grey, image, {}).Apply(image);
        // The lumas of about 40 and 79 move to 106 and 150, while the channel differences of 8 and
        // 12 must stay as they were.
        for (const auto& [x, luma] : {std::pair{0, 128 - 22}, {1, 128 + 22}}) {
            const auto pixel = [&](int c) {
                return bytes == 2 ? image.At<std::uint16_t>(x, 0)[c] : image.At<std::uint8_t>(x, 0)[c];
            };
            EXPECT_NEAR(LumaOf(pixel(0), pixel(1), pixel(2)), luma * unit, 2) << bytes;
            EXPECT_NEAR(pixel(0) - pixel(1), 8 * unit, 1) << bytes;
            EXPECT_NEAR(pixel(1) - pixel(2), 12 * unit, 1) << bytes;
        }
    }
}

TEST(PreviewMatch, CorrectsHalfTheDifferenceInBrightness)
{
    // 25700 is 100 * 257, so the preview is half as bright: log2(50 / 100) = -1, and half of that
    // is -0.5.
    EXPECT_FLOAT_EQ(PreviewBrightnessEv({50, 50, 50}, RowOf({{25700, 25700, 25700}}), {}), -0.5F);
    EXPECT_FLOAT_EQ(PreviewBrightnessEv({50, 50, 50}, RowOf({{100, 100, 100}}, 1), {}), -0.5F);
    // The ratio to a black picture has no finite logarithm; the result stops at 3.
    EXPECT_FLOAT_EQ(PreviewBrightnessEv({50, 50, 50}, RowOf({{0, 0, 0}}), {}), 3);
}

} // namespace
