/*
 * Checks the Gaussian blur and the focus steps built on it (sharpening, soft focus and halation)
 * against slow formulas written out in double precision. A test sets the parameters and the
 * picture size first, because FocusWith reads both from the shared context when it builds the
 * settings. The operation then runs on seeded noise, and most results are compared sample by
 * sample within kOneCode. The expected focus values take their blurred input from GaussianBlur
 * itself, so they rest on the tests that check that blur against the plain filter and the small
 * kernel.
 */
#include "OperationTest.h"

#include "look/operations/Focus.h"
#include "look/operations/GaussianBlur.h"
#include "look/operations/LookMargin.h"

namespace {

class Focus : public OperationTest {
protected:
    Image<float> Blurred(const Image<float>& source, double sigma)
    {
        Image<float> blurred(source.organization, source.rect);
        GaussianBlur(source, blurred, sigma, abortTester);
        return blurred;
    }

    // The settings are read from the context now and kept by value, so a later Set or SetPicture
    // does not reach the returned operation; call SetPicture first. value() throws when no focus
    // step is on. The lambda uses this fixture's abortTester and must not outlive it.
    auto FocusWith(Values values)
    {
        Set(values);
        return [this, settings = FocusSettings::From(context).value()](OVImageBuffer& image) {
            ApplyFocus(settings, image, abortTester);
        };
    }
};

// Filters one line in place, forwards and then backwards, mixing each sample with the three
// outputs before it. The sample's own weight is one minus the sum of the other three, so a
// constant line keeps its value. Rounding to float happens once, at the end.
void FilterLinePlainly(float* first, std::ptrdiff_t step, int count, double sigma)
{
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.9633 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double b0 = 1.57825 + q * (2.44413 + q * (1.4281 + q * 0.422205));
    const double b1 = q * (2.44413 + q * (2.85619 + q * 1.26661));
    const double b2 = -q * q * (1.4281 + q * 1.26661);
    const double b3 = 0.422205 * q * q * q;
    // The copies of the edge sample at both ends must be long enough for the filter's tail to die
    // away: sigma 5 gives 30, while sigma 1.2 gives int(7.7) = 7 and is raised to 10.
    const int pad = std::max(10, int(6 * sigma + 0.5));

    std::vector<double> v;
    for (int i = -pad; i < count + pad; ++i)
        v.push_back(first[std::clamp(i, 0, count - 1) * step]);
    const auto filter = [&](int i, int d) {
        v[i] = (1 - (b1 + b2 + b3) / b0) * v[i] + (b1 * v[i + d] + b2 * v[i + 2 * d] + b3 * v[i + 3 * d]) / b0;
    };
    // The left copies stay unfiltered and serve as history, which is right because the filter
    // leaves a constant unchanged. The run goes on through the right copies so that the backward
    // pass starts from a settled tail.
    for (int i = pad; i < count + 2 * pad; ++i)
        filter(i, -1);
    // Starts at the fourth sample from the end, where i + 3 is the last valid index.
    for (int i = count + 2 * pad - 4; i >= pad; --i)
        filter(i, 1);
    for (int i = 0; i < count; ++i)
        first[i * step] = float(v[pad + i]);
}

/// The recursive blur of every sample, alpha included, by the plain filter.
Image<float> BlurredPlainly(const Image<float>& source, double sigma)
{
    Image<float> expected(source.Clone());
    // Counts rows and channels together: with three samples a pixel, i = 7 is channel 1 of row 2.
    for (int i = 0; i < source.Height() * source.pixelStep; ++i) {
        float* first = expected.At(source.rect.left, source.rect.top + i / source.pixelStep) + i % source.pixelStep;
        FilterLinePlainly(first, source.pixelStep, source.Width(), sigma);
    }
    // Each float of the top row heads one column of one channel, and a stride of rowStep walks
    // down it.
    for (float& first : expected.Row(source.rect.top))
        FilterLinePlainly(&first, expected.rowStep, source.Height(), sigma);
    return expected;
}

double WorstDifference(const Image<float>& a, const Image<float>& b)
{
    double worst = 0;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        for (int i = 0; i < a.Width() * a.pixelStep; ++i) {
            const double difference = std::abs(a.At(a.rect.left, y)[i] - b.At(b.rect.left, y)[i]);
            // std::max would drop a NaN, since comparing with it is false. Counting it as 1 puts
            // the result far above kOneCode, and later samples cannot lower it.
            worst = std::isnan(difference) ? 1 : std::max(worst, difference);
        }
    }
    return worst;
}

TEST_F(Focus, RecursiveBlurMatchesThePlainFilter)
{
    // Lines shorter and longer than the filter works ahead, pixels of every width, in place, into another image and
    // handed over in stripes, with every instruction set of this machine.
    struct Case {
        PixelOrganization layout;
        IntRect rect;
        double sigma;
    };
    const Case cases[] = {
        {PixelOrganization::RGB(), {21, 13, 58, 40}, 1.2},   {PixelOrganization::Gray(), {21, 13, 58, 40}, 40},
        {PixelOrganization::RGB(), {0, 0, 4, 4}, 2},         {PixelOrganization::RGB(true), {3, 5, 12, 35}, 5},
        {PixelOrganization::Gray(true), {0, 0, 70, 6}, 0.8}, {PixelOrganization::RGB(), {-7, 2, 3, 50}, 3}};
    for (const auto& [layout, rect, sigma] : cases) {
        SCOPED_TRACE(testing::Message() << layout.Channels() << " channels, " << rect.Width() << " x "
                                        << rect.Height());
        const Image<float> source = Noise(layout, rect);
        const Image<float> expected = BlurredPlainly(source, sigma);
        for (const auto target : hwy::SupportedAndGeneratedTargets()) {
            SCOPED_TRACE(hwy::TargetName(target));
            // Restricts Highway's dispatch to this one target and makes it the chosen one, so that
            // the blurs below run with it.
            hwy::SetSupportedTargetsForTest(target);
            hwy::GetChosenTarget().Update(target);

            Image<float> inPlace(source.Clone());
            GaussianBlur(inPlace, inPlace, sigma, abortTester);
            EXPECT_LE(WorstDifference(inPlace, expected), kOneCode);

            Image<float> blurred(layout, rect);
            Image<float> taken(layout, rect);
            // A stripe covers the full height of the image and `count` floats of each row, from
            // float `first` on, packed without gaps; hence `samples` advances by `count` per row.
            GaussianBlur(source, blurred, sigma, abortTester, BlurEdges::Replicate, Spread(3), {},
                         [&](int first, int count, const float* samples) {
                             for (int y = rect.top; y < rect.bottom; ++y, samples += count)
                                 std::copy_n(samples, count, taken.At(rect.left, y) + first);
                         });
            EXPECT_LE(WorstDifference(taken, expected), kOneCode);
            // Noise is seeded with a constant, so a second call yields the original samples to
            // compare with.
            EXPECT_EQ(WorstDifference(source, Noise(layout, rect)), 0) << "the source was written";

            // Only a part wanted, in place and handed over.
            const IntRect wanted(rect.left + 2, rect.top + 1, rect.right - 1, rect.bottom - 3);
            Image<float> part(source.Clone());
            Image<float> partTaken(source.Clone());
            GaussianBlur(part, part, sigma, abortTester, BlurEdges::Replicate, Spread(3), {}, {}, wanted);
            GaussianBlur(
                source, blurred, sigma, abortTester, BlurEdges::Replicate, Spread(3), {},
                [&](int first, int count, const float* samples) {
                    // Stripes still span every row of `rect`, though only the samples inside
                    // `wanted` are compared afterwards.
                    for (int y = rect.top; y < rect.bottom; ++y, samples += count)
                        std::copy_n(samples, count, partTaken.At(rect.left, y) + first);
                },
                wanted);
            EXPECT_LE(WorstDifference(Image<float>(part, wanted), Image<float>(expected, wanted)), kOneCode);
            EXPECT_LE(WorstDifference(Image<float>(partTaken, wanted), Image<float>(expected, wanted)), kOneCode);
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

TEST_F(Focus, SmallBlurMirrorsTheEdgesAndSparesAlphaAndTransparentPixels)
{
    Image<float> source = Noise(PixelOrganization::RGB(true), {0, 0, 19, 6});
    source.At(4, 3)[3] = 0;
    // The two ends differ: below zero the edge sample is repeated (-1 gives 0, -2 gives 1), while
    // past the far end it is not (for size 19, 19 gives 17 and 20 gives 16).
    const auto mirror = [](int v, int size) { return v < 0 ? -v - 1 : v < size ? v : 2 * size - 2 - v; };

    ExpectFormula(
        source, [&](OVImageBuffer& image) { GaussianBlur(image, image, 0.45, abortTester); },
        [&](Color before, int x, int y) {
            Color sum{};
            double total = 0;
            // Walks a 5 x 5 neighbourhood in one loop: tap 7 is dx = 0, dy = -1. A direct
            // neighbour weighs exp(-1 / 0.405), about 0.085.
            for (int tap = 0; tap < 25; ++tap) {
                const int dx = tap % 5 - 2, dy = tap / 5 - 2;
                const double weight = std::exp(-(dx * dx + dy * dy) / (2 * 0.45 * 0.45));
                total += weight;
                for (int c = 0; c < 3; ++c)
                    sum[c] += weight * source.At(mirror(x + dx, 19), mirror(y + dy, 6))[c];
            }
            // The transparent pixel keeps its colour, yet it still counts with full weight in the
            // sums of its neighbours.
            return source.At(x, y)[3] == 0 ? before : Color{sum[0] / total, sum[1] / total, sum[2] / total};
        });
}

TEST_F(Focus, ZeroEdgesDarkenTheBorderOnly)
{
    // One sigma for the small kernel and one for the recursive filter. At 0.45 an edge pixel loses
    // the one neighbour outside, about 0.085 of a line weight of 1.17, and lands near 0.93, just
    // under the limit of 0.95.
    for (const double sigma : {0.45, 2.0}) {
        Image<float> image(PixelOrganization::Gray(), {0, 0, 60, 60});
        image.Fill(1);
        GaussianBlur(image, image, sigma, abortTester, BlurEdges::Zero);
        EXPECT_NEAR(*image.At(30, 30), 1, 1e-4);
        for (const auto& [x, y] : {std::pair(0, 30), {59, 30}, {30, 0}, {30, 59}})
            EXPECT_LT(*image.At(x, y), 0.95);
    }
}

TEST_F(Focus, BlurRefusesAnAbsurdRadiusAndStopsWhenCancelled)
{
    EXPECT_THROW(Blurred(Noise(), 1e30), std::bad_alloc);
    // Must come after the check above, which would otherwise meet the abort instead. The flag
    // lives in the fixture, so it does not reach other tests.
    abortTester.Abort();
    EXPECT_THROW(Blurred(Noise(), 3), RenderAbortException);
}

// Set starts again from the defaults, so no expectation inherits keys from the one before. The
// lengths scale with the mean side, (6000 + 4000) / 2 = 5000: clarity gets 5000 / 150 and the full
// focus blur 5000 * 0.05 = 250.
TEST_F(Focus, RadiiAndMarginFollowThePictureSize)
{
    const IntRect picture(0, 0, 6000, 4000);
    EXPECT_EQ(LookMargin(params, picture), 29);
    EXPECT_FLOAT_EQ(SharpenRadius(params, picture), 3.125F);
    EXPECT_EQ(LookMargin(Set({{Key::SharpenAmount, 10.0}, {Key::HalationOpacity, 5}}), picture), 120 + 2);
    EXPECT_FLOAT_EQ(ClarityRadius(Set({{Key::Denoise, 100}}), picture), 5000.F / 150);
    EXPECT_FLOAT_EQ(FocusBlurRadius(Set({{Key::BlurOpacity, 100}, {Key::BlurRadius, 100.0}}), picture), 250);
    EXPECT_EQ(FocusBlurRadius(Set({{Key::BlurOpacity, 100}, {Key::EnableFocus, false}}), picture), 0);
}

TEST_F(Focus, SharpeningAddsDetailAboveASoftThreshold)
{
    // The radius follows this size and not that of the small noise image; 6000 x 4000 gives the
    // 3.125 used for `blurred`.
    SetPicture({0, 0, 6000, 4000});
    const Image<float> source = Noise();
    const Image<float> blurred = Blurred(source, 3.125);
    // The threshold is a ramp 100 / 255 wide, centred on a difference of 0.1: there detail is
    // added at half strength, from about 0.296 on in full, and near zero still at about 15 %.
    const auto sharpened = [](double v, double blur) {
        return v + (v - blur) * 2 * Smooth((std::abs(v - blur) - 0.1 + 50.0 / 255) / (100.0 / 255));
    };
    const auto brightness = [](const Color& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; };

    for (const bool brightnessOnly : {false, true}) {
        const auto operation = FocusWith(
            {{Key::SharpenAmount, 40.0}, {Key::SharpenThreshold, 10.0}, {Key::SharpenBrightnessOnly, brightnessOnly}});
        ExpectFormula(source, operation, [&](Color color, int x, int y) {
            const Color blur = ColorAt(blurred, x, y);
            const double l = brightness(color);
            // In the brightness mode the three channels are scaled by one factor, which keeps
            // their ratios. Noise contains black pixels, where l = 0 would divide by zero, so
            // those stay as they are.
            for (int c = 0; c < 3; ++c)
                color[c] = !brightnessOnly ? sharpened(color[c], blur[c])
                           : l > 0         ? color[c] * sharpened(l, brightness(blur)) / l
                                           : color[c];
            return color;
        });
    }
}

TEST_F(Focus, SharpeningLeavesAlphaAlone)
{
    SetPicture({0, 0, 6000, 4000});
    const Image<float> source = Noise(PixelOrganization::RGB(true));
    Image<float> image(source.Clone());
    FocusWith({{Key::SharpenAmount, 40.0}})(image);
    EXPECT_NE(image.At(30, 20)[0], source.At(30, 20)[0]);
    EXPECT_EQ(image.At(30, 20)[3], source.At(30, 20)[3]);
}

TEST_F(Focus, LensBlurFadesInTowardsTheCorners)
{
    SetPicture({0, 0, 80, 50});
    const Image<float> source = Noise(PixelOrganization::Gray());
    const Image<float> blurred = Blurred(source, 65 * 0.05);
    ExpectFormula(source, FocusWith({{Key::BlurOpacity, 100}, {Key::BlurRadius, 100.0}, {Key::BlurLens, 100}}),
                  [&](Color c, int x, int y) {
                      // d is 0 up to about 9 pixels from the centre and grows outwards. The weight
                      // 6 / (3 - d) - 2 runs from 0 at d = 0 through 0.4 at d = 0.5 to 1 at d = 1.
                      const double d = Unit(std::hypot(x - 40, y - 25) / 32.5 * std::sqrt(2) - 0.4);
                      return Color{c[0] + (*blurred.At(x, y) - c[0]) * (6 / (1 - d + 2) - 2)};
                  });
}

TEST_F(Focus, HalationScreensTheBlurredHighlights)
{
    SetPicture({0, 0, 600, 400});
    const Image<float> source = Noise();
    Image<float> highlights(source.Clone());
    for (int y = source.rect.top; y < source.rect.bottom; ++y) {
        // Highlights start at 0.6: 0.8 becomes 0.5 and 1 stays 1. They are picked out before the
        // blur, so darker samples add no glow of their own.
        for (float& v : highlights.Row(y))
            v = float(Smooth((v - 0.6) / 0.4));
    }
    const Image<float> glow = Blurred(highlights, 2);

    ExpectFormula(source, FocusWith({{Key::HalationOpacity, 70}, {Key::EnableFocus, false}}),
                  [&](Color c, int x, int y) {
                      for (int i = 0; i < 3; ++i)
                          c[i] += Unit(glow.At(x, y)[i] * 0.7) * (1 - c[i]);
                      return c;
                  });

    Set({{Key::HalationOpacity, 70}, {Key::EnableInfrared, false}});
    EXPECT_FALSE(FocusSettings::From(context));
}

} // namespace
