/*
 * Feeds synthetic scenes through the demosaicing methods and compares what comes back with the
 * scene itself. A scene is a function from a pixel's x and y to its colour. MosaicOf samples it
 * through a filter pattern, a method fills in the tile in place, and CompareWithScene measures the
 * error inside a border. The parameterised tests run over the whole method table with limits taken
 * from each row, while the later tests pin single methods to written-out formulas, exact numbers
 * or refusals.
 */
#include "raw/demosaic/Demosaic.h"
#include "raw/demosaic/AmazeWrittenOut.h"
#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/XTransMethods.h"
#include "raw/fixtures/Mosaics.h"
#include "raw/fixtures/TestDng.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace {

// One row of the method table: how to call a method and how much error the shared tests allow it.
// The number is cast to the Bayer or the X-Trans enumeration depending on xTrans, so the same
// number means different methods in the two families.
struct Method {
    const char* name;
    bool xTrans;
    int number;
    int border;       ///< From here on the result is complete.
    int tolerance;    ///< On a flat colour.
    bool beatsLinear; ///< On a picture with edges. The kernel methods sharpen, which counts as error.
    DemosaicContext context{};

    // For X-Trans a phase moves the pattern's start by different amounts along its two axes, so
    // phases 0 to 3 start at (0, 0), (1, 2), (2, 4) and (3, 6). Pattern and mosaic must use the
    // same phase, or samples are read as the wrong colour.
    CfaPattern Pattern(int phase) const
    {
        return xTrans ? XTransTestPattern().StartingAt(phase, 2 * phase) : BayerTestPattern(phase);
    }

    // Builds a fresh mosaic for each call and returns it demosaiced in place. The tile keeps the
    // coordinates of rect, so results are addressed by scene position and not from zero.
    OVImageBuffer Run(const TestScene& scene, const IntRect& rect, int phase = 0) const
    {
        OVImageBuffer tile = MosaicOf(scene, Pattern(phase), rect);
        const DemosaicResult result = xTrans
                                          ? DemosaicXTrans(context, tile, Pattern(phase), XTransDemosaicMethod{number})
                                          : DemosaicBayer(context, tile, Pattern(phase), BayerDemosaicMethod{number});
        // A method may decline only a tile that is less than two pixels wide or high; on anything
        // larger a result other than Done fails the calling test.
        EXPECT_TRUE(result == DemosaicResult::Done || std::min(rect.Width(), rect.Height()) < 2);
        return tile;
    }
};

const Method kBilinear{"Bilinear", false, 1, 0, 0, false};
const Method kGradientVote{"GradientVote", false, 2, 4, 0, true};
const Method kKernelPair{"KernelPair", false, 6, 5, 0, false};
const Method kHomogeneity{"Homogeneity", false, 3, 6, 0, true};
const Method kXTransLinear{"XTransLinear", true, 1, 2, 0, false};
// The named rows are copied in, so they have to be defined above this table. Rows that share a
// family and number differ in their context, as the two with Bayer number 2 do. A name also
// becomes the test's name, so it must be unique and made of letters, digits or underscores.
const Method kMethods[] = {
    {"Replicate", false, 0, 1, 0, false},
    kBilinear,
    kGradientVote,
    {"GradientVoteByLuminance", false, 2, 6, 1, false, {.smoothing = false}},
    kHomogeneity,
    {"KernelCosine", false, 4, 8, 4, false},
    {"KernelWeighted", false, 5, 8, 4, false},
    kKernelPair,
    {"KernelMultiPass", false, 7, 8, 4, false},
    {"Lmmse", false, 8, 8, 2, true},
    {"Amaze", false, 9, 0, 2, true},
    {"TwoPass", false, 10, 3, 0, true},
    kXTransLinear,
    {"XTransGradient", true, 2, 4, 0, true},
    {"XTransGradientSmoothed", true, 2, 6, 0, false, {.smoothing = false}},
    {"Markesteijn", true, 3, 0, 0, true},
    {"XTransRefined", true, 4, 4, 0, true},
};

TestScene Flat(TestRgb colour)
{
    return [colour](int, int) { return colour; };
}

/// Rings of a nearly grey colour, with edges in every direction.
TestRgb Rings(int x, int y)
{
    // The tanh flattens the sine into plateaus with steep flanks. Level stays within about 30000
    // plus or minus 21900, so even blue, 4000 lower, never goes below zero. A ring repeats every
    // 15.7 pixels, which is 2.5 times 2 pi.
    const int level = static_cast<int>(30000 + 22000 * std::tanh(3 * std::sin(std::hypot(x - 50, y - 45) / 2.5)));
    return {level - 2000, level, level - 4000};
}

/// Unrelated samples over the whole range, the extremes among them.
TestRgb Noise(int x, int y)
{
    // Works in unsigned arithmetic, where overflow wraps by definition. The shift leaves 17 bits,
    // so the value before clamping runs from -32768 to 98303 and a large share of the samples
    // lands exactly on an end of the range. The salt makes the three channels differ at one pixel.
    const auto hash = [&](unsigned salt) {
        const unsigned mixed = (x * 73856093U ^ y * 19349663U ^ salt) * 2654435761U;
        return int{ClampToRaw(static_cast<int>(mixed >> 15) - 32768)};
    };
    return {hash(1), hash(77), hash(4242)};
}

class EveryMethod : public testing::TestWithParam<Method> {};

// On a constant scene any deviation comes from the method: a misread phase, a wrong weight or a
// block boundary handled differently from the interior.
TEST_P(EveryMethod, ReturnsAFlatColourInEveryPhaseAndAcrossBlockSeams)
{
    const Method& method = GetParam();
    const TestScene scene = Flat({9000, 30000, 18000});
    for (int phase = 0; phase < 4; ++phase) {
        // The tiles are 530 x 30 and 31 x 530, long in one direction each to reach the seams while
        // staying cheap. Their corners lie off the origin, so code that takes a tile to begin at
        // 0, 0 fails here.
        for (const IntRect rect : {IntRect(3, 5, 533, 35), IntRect(8, 1, 39, 531)})
            EXPECT_LE(CompareWithScene(method.Run(scene, rect, phase), scene, method.border).largest, method.tolerance);
    }
}

// Judges each method against the linear method of its own family in the same phase. One marked as
// better must come in at least 10 percent below that mean error; the others may reach three times
// it.
TEST_P(EveryMethod, FollowsEdges)
{
    const Method& method = GetParam();
    const auto error = [](const Method& m, int phase) {
        return CompareWithScene(m.Run(Rings, {1, 1, 100, 90}, phase), Rings, 8).mean;
    };
    for (int phase = 0; phase < 4; ++phase) {
        const double linear = error(method.xTrans ? kXTransLinear : kBilinear, phase);
        EXPECT_LT(error(method, phase), method.beatsLinear ? 0.9 * linear : 3 * linear);
    }
}

/// A photograph of weathered wood from a Debian package of the test list: fine grain in every direction, some of it
/// out of focus. Its 256 x 256 centre, as a sensor sees it.
const QImage& Photograph()
{
    // Loaded once, on first use, and shared by all methods. A file that can't be read gives a null
    // image that stays null through the copy and the conversion, which the test checks before
    // using it.
    static const QImage picture = QImage("/usr/share/backgrounds/mate/nature/Wood.jpg")
                                      .copy(1152, 672, 256, 256)
                                      .convertToFormat(QImage::Format_RGB32);
    return picture;
}

// Unlike the rings, real grain gives no guaranteed lead, so a better method has only to stay below
// the linear error, without the margin of 10 percent. Ten pixels on each side are left out of the
// mean.
TEST_P(EveryMethod, FollowsAPhotograph)
{
    ASSERT_FALSE(Photograph().isNull()) << "the photograph of the package mate-backgrounds is missing";
    const Method& method = GetParam();
    const TestScene photograph = SceneOfPicture(Photograph());
    const auto error = [&](const Method& m) {
        return CompareWithScene(m.Run(photograph, {0, 0, 256, 256}), photograph, 10).mean;
    };
    const double linear = error(method.xTrans ? kXTransLinear : kBilinear);
    EXPECT_LT(error(method), method.beatsLinear ? linear : 3 * linear);
}

// Demosaics the same samples twice, once as a tile of their own and once as a view inside a larger
// buffer, and requires identical pixels. This catches reads beyond the tile, writes beyond it and
// arithmetic on absolute coordinates.
TEST_P(EveryMethod, DependsOnNeitherPositionNorSurroundingsOfTheTile)
{
    const Method& method = GetParam();
    // The sizes go down to a single pixel, well below the borders in the method table, so the
    // paths for tiles without any complete interior are run as well.
    for (int height = 1; height <= 25; height += 2) {
        for (const int width : {1, 2, 3, 4, 6, 9, 12, 17, 24}) {
            const IntRect rect(13, 7, 13 + width, 7 + height);
            const OVImageBuffer alone = method.Run(Noise, rect);

            // As a view, twelve pixels further on, amid pixels that it must leave alone.
            const TestScene moved = [](int x, int y) { return Noise(x - 12, y - 12); };
            // Twelve is a multiple of both the Bayer period of 2 and the X-Trans period of 6, so
            // each sample keeps its filter colour after the move. The tile at 13, 7 comes to lie
            // at 25, 19, inside a frame two pixels wide.
            OVImageBuffer whole = MosaicOf(moved, method.Pattern(0), rect.OffsetEx({12, 12}).Expanded(2));
            // Taken before the method runs, so the frame in it still holds the untouched mosaic.
            OVImageBuffer expected = whole.Clone();
            OVImageBuffer view(whole, whole.rect.Expanded(-2));
            method.xTrans ? DemosaicXTrans(method.context, view, method.Pattern(0), XTransDemosaicMethod{method.number})
                          : DemosaicBayer(method.context, view, method.Pattern(0), BayerDemosaicMethod{method.number});
            OVImageBuffer shifted = alone;
            // Only the coordinates change, which lets CopyFrom put the pixels of the separate run
            // at the place of the view. Comparing whole with expected then checks the result and
            // the frame together.
            shifted.rect = view.rect;
            expected.CopyFrom(view.rect, shifted);
            ASSERT_TRUE(SamePixels(whole, expected)) << width << " x " << height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Demosaic, EveryMethod, testing::ValuesIn(kMethods),
                         [](const auto& info) { return info.param.name; });

// A refusal has to come before the first write: each tile is compared with its input afterwards.
TEST(Demosaic, RefusesWhatItCannotIndexSafely)
{
    const OVImageBuffer input = MosaicOf(Noise, BayerTestPattern(), {0, 0, 30, 30});
    // In order: no rows, a period of 3, rows of unequal length, three greens without a red, both
    // greens in one row, no blue, and a number that is no colour. The last pattern has the 6 x 6
    // size of X-Trans but contains a 3.
    const std::vector<std::vector<int>> badPatterns[] = {
        {},
        {{0, 1, 0}, {1, 2, 1}, {0, 1, 0}},
        {{0, 1}, {1}},
        {{1, 1}, {1, 2}},
        {{1, 1}, {0, 2}},
        {{0, 1}, {1, 0}},
        {{7, 1}, {1, 2}},
        // Lower rows unlike the top cell, which every Bayer method repeats: a flat colour would come back off by
        // up to 19000 codes.
        {{0, 1, 0, 1}, {1, 2, 1, 2}, {2, 1, 2, 1}, {1, 0, 1, 0}},
        std::vector(6, std::vector{0, 1, 2, 3, 1, 1}),
    };
    for (const auto& rows : badPatterns) {
        OVImageBuffer tile = input.Clone();
        EXPECT_EQ(DemosaicBayer({}, tile, CfaPattern(rows), BayerDemosaicMethod::TwoPass), DemosaicResult::Refused);
        EXPECT_EQ(DemosaicXTrans({}, tile, CfaPattern(rows), XTransDemosaicMethod::Linear), DemosaicResult::Refused);
        EXPECT_TRUE(SamePixels(tile, input));
    }

    // The pattern is a good one here, so the refusal must come from the pixel layout of the
    // buffer.
    for (OVImageBuffer tile : {OVImageBuffer(PixelOrganization::RGB(), input.rect, 1),
                               OVImageBuffer(PixelOrganization::RGB(true), input.rect, 2)})
        EXPECT_EQ(DemosaicBayer({}, tile, BayerTestPattern(), BayerDemosaicMethod::Bilinear), DemosaicResult::Refused);

    OVImageBuffer tile = input.Clone();
    // This pattern differs from the last bad one only in having 1 where that has 3, and it gets
    // past the first check. Markesteijn then finds that it can't work with it and reports Failed
    // instead of Refused, still without touching the tile.
    const CfaPattern stripes(std::vector(6, std::vector{0, 1, 2, 1, 1, 1}));
    EXPECT_EQ(DemosaicXTrans({}, tile, stripes, XTransDemosaicMethod::Markesteijn), DemosaicResult::Failed);
    EXPECT_TRUE(SamePixels(tile, input));
}

// The method table ends at Bayer number 10, so 11 is the first number beyond it. Each unknown
// number must give exactly the GradientVote result of the plain three-colour pattern, which also
// shows that the second green is treated as green.
TEST(Demosaic, UnknownNumbersAndTheSecondGreenFallBack)
{
    const IntRect rect(0, 0, 30, 30);
    const CfaPattern fourRows = BuildCfaPattern(0xb4b4b4b4, 4);
    ASSERT_EQ(fourRows.At(1, 0), Cfa::SecondGreen);
    for (const int number : {11, 99, -1}) {
        OVImageBuffer tile = MosaicOf(Noise, fourRows, rect);
        DemosaicBayer({}, tile, fourRows, BayerDemosaicMethod{number});
        EXPECT_TRUE(SamePixels(tile, kGradientVote.Run(Noise, rect)));
    }
}

TEST(Demosaic, AmazeTakesGradientsFromFourFifthsOfTheRangeOn)
{
    // One bright red site on flat grounds where the colour-ratio estimates and the gradient ones part: the estimates
    // switch between 52427 and 52428 (4/5 of 65535 exactly), not between 52428 and 52429.
    const Method amaze{"Amaze", false, 9, 0, 0, true};
    // Runs Amaze on two mosaics that differ in one sample and returns the largest change in any
    // channel of any pixel.
    const auto largestChange = [&](TestRgb ground, int from, int to) {
        const auto run = [&](int centre) {
            // Only red varies, so 20, 20 has to be a red site in phase 0. On a green or blue site
            // the two mosaics would be equal and the second expectation below could not hold.
            const TestRgb bright{centre, ground[1], ground[2]};
            return amaze.Run([=](int x, int y) { return x == 20 && y == 20 ? bright : ground; }, {0, 0, 40, 40});
        };
        const OVImageBuffer a = run(from);
        const OVImageBuffer b = run(to);
        int largest = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                for (int channel = 0; channel < kRgbChannels; ++channel)
                    largest = std::max(largest, std::abs(RgbAt(a, x, y)[channel] - RgbAt(b, x, y)[channel]));
            }
        }
        return largest;
    };
    for (const TestRgb ground : {TestRgb{5000, 19660, 5000}, TestRgb{40000, 40000, 40000}}) {
        // One code more at the centre moves the result by at most one code while the same
        // estimates apply. Across the switch the same single code moves it by more than 1000.
        EXPECT_LE(largestChange(ground, 52428, 52429), 1);
        EXPECT_GT(largestChange(ground, 52427, 52428), 1000);
    }
}

TEST(Demosaic, AmazeEvaluatesItsFormulasAsWritten)
{
    // Within a code of its formulas in every phase, on windows of their own and across the seams of two and three,
    // with detail at the sensor's limit and samples near clipping.
    const TestScene nearClipping = [](int x, int y) {
        // Red runs from 52000 to 65535 and green from 50000 to 65535, so both reach the top of the
        // range without passing it. Blue alternates between 30000 and 39000 from column to column,
        // the finest detail a tile can hold.
        return TestRgb{52000 + (x * 7919 + y * 104729) % 13536, 50000 + (x * y) % 15536, 30000 + 9000 * (x % 2)};
    };
    const TestScene stripes = [](int, int y) {
        return y % 2 ? TestRgb{9000, 12000, 6000} : TestRgb{30000, 41000, 22000};
    };
    const struct {
        TestScene scene;
        IntRect rect;
    } cases[] = {
        {Rings, {0, 0, 60, 44}},  {Noise, {0, 0, 60, 44}},   {nearClipping, {3, 5, 63, 49}},
        {Rings, {3, 5, 533, 45}}, {Noise, {0, 0, 530, 40}},  {stripes, {0, 0, 530, 40}},
        {Noise, {8, 1, 48, 531}}, {Rings, {0, 0, 1000, 36}}, {nearClipping, {1, 0, 531, 40}},
    };
    const Method amaze{"Amaze", false, 9, 0, 0, true};
    for (const auto& [scene, rect] : cases) {
        for (int phase = 0; phase < 4; ++phase) {
            SCOPED_TRACE(testing::Message() << rect.Width() << " x " << rect.Height() << " at " << rect.left << ", "
                                            << rect.top << ", phase " << phase);
            const OVImageBuffer mosaic = MosaicOf(scene, amaze.Pattern(phase), rect);
            std::vector<std::uint16_t> samples;
            // Flattens the mosaic row by row. Channel 0 is read at every site whatever its filter
            // colour, so the mosaic must carry its sample there.
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x)
                    samples.push_back(static_cast<std::uint16_t>(RgbAt(mosaic, x, y)[0]));
            }
            // The flat array starts at zero, so the pattern is moved to the tile's corner.
            // StartingAt takes the row first, whereas RgbAt takes x first.
            const auto expected = AmazeWrittenOut(samples, rect.Width(), rect.Height(),
                                                  amaze.Pattern(phase).StartingAt(rect.top, rect.left));
            const OVImageBuffer result = amaze.Run(scene, rect, phase);
            int largest = 0;
            int differing = 0;
            for (int y = 0; y < rect.Height(); ++y) {
                for (int x = 0; x < rect.Width(); ++x) {
                    const TestRgb pixel = RgbAt(result, rect.left + x, rect.top + y);
                    for (int channel = 0; channel < kRgbChannels; ++channel) {
                        // The result is addressed by scene position and the reference from zero;
                        // mixing the two would compare different pixels.
                        const int difference =
                            std::abs(pixel[channel] - expected[std::size_t(y) * rect.Width() + x][channel]);
                        largest = std::max(largest, difference);
                        differing += difference != 0;
                    }
                }
            }
            EXPECT_LE(largest, 1) << differing << " samples differ";
        }
    }
}

// Recomputes each missing channel from the finished tile itself. That works because a site keeps
// its own sample and because the filled-in values are inputs too: red at a green site averages two
// red sites and two blue sites, whose red has been computed already.
TEST(Demosaic, KernelPairIsTheMeanOfTheFourNearest)
{
    OVImageBuffer result = kKernelPair.Run(Noise, {0, 0, 530, 24});
    const MosaicTile tile(result, BayerTestPattern());
    const TestScene expected = [&](int x, int y) {
        TestRgb rgb{};
        for (int channel = 0; channel < kRgbChannels; ++channel) {
            const ChannelWindow window = tile.Window(channel, y, x);
            // At a red or blue site the opposite colour lies on the diagonals; in the other cases
            // the four axial neighbours count. For green at a green site this picks the diagonals,
            // but the pixel's own sample replaces that value below.
            const bool diagonal = tile.Colour(y + 1, x + 1) == channel;
            rgb[channel] = (diagonal ? window.DiagonalSum() : window.AxialSum()) / 4;
        }
        rgb[tile.Colour(y, x)] = Noise(x, y)[tile.Colour(y, x)];
        return rgb;
    };
    EXPECT_EQ(CompareWithScene(result, expected, 5).largest, 0);
}

TEST(Demosaic, HomogeneityLeavesAFrameOfSix)
{
    const OVImageBuffer result = kHomogeneity.Run(Flat({100, 200, 300}), {0, 0, 20, 20});
    // Columns and rows 6 to 13 of the 20 are complete. A site in the frame still shows its bare
    // sample in all three channels, here the green 200 on the left of the first complete column
    // and to the right of the last.
    EXPECT_EQ(RgbAt(result, 5, 6), (TestRgb{200, 200, 200}));
    EXPECT_EQ(RgbAt(result, 6, 6), (TestRgb{100, 200, 300}));
    EXPECT_EQ(RgbAt(result, 14, 13), (TestRgb{200, 200, 200}));
}

TEST(Demosaic, GradientVoteByLuminanceSumsItsTermsAsWritten)
{
    // Fine detail too faint for the luminance edges to be softened, so that away from the tile's incomplete frame green
    // at red and blue sites is the formula's: each green neighbour's luminance from its green, its two reds and its two
    // blues, the four summed. Regrouped, the sums round otherwise.
    const TestScene faint = [](int x, int y) {
        const int ripple = static_cast<int>((x * 7919U + y * 104729U) % 41);
        return TestRgb{21000 + 3 * x + ripple, 30000 + 2 * y - ripple, 25000 + x + y + 2 * ripple};
    };
    const Method byLuminance{"GradientVoteByLuminance", false, 2, 0, 0, false, {.smoothing = false}};
    for (int phase = 0; phase < 4; ++phase) {
        const IntRect rect(3, 5, 63, 45);
        OVImageBuffer samples = MosaicOf(faint, byLuminance.Pattern(phase), rect);
        const MosaicTile mosaic(samples, byLuminance.Pattern(phase));
        const OVImageBuffer result = byLuminance.Run(faint, rect, phase);
        int largest = 0;
        // Keeps 6 pixels from the edge, the border of this method in the table. The samples are
        // read from a separate mosaic, since Run fills in its own copy.
        mosaic.ForEachRedBlueSite(6, [&](int y, int x, int colour) {
            const auto at = [&](int dy, int dx) { return mosaic.Sample(y + dy, x + dx); };
            const auto sample = [&](int dy, int dx) { return static_cast<float>(at(dy, dx)); };
            // Gives the two samples of a colour that lie nearest to the green neighbour in
            // direction dy, dx. The centre's own colour lies along the direction, at the centre
            // and two steps out; the other colour lies across it. For the neighbour at 0, 1 those
            // are -1, 1 and 1, 1.
            const auto pairOf = [&](int wanted, int dy, int dx) {
                const bool along = mosaic.Colour(y + 2 * dy, x + 2 * dx) == wanted;
                return along ? sample(0, 0) + sample(2 * dy, 2 * dx)
                             : sample(dy + dx, dx + dy) + sample(dy - dx, dx - dy);
            };
            // Each neighbour's luminance weighs 0.6 of green, 0.3 of red and 0.1 of blue, the last
            // two split over their pairs. The order of the additions matters, because the test
            // demands equality to the code.
            float luminance = 0;
            for (const auto& [dy, dx] : {std::pair(0, 1), {0, -1}, {-1, 0}, {1, 0}})
                luminance +=
                    0.6F * sample(dy, dx) + 0.15F * pairOf(Cfa::Red, dy, dx) + 0.05F * pairOf(Cfa::Blue, dy, dx);
            // The integer mean is rounded down and then raised by one, so a sum of 403 gives 101.
            const auto opposite = static_cast<float>(((at(-1, -1) + at(-1, 1) + at(1, -1) + at(1, 1)) >> 2) + 1);
            const float centre =
                colour == Cfa::Red ? 0.3F * sample(0, 0) + 0.1F * opposite : 0.1F * sample(0, 0) + 0.3F * opposite;
            const float smoothed =
                (4 * sample(0, 0) + sample(0, -2) + sample(0, 2) + sample(-2, 0) + sample(2, 0)) * 0.125F;
            // Solves the mean luminance for green after taking off the red and blue shares, then
            // adds a third of the centre's excess over its smoothed value. On a flat colour the
            // extra one in opposite leaves t about 0.17 below green, and the limits below bring it
            // back.
            const float t = ((sample(0, 0) - smoothed) / 3 + 0.25F * luminance - centre) / 0.6F;
            const auto [low, high] = std::minmax({sample(0, -1), sample(0, 1), sample(-1, 0), sample(1, 0)});
            // The estimate is held between the smallest and the largest of the four green
            // neighbours and is rounded to nearest only between them.
            const int expected = t <= low    ? static_cast<int>(low)
                                 : t >= high ? static_cast<int>(high)
                                             : static_cast<int>(std::floor(t + 0.5F));
            largest = std::max(largest, std::abs(RgbAt(result, x, y)[Cfa::Green] - expected));
        });
        EXPECT_EQ(largest, 0) << "phase " << phase;
    }
}

TEST(Demosaic, TwoPassExtrapolatesFromTheCalmestSide)
{
    const TestScene scene = [](int x, int y) {
        // Around the centre red of 1000, the red two pixels up is 960 and the other three are
        // 2000. The change of 40 makes the upper side the calmest.
        const int red = x != 2 || y == 4 ? 2000 : y == 0 ? 960 : 1000;
        return TestRgb{red, y == 1 ? 500 : y == 3 ? 600 : 700, 0};
    };
    OVImageBuffer tile = MosaicOf(scene, BayerTestPattern(), {0, 0, 5, 5});
    DemosaicBayer({}, tile, BayerTestPattern(), BayerDemosaicMethod::TwoPass);
    // The green above counts three times and the one below once, corrected by the change in red:
    // (600 + 1500 + 40) / 4 = 535.
    EXPECT_EQ(RgbAt(tile, 2, 2)[Cfa::Green], (600 + 3 * 500 + 1000 - 960) / 4);
}

TEST(Demosaic, LmmseWorksOnEncodedSamplesToo)
{
    OVImageBuffer image = MosaicOf(Rings, BayerTestPattern(), {0, 0, 60, 60});
    // Calls the method directly on a work image, past DemosaicBayer. The result is therefore read
    // back through the work image's tile.
    DemosaicWorkImage work(MosaicTile(image, BayerTestPattern()));
    DemosaicLmmse(work, true);
    EXPECT_LT(CompareWithScene(work.Tile().Image(), Rings, 8).mean,
              CompareWithScene(kBilinear.Run(Rings, image.rect), Rings, 8).mean / 2);
}

TEST(Demosaic, APrefilledRimIsComplete)
{
    const TestScene scene = Flat({9000, 30000, 18000});
    for (const auto method : {BayerDemosaicMethod::TwoPass, BayerDemosaicMethod::GradientVote}) {
        OVImageBuffer tile = MosaicOf(scene, BayerTestPattern(), {1, 0, 40, 33});
        // Has to run before the demosaicing. The comparison then leaves out no border, although
        // the table gives these two methods borders of 3 and 4.
        PrefillMosaicRim(tile, BayerTestPattern());
        DemosaicBayer({}, tile, BayerTestPattern(), method);
        EXPECT_EQ(CompareWithScene(tile, scene).largest, 0);
    }
}

TEST(Demosaic, ClassifiesXTransSites)
{
    // The classes repeat every three rows and columns, half the period of the colours, so nine
    // entries cover all 36 sites. Site 22 lies in row 3, column 4 and takes entry 0, 1, which is
    // 6.
    constexpr int kExpected[3][3] = {{4, 6, 0}, {5, 7, 1}, {2, 3, 8}};
    const XTransSiteClasses classes = ClassifyXTransSites(XTransTestPattern());
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(static_cast<int>(classes[i / 6][i % 6]), kExpected[i / 6 % 3][i % 3]);
}

} // namespace
