/*
 * Checks the basic tone steps, from contrast and exposure to vibrance and clarity, and the picture
 * statistics that some of them build on. Most tests make a settings object from slider values,
 * bind it to the function that applies it, run single colours through that and compare them with
 * numbers or formulas written out here. Clarity is compared over a noise picture with a plain
 * edge-aware filter. The statistics are checked on small strips with known contents, and then on a
 * larger picture measured whole and in parts.
 */
#include "OperationTest.h"

#include "look/operations/Clarity.h"
#include "look/operations/Contrast.h"
#include "look/operations/Exposure.h"
#include "look/operations/ShadowsHighlights.h"
#include "look/operations/Vibrance.h"

namespace {

using BasicTone = OperationTest;

Color Gray(double v)
{
    return {v, v, v};
}

/// Statistics whose pivot is exactly 0.5.
ImageStatistics Centred()
{
    ImageStatistics statistics;
    // The steepness test below pairs this mean with a pivot of 0.5, where means of 0.02 and 0.9
    // end at the limits 0.4 and 0.6.
    statistics.mean = {0.44F, 0.44F, 0.44F};
    return statistics;
}

TEST_F(BasicTone, ContrastAndRangeFollowTheirCurves)
{
    // Key, slider amount, input and expected output. Contrast 50 follows the cubic of the next
    // test with k = 50 / 33.3 = 1.5015 and a = -1.001: at 0.1 that is ((-0.1001 + 1.5015) * 0.1 +
    // 0.4995) * 0.1 = 0.06396.
    const std::tuple<FourCC, int, double, double> cases[] = {
        {Key::Contrast, 50, 0.1, 0.06396},  {Key::Contrast, 50, 0.25, 0.20308},   {Key::Contrast, 50, 0.75, 0.79692},
        {Key::Contrast, -50, 0.1, 0.14249}, {Key::Contrast, -50, 0.75, 0.70279},  {Key::Contrast, -100, 0.9, 0.81502},
        {Key::Shadows, -100, 0.1, 0},       {Key::Shadows, -100, 0.5, 0.375},     {Key::Highlights, 100, 0.3, 0.36},
        {Key::Highlights, 100, 0.6, 0.75},  {Key::Highlights, 100, 0.8, 0.99259}, {Key::Highlights, 100, 0.9, 1},
    };
    for (const auto& [key, amount, in, out] : cases) {
        const auto settings = ContrastSettings::From(Set({{key, amount}}), Centred()).value();
        ExpectNear(Applied(Gray(in), std::bind_front(ApplyContrastAndRange, settings)), Gray(out));
    }
    // Lifted shadows and lowered highlights are no work for this step, so it yields no settings;
    // `ShadowsHighlightsCurve` takes those directions in a later test.
    EXPECT_FALSE(ContrastSettings::From(Set({{Key::Shadows, 40}, {Key::Highlights, -30}}), Centred()));
}

TEST_F(BasicTone, ContrastSteepensNoFurtherThanTheCurveStaysRising)
{
    // The pivot follows the mean brightness within 0.4..0.6; the cubic through (0,0) and (1,1) with slope k at the
    // origin, a = -k / (p + 1), rises everywhere only while k <= (1 + p) / p.
    const auto cubic = [](double k, double pivot, double v) {
        // This choice of `a` also makes the curve cross the diagonal at the pivot: the terms a *
        // (p * p - 1) and k * (p - 1) cancel, so cubic(k, p, p) is p.
        const double a = -k / (pivot + 1);
        return ((a * v + k) * v + 1 - a - k) * v;
    };
    // Mean, pivot and the steepness that full contrast reaches, which is the smaller of 100 / 33.3
    // = 3.003 and (1 + p) / p. The limit is 3.5 at a pivot of 0.4, so 3.003 stands there; it is
    // 2.667 at 0.6 and 3 at 0.5, where it takes over.
    const std::tuple<float, double, double> cases[] = {
        {0.02F, 0.4, 100 / 33.3}, {0.9F, 0.6, 1.6 / 0.6}, {0.44F, 0.5, 3}};
    for (const auto& [mean, pivot, steepness] : cases) {
        ImageStatistics statistics;
        statistics.mean = {mean, mean, mean};
        const auto settings = ContrastSettings::From(Set({{Key::Contrast, 100}}), statistics).value();
        for (const double v : {0.1, 0.3, 0.8})
            ExpectNear(Applied(Gray(v), std::bind_front(ApplyContrastAndRange, settings)),
                       Gray(cubic(steepness, pivot, v)));
    }
}

TEST_F(BasicTone, ContrastKeepsTheHue)
{
    const auto settings = ContrastSettings::From(Set({{Key::Contrast, 50}}), Centred()).value();
    // The largest and smallest channels follow the curve, and the middle one keeps its relative
    // place between them: 0.15 / 0.65 of the way, about 0.2331. The curve alone would give 0.20308
    // and so shift the hue.
    const double middle = 0.06396 + (0.25 - 0.1) / (0.75 - 0.1) * (0.79692 - 0.06396);
    ExpectNear(Applied({0.25, 0.75, 0.1}, std::bind_front(ApplyContrastAndRange, settings)),
               {middle, 0.79692, 0.06396});
}

TEST_F(BasicTone, ExposureScalesShadowsAndSparesWhiteWhenBrightening)
{
    const auto expose = [](double v, float exposure, ColorSpaceId space = ColorSpaceId::ProPhotoRGB) {
        return Applied(Gray(v), std::bind_front(ApplyExposure, ExposureSettings::From(exposure, space).value()));
    };
    ExpectNear(expose(1, -1), Gray(0.75625));
    // A stop down leaves 0.35 of the value untouched and halves the other 0.65, so 0.4 becomes 0.4
    // * 0.675 = 0.27.
    ExpectNear(expose(0.4, -1), Gray(0.4 * (0.35 + 0.65 / 2)));
    ExpectNear(expose(0.1, 1), Gray(0.1 * std::pow(1.65, 1 / 0.88)), 2 * kOneCode);
    ExpectNear(expose(0.02, 3), Gray(0.02 * std::pow(1.95 * 2, 1 / 0.88)), 4 * kOneCode);
    ExpectNear(expose(1, 3), Gray(1));
    // The same darkening, expressed in a space with another exponent: 0.75625 at 1.8 becomes about
    // 0.7957 at 2.2.
    ExpectNear(expose(1, -1, ColorSpaceId::SRGB), Gray(std::pow(0.75625, 1.8 / 2.2)), 1e-3);
    EXPECT_FALSE(ExposureSettings::From(0, ColorSpaceId::ProPhotoRGB));
}

TEST_F(BasicTone, ShadowsAndHighlightsMoveTheirOwnEndOfTheRange)
{
    // The second argument is a default set of statistics, so the gains expected below don't depend
    // on a picture.
    const auto curveFor = [&](int shadows, int highlights) {
        return ShadowsHighlightsCurve::From(Set({{Key::Shadows, shadows}, {Key::Highlights, highlights}}), {}).value();
    };
    const auto lift = curveFor(100, 0);
    const auto recovery = curveFor(0, -100);

    // The gains of the default statistics, times the targets' offsets; equalisation adds a little.
    EXPECT_NEAR(lift.offsets[5], 0.3193 * 0.98 * 0.04941, 1e-4);
    EXPECT_NEAR(lift.offsets[51], 0.3193 * 0.9 * 0.32346, 1e-3);
    EXPECT_NEAR(recovery.offsets[255], 0.6003 * -0.10137, 1e-4);
    EXPECT_NEAR(recovery.offsets[180], 0.6003 * 0.9 * -0.23971, 1e-3);
    // The lift has ended at entry 181 and the recovery has not begun at entry 77; between them
    // both can act, which is why their weights are shared when both sliders are set.
    EXPECT_EQ(lift.offsets[181], 0);
    EXPECT_EQ(recovery.offsets[77], 0);
    EXPECT_NEAR(curveFor(100, -100).offsets[51], lift.offsets[51] * 0.3 / 1.3, 1e-6);

    // The offsets are indexed by brightness in steps of 1/255, so 0.2 reads entry 51.
    ExpectNear(Applied(Gray(0.2), std::bind_front(RecoverShadowsHighlights, lift)), Gray(0.2 + lift.offsets[51]));
    ExpectNear(Applied({1, 0.3, 0}, std::bind_front(RecoverShadowsHighlights, recovery)), {1, 0.3, 0});
}

TEST_F(BasicTone, SaturationStopsWhereAChannelWouldClip)
{
    // Doubling the distance from the mean 0.5 would send 0.9 to 1.3. The factor stops at 0.5 / 0.4
    // = 1.25 for all three channels, which keeps their proportions; the milder colour on the next
    // line has room for the full factor of 2.
    ExpectNear(Applied({0.9, 0.5, 0.1}, std::bind_front(ApplyBasicSaturation, 1.F)), {1, 0.5, 0});
    ExpectNear(Applied({0.6, 0.5, 0.4}, std::bind_front(ApplyBasicSaturation, 1.F)), {0.7, 0.5, 0.3});
    ExpectNear(Applied({0.9, 0.5, 0.1}, std::bind_front(ApplyBasicSaturation, -1.F)), Gray(0.5));
}

// Takes the components as linear light in sRGB primaries, without decoding them, and returns CIE
// lightness, chroma and hue angle in radians. The divisors are the white point, so grey gets a
// chroma of nearly 0.
Color LightnessChromaHue(const Color& c)
{
    // The straight piece near black meets the cube root at the threshold, where both give about
    // 0.2069.
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : (903.3 * t + 16) / 116; };
    const double x = f((0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047);
    const double y = f(0.2126729 * c[0] + 0.7151522 * c[1] + 0.072175 * c[2]);
    const double z = f((0.0193339 * c[0] + 0.119192 * c[1] + 0.9503041 * c[2]) / 1.08883);
    return {116 * y - 16, std::hypot(500 * (x - y), 200 * (y - z)), std::atan2(200 * (y - z), 500 * (x - y))};
}

TEST_F(BasicTone, VibranceChangesChromaAloneAndSparesSkin)
{
    const Color sky{0.15, 0.18, 0.4};
    const Color skin{0.6, 0.3, 0.2};
    // Colour, slider, span and power of the chroma curve. Chroma 10 and chroma 10 + span stay
    // fixed. With a span of 90, a chroma of 32.5 is a quarter of the way: power 0.5 lifts it to
    // 55, the gentler 0.7 used for skin only to about 44.
    const std::tuple<Color, float, double, double> cases[] = {
        {sky, 1, 90, 0.5}, {skin, 1, 90, 0.7}, {sky, -1, 130, 2.5}};
    for (const auto& [color, amount, span, power] : cases) {
        const auto [lightness, chroma, hue] = LightnessChromaHue(color);
        ExpectNear(LightnessChromaHue(Applied(color, std::bind_front(ApplyVibrance, amount))),
                   {lightness, std::pow((chroma - 10) / span, power) * span + 10, hue}, 1e-3);
    }
    // This colour is almost neutral, with a chroma of about 2. Below 10 the curve's base would be
    // negative, and such colours are expected back unchanged.
    ExpectNear(Applied({0.5, 0.5, 0.52}, std::bind_front(ApplyVibrance, 1.F)), {0.5, 0.5, 0.52});
    ExpectNear(Applied(Gray(0), std::bind_front(ApplyVibrance, 1.F)), Gray(0));
}

TEST_F(BasicTone, ClaritySettingsFollowTheSlider)
{
    const auto settings = [&](int amount) { return ClaritySettings::From(Set({{Key::Clarity, amount}})).value(); };
    EXPECT_NEAR(ClaritySmoothingRadius(settings(50), {0, 0, 3000, 2000}), 83.33, 0.01);
    EXPECT_FLOAT_EQ(settings(50).rangeSigma, 0.6F);
    EXPECT_FLOAT_EQ(settings(-100).gain, -0.6F);
    // The gain isn't proportional to the slider: 10 already gives 0.23, while -100 gives -0.6.
    EXPECT_FLOAT_EQ(settings(10).gain, 0.23F);
}

/// The edge-aware smoothing of a brightness plane, one sample at a time.
std::vector<float> SmoothPlainly(const std::vector<float>& plane, int width, float sigma, float rangeSigma)
{
    // The weights are taken from the untouched `plane` while the copy is smoothed, so smoothing
    // the rows doesn't blur the edges that steer the columns.
    std::vector<float> smoothed = plane;
    // Filters one line in place, given by its first index, the distance between samples and their
    // number. It needs at least two samples, because a weight is made from a pair.
    const auto pass = [&](int first, int step, int count) {
        const auto weight = [&](int i) {
            // The last sample has no successor, so it uses the pair before it.
            const int at = first + std::min(i, count - 2) * step;
            const float gradient = 1 + sigma / rangeSigma * std::abs(plane[at + step] - plane[at]);
            // The weight is read as from a table of 1000 entries spanning exponents 0 to 7, hence
            // the floor. For a sigma of 10 in a flat area the index is floor(20.2) = 20 and the
            // weight exp(-0.14), about 0.87. A steep edge raises the index, and from 1000 on
            // nothing passes across.
            const float index = std::floor(gradient * (1000 * (1.4142135F / sigma) / 7));
            return index < 1000 ? std::exp(-index / 1000 * 7) : 0;
        };
        const auto at = [&](int i) -> float& { return smoothed[first + i * step]; };
        for (int i = 1; i < count; ++i)
            at(i) += weight(i) * (at(i - 1) - at(i));
        // The way back evens out the one-sided trail of the way forth. It uses `weight(i + 1)`,
        // one pair further along than the forward loop does for the same sample.
        for (int i = count - 2; i >= 0; --i)
            at(i) += weight(i + 1) * (at(i + 1) - at(i));
    };
    const int height = static_cast<int>(plane.size()) / width;
    for (int y = 0; y < height; ++y)
        pass(y * width, 1, width);
    for (int x = 0; x < width; ++x)
        pass(x, width, height);
    return smoothed;
}

TEST_F(BasicTone, ClarityMatchesThePlainFilter)
{
    const ClaritySettings settings{.gain = 0.6F, .radiusUnits = 400, .rangeSigma = 0.6F};
    const Image<float> source = Noise(PixelOrganization::RGB(true));
    const IntRect rect = source.rect;

    std::vector<float> brightness;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            brightness.push_back(0.299F * source.At(x, y)[0] + 0.587F * source.At(x, y)[1] +
                                 0.114F * source.At(x, y)[2]);
    }
    const auto smoothed = SmoothPlainly(brightness, rect.Width(), ClaritySmoothingRadius(settings, rect), 0.6F);

    ExpectFormula(
        source, [&](OVImageBuffer& image) { ApplyClarity(settings, image, abortTester); },
        [&](Color c, int x, int y) {
            const int i = (y - rect.top) * rect.Width() + x - rect.left;
            const double l = brightness[i];
            // The same detail is added to the three channels, so their differences survive until
            // one is clamped. A flat area at 0.5 gives 0.1 * 0.5 - 0.05 = 0 and doesn't change,
            // while flat white would gain 0.6 * 0.9 * 0.05 = 0.027.
            const double detail = 0.6 * (1.2 - 0.3 * l) * (0.95 * (l - smoothed[i]) + 0.1 * l - 0.05);
            return Color{Unit(c[0] + detail), Unit(c[1] + detail), Unit(c[2] + detail)};
        });
}

TEST_F(BasicTone, StatisticsSortSamplesByLumaAndWeighStripsAsStated)
{
    EXPECT_EQ(GlobalStatsStep({0, 0, 1000, 800}), 18);
    EXPECT_EQ(GlobalStatsStep({0, 0, 600, 300}), 10);

    Image<std::uint8_t> strip(PixelOrganization::RGB(), {0, 0, 5, 1});
    const std::uint8_t samples[] = {255, 255, 255, 128, 127, 127, 220, 150, 120, 220, 150, 160, 51, 0, 0};
    std::ranges::copy(samples, strip.At(0, 0));
    const GlobalStatsRecord wide = ComputeGlobalStats(strip, 1, abortTester);
    EXPECT_EQ(wide.upper.count, 3);
    EXPECT_EQ(wide.band.count, 1);
    EXPECT_FLOAT_EQ(wide.shadowFraction, 0.2F);

    // A step of 10 on a strip five pixels wide samples just the first pixel, which is white.
    const GlobalStatsRecord white = ComputeGlobalStats(strip, 10, abortTester);
    const ImageStatistics statistics = AggregateImageStatistics(std::array{wide, white});
    // Fractions are averaged record by record, so one sample weighs as much here as five. The mean
    // below is weighed by samples instead: six of them, five from the first record and one from
    // the second.
    EXPECT_FLOAT_EQ(statistics.highlightFraction, (0.2F + 1) / 2);
    EXPECT_FLOAT_EQ(statistics.mean[0], (255 + 128 + 220 + 220 + 51 + 255) / 255.F / 6);
    EXPECT_EQ(AggregateImageStatistics({}).mean[1], 0.5F);
}

TEST_F(BasicTone, LocalSpreadLiesBetweenTwoPercentilesOfTheWindow)
{
    Image<std::uint16_t> strip(PixelOrganization::RGB(), {0, 0, 23, 23});
    for (int i = 0; i < 529; ++i)
        std::fill_n(strip.At(i % 23, i / 23), 3, i * 100 % 529 * 60);
    // The strip is a single window of 23 by 23 = 529 pixels. As 100 and 529 share no factor, the
    // values are 0 to 528 times 60, each once, so rank n holds n * 60 and the expected spread lies
    // between ranks 105 and 424.
    EXPECT_FLOAT_EQ(LocalPercentileSpread(strip, 10, abortTester), (424 - 105) * 60 / 65535.F);
    // With 22 rows no window fits, and the spread is 0.
    EXPECT_EQ(LocalPercentileSpread({strip, {0, 0, 23, 22}}, 10, abortTester), 0);
}

/// Parts of a picture measured apart add up to the picture measured whole: one grid of samples from its top-left
/// corner, and the windows wherever they fit in the picture, also across the borders of the parts.
TEST_F(BasicTone, StatisticsOfPartsAddUpToThoseOfTheWholePicture)
{
    // The corner is off the origin, so a grid counted from 0 instead of from the corner would pick
    // other samples.
    const IntRect rect(3, 5, 160, 138);
    Image<std::uint16_t> picture(PixelOrganization::RGB(), rect);
    std::mt19937 random(11);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            for (int c = 0; c < 3; ++c)
                picture.At(x, y)[c] = std::uint16_t((x * 300 + y * 100 * c + int(random() % 9000)) % 65536);
        }
    }
    constexpr int kStep = 10;

    // The measures as written, over the whole picture.
    double sumR = 0, squaresG = 0, highlights = 0, spreads = 0;
    int samples = 0, windows = 0;
    for (int y = rect.top; y < rect.bottom; y += kStep) {
        for (int x = rect.left; x < rect.right; x += kStep) {
            const std::uint16_t* p = picture.At(x, y);
            sumR += p[0];
            squaresG += double(p[1]) * p[1];
            // 52428 is 0.8 * 65535. Float addition depends on its grouping, so another order of
            // the three terms could tip a sample that lies right at the limit.
            highlights += (p[1] * 0.6F + p[0] * 0.3F) + p[2] * 0.1F >= 52428;
            ++samples;
        }
    }
    // Centres stay 11 pixels inside the border so that the window of 23 fits: here 14 by 12 = 168
    // windows, against 16 by 14 = 224 single samples.
    for (int y = rect.top + 11; y < rect.bottom - 11; y += kStep) {
        for (int x = rect.left + 11; x < rect.right - 11; x += kStep) {
            double weighed = 0;
            for (const auto& [channel, weight] : {std::pair{2, 0.1}, {1, 0.6}, {0, 0.3}}) {
                std::vector<int> window;
                for (int v = y - 11; v <= y + 11; ++v) {
                    for (int u = x - 11; u <= x + 11; ++u)
                        window.push_back(picture.At(u, v)[channel]);
                }
                std::ranges::sort(window);
                weighed += (window[529 - 105] - window[105]) * weight;
            }
            spreads += weighed;
            ++windows;
        }
    }

    const auto measured = [&](int parts) {
        GlobalStatsSums total;
        // The whole picture is handed over along with the rows, so a window centred near the
        // border of a part can read beyond it.
        for (const IntRect& rows : rect.DivideIntoHorizontalStrips(parts)) {
            GlobalStatsSums sums = SumGlobalStats(picture, rows, kStep, abortTester);
            AddLocalSpreads(picture, rows, kStep, abortTester, sums);
            total += sums;
        }
        // Scaling comes once, after the sums of the parts have been added up.
        return total.Record(65535);
    };
    const GlobalStatsRecord whole = measured(1);
    // Without some samples above the limit and some below it, the fraction would be 0 or 1 and
    // prove little.
    ASSERT_GT(highlights, 0);
    ASSERT_LT(highlights, samples);
    EXPECT_EQ(whole.all.count, samples);
    EXPECT_FLOAT_EQ(whole.all.sum[0], float(sumR / 65535));
    EXPECT_FLOAT_EQ(whole.squares.sum[1], float(squaresG / 65535 / 65535));
    EXPECT_FLOAT_EQ(whole.highlightFraction, float(highlights / samples));
    EXPECT_FLOAT_EQ(whole.localSpread, float(spreads / windows / 65535));
    // 15 parts of 133 rows are about nine rows each, less than the sampling step and the window;
    // 200 parts are more than there are rows. The comparisons are exact, so splitting may not
    // change even the last bit.
    for (const int parts : {4, 15, 200}) {
        const GlobalStatsRecord record = measured(parts);
        for (const auto field : {&GlobalStatsRecord::all, &GlobalStatsRecord::squares, &GlobalStatsRecord::upper,
                                 &GlobalStatsRecord::lower, &GlobalStatsRecord::band}) {
            EXPECT_EQ((record.*field).sum, (whole.*field).sum) << parts << " parts";
            EXPECT_EQ((record.*field).count, (whole.*field).count) << parts << " parts";
        }
        EXPECT_EQ(record.highlightFraction, whole.highlightFraction) << parts << " parts";
        EXPECT_EQ(record.shadowFraction, whole.shadowFraction) << parts << " parts";
        EXPECT_EQ(record.localSpread, whole.localSpread) << parts << " parts";
    }
}

} // namespace
