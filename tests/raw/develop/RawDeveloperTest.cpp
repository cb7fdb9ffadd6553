#include "raw/develop/RawDeveloper.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/color/OutputProfiles.h"
#include "raw/color/RawStatistics.h"
#include "raw/color/RawToneCurves.h"
#include "raw/develop/LensDatabase.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"
#include "support/Files.h"

#include <gmock/gmock.h>

namespace {

const DummyAbortTester kNeverAborted;

enum class Road { Tiled, InPlace, Binned, LibRaw, NarrowBinned };
constexpr Road kEveryRoad[] = {Road::Tiled, Road::InPlace, Road::Binned, Road::LibRaw};
constexpr Road kOwnRoads[] = {Road::Tiled, Road::InPlace, Road::Binned};

OVImageBuffer Develop(const TestDng& dng, const RawDevelopRequest& request,
                      decltype(&RawDeveloper::Develop) road = &RawDeveloper::Develop)
{
    SetRawPipelineEnabled(true);
    RawDeveloper developer(dng.Write(HomePath("shot.dng")));
    RawFile file;
    EXPECT_TRUE(developer.Open(file));
    return (developer.*road)(file, request);
}

/// The binned road enlarges the sensor to the size that it needs; the scene is stretched to match.
OVImageBuffer Develop(TestDng dng, Road road)
{
    if (road == Road::LibRaw)
        return Develop(dng, {kNeverAborted}, &RawDeveloper::DevelopWithLibRaw);
    if (road != Road::Binned && road != Road::NarrowBinned)
        return Develop(dng, {.abort = kNeverAborted, .threadCount = road == Road::Tiled ? 3 : 1});

    constexpr int kFactor = 16;
    dng.width *= kFactor;
    dng.height *= kFactor;
    dng.scene = [scene = dng.scene](int x, int y) { return scene(x / kFactor, y / kFactor); };
    return Develop(dng, {.abort = kNeverAborted, .shrink = kFactor, .bits = road == Road::NarrowBinned ? 8 : 16},
                   &RawDeveloper::DevelopBinned);
}

TestScene Flat(TestRgb colour)
{
    return [colour](int, int) { return colour; };
}

/// Bright in the top left corner of the sensor, dark elsewhere.
TestRgb MarkedCorner(int x, int y)
{
    return x < 12 && y < 12 ? TestRgb{40000, 40000, 40000} : TestRgb{1500, 1500, 1500};
}

TestRgb Waves(int x, int y)
{
    const auto wave = [&](double a, double b) { return static_cast<int>(14000 + 9000 * std::sin(x * a + y * b)); };
    return {wave(0.11, 0.05), wave(0.07, -0.13), wave(-0.05, 0.09)};
}

/// The develop of linear sRGB at exposure 0: black point, tone curve on the extremes, gamma 2.2.
TestRgb Rendered(TestRgb linear)
{
    const auto toned = [](int value) {
        const double v = (value / 65535.0 - 0.005) / 0.995;
        return v < 0.196078 ? ((-46.03819 * v + 14.841116) * v + 1) * v
                            : ((0.996305 * v - 2.829453) * v + 2.87626) * v - 0.0430912;
    };
    const auto [low, high] = std::ranges::minmax(linear);
    for (int& value : linear) {
        const double share = high > low ? double(value - low) / (high - low) : 0;
        value = static_cast<int>(65535 * std::pow(std::lerp(toned(low), toned(high), share), 1 / 2.2));
    }
    return linear;
}

/// The first column from x = 20 on whose middle row is bright: where a band at the right edge begins.
int FirstBrightColumn(const OVImageBuffer& image)
{
    int x = 20;
    while (x < image.Width() && RgbAt(image, x, image.Height() / 2)[1] < 35000)
        ++x;
    return x;
}

TEST(RawDeveloper, RendersFlatColoursTrueToTheEdgeFromEveryKindOfSensor)
{
    const TestDng sensors[] = {
        {},
        {.pattern = BayerTestPattern(1), .blackAsPattern = true},
        {.margins = {4, 2}, .pattern = BayerTestPattern(2)},
        {.margins = {6, 10}, .pattern = BayerTestPattern(3)},
        {.margins = {4, 2}, .pattern = XTransTestPattern()},
        {.margins = {4, 2}, .layout = TestDng::Layout::Linear},
    };
    for (TestDng dng : sensors) {
        for (const TestRgb colour : {TestRgb{12000, 12000, 12000}, {24000, 9000, 5000}}) {
            dng.scene = Flat(colour);
            for (const Road road : kOwnRoads) {
                const OVImageBuffer image = Develop(dng, road);
                ASSERT_EQ(image.rect, IntRect(0, 0, dng.width, dng.height));
                EXPECT_LE(CompareWithScene(image, Flat(Rendered(colour))).largest, 200)
                    << "road " << int(road) << ", pattern " << dng.pattern.Size() << ", margin " << dng.margins.x;
            }
        }
    }
}

TEST(RawDeveloper, AMosaicThatNoMethodDemosaicsIsColouredByCells)
{
    // Six rows of stripes: a six-by-six pattern that the X-Trans method finds no hexagons in.
    TestDng dng{.pattern = CfaPattern(std::vector(6, std::vector{0, 1, 2, 0, 1, 2}))};
    for (const TestRgb colour : {TestRgb{12000, 12000, 12000}, {24000, 9000, 5000}}) {
        dng.scene = Flat(colour);
        for (const Road road : {Road::Tiled, Road::InPlace}) {
            const OVImageBuffer image = Develop(dng, road);
            ASSERT_EQ(image.rect, IntRect(0, 0, dng.width, dng.height)) << int(road);
            EXPECT_LE(CompareWithScene(image, Flat(Rendered(colour))).largest, 200) << int(road);
        }
    }
}

TEST(RawDeveloper, BinsThreeComponentsAboveTheBlackLevelAsTheyAverage)
{
    // Noise on both sides of the black level averages out before it is clipped, and a window over the far edge
    // takes only the pixels that it holds.
    constexpr int kWidth = 1001;
    TestDng dng{.width = kWidth, .height = 1000, .layout = TestDng::Layout::Linear};
    const auto binned = [&](const TestScene& scene) {
        dng.scene = scene;
        return Develop(dng, {kNeverAborted, 2}, &RawDeveloper::DevelopBinned);
    };
    const OVImageBuffer flat = binned(Flat({1500, 1500, 1500}));
    const OVImageBuffer bright = binned(Flat({20000, 20000, 20000}));
    const OVImageBuffer noisy = binned([](int x, int) {
        return x % 2 ? TestRgb{4500, 4500, 4500} : TestRgb{-1500, -1500, -1500};
    });
    const OVImageBuffer edged = binned([](int x, int) {
        return x == kWidth - 1 ? TestRgb{20000, 20000, 20000} : TestRgb{1500, 1500, 1500};
    });
    ASSERT_EQ(noisy.rect, IntRect(0, 0, 501, 500));
    for (const int y : {0, 250, 499}) {
        for (const int x : {0, 250, 499}) {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(RgbAt(noisy, x, y)[channel], RgbAt(flat, x, y)[channel], 60) << x << ", " << y;
        }
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(RgbAt(edged, 500, y)[channel], RgbAt(bright, 500, y)[channel], 60) << y;
            EXPECT_EQ(RgbAt(edged, 499, y)[channel], RgbAt(flat, 499, y)[channel]) << y;
        }
    }
}

TEST(RawDeveloper, BinsAnEightBitPictureInEightBits)
{
    // The linear values take 8 bits before the tables, which puts the darkest greys below the black point; the high
    // bytes of a 16-bit develop keep them.
    const RawToneCurves curves(0, ColorSpaceId::SRGB);
    for (const int level : {2, 3, 40, 120, 250}) {
        const int linear = level * 257 + 128;
        OVImageBuffer grey = NewRawImage(PixelOrganization::RGB(), {0, 0, 1, 1});
        std::fill_n(grey.At<std::uint16_t>(0, 0), 3, std::uint16_t(linear));
        const int expected = curves.ApplyNarrow(grey).At<std::uint8_t>(0, 0)[0];

        TestDng dng{.width = 1200, .height = 900, .scene = Flat({linear, linear, linear})};
        const OVImageBuffer narrow =
            Develop(dng, {.abort = kNeverAborted, .shrink = 4, .bits = 8}, &RawDeveloper::DevelopBinned);
        const OVImageBuffer wide = Develop(dng, {kNeverAborted, 4}, &RawDeveloper::DevelopBinned);
        ASSERT_EQ(narrow.bytesPerChannel, 1);
        ASSERT_EQ(narrow.rect, IntRect(0, 0, 300, 225));
        for (const auto& [x, y] : {std::pair{0, 0}, {150, 100}, {299, 224}}) {
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(narrow.At<std::uint8_t>(x, y)[channel], expected) << level << " at " << x << ", " << y;
        }
        if (level == 2) {
            EXPECT_GT(RgbAt(wide, 150, 100)[1] >> 8, 10);
        }
    }
}

TEST(RawDeveloper, AMosaicWithItsGreensSideBySideIsDevelopedByCells)
{
    // The Bayer methods take the greens for a checkerboard and would misread it by up to half the range.
    TestDng dng{.pattern = CfaPattern({{1, 1}, {0, 2}})};
    for (const TestRgb colour : {TestRgb{12000, 12000, 12000}, {24000, 9000, 5000}}) {
        dng.scene = Flat(colour);
        for (const Road road : kOwnRoads)
            EXPECT_LE(CompareWithScene(Develop(dng, road), Flat(Rendered(colour)), 2).largest, 200) << int(road);
    }
}

TEST(RawDeveloper, SaturatedPhotositesAreWhite)
{
    for (const Road road : kOwnRoads) {
        const OVImageBuffer image = Develop({.scene = Flat({200000, 200000, 200000})}, road);
        EXPECT_LE(CompareWithScene(image, Flat({kRawMax, kRawMax, kRawMax})).largest, 40);
    }
}

TEST(RawDeveloper, EveryRoadTurnsAndMirrorsThePictureUpright)
{
    // The marked corner alone tells each of the eight orientations from the others.
    const struct {
        int orientation;
        Vector2<int> size;
        Vector2<int> mark;
    } cases[] = {{1, {96, 64}, {3, 3}}, {2, {96, 64}, {92, 3}}, {3, {96, 64}, {92, 60}}, {4, {96, 64}, {3, 60}},
                 {5, {64, 96}, {3, 3}}, {6, {64, 96}, {60, 3}}, {7, {64, 96}, {60, 92}}, {8, {64, 96}, {3, 92}}};
    for (const auto& c : cases) {
        for (const Vector2<int> margins : {Vector2<int>(), {20, 14}}) {
            for (const Road road : {Road::Tiled, Road::InPlace, Road::Binned, Road::LibRaw, Road::NarrowBinned}) {
                SCOPED_TRACE(testing::Message() << c.orientation << ", margin " << margins.x << ", road " << int(road));
                const OVImageBuffer image =
                    Develop({.margins = margins, .scene = MarkedCorner, .orientation = c.orientation}, road);
                ASSERT_EQ(image.rect.Size(), c.size);
                EXPECT_GT(RgbAt(image, c.mark.x, c.mark.y)[1], 2 * RgbAt(image, 30, 30)[1]);
            }
        }
    }
}

/// Fine detail in every colour, which shows any difference between demosaics.
TestRgb Speckles(int x, int y)
{
    const auto hash = static_cast<unsigned>(x) * 2654435761U ^ static_cast<unsigned>(y) * 40503U * 2654435761U;
    return {static_cast<int>(hash % 40000), static_cast<int>((hash >> 8) % 40000),
            static_cast<int>((hash >> 16) % 40000)};
}

TEST(RawDeveloper, TilesJoinWithoutSeamsWhateverTheThreadCount)
{
    const TestDng shots[] = {
        {.width = 960, .height = 480, .scene = Waves},
        {.width = 960, .height = 480, .pattern = XTransTestPattern(), .scene = Waves},
        {.width = 960, .height = 480, .scene = Waves, .make = "Nikon", .model = "1 J1", .focalLength = 10},
        {.width = 960, .height = 480, .scene = Speckles},
        {.width = 960, .height = 480, .pattern = XTransTestPattern(), .scene = Speckles},
    };
    for (const TestDng& dng : shots) {
        SCOPED_TRACE(&dng - shots);
        const bool smooth = &dng - shots < 3;
        // About as many tiles as threads. A Bayer tile sees all the neighbours that its demosaic reads; an X-Trans
        // tile fills a frame of its own, which moves the joints' pixels by less than a hundredth of an 8-bit code.
        const OVImageBuffer two = Develop(dng, {.abort = kNeverAborted, .threadCount = 2});
        for (const int threads : {3, 8, 15}) {
            const OVImageBuffer more = Develop(dng, {.abort = kNeverAborted, .threadCount = threads});
            if (dng.pattern.IsXTrans()) {
                EXPECT_LE(CompareWithScene(two, [&](int x, int y) { return RgbAt(more, x, y); }).largest, 64);
            } else {
                EXPECT_TRUE(SamePixels(two, more)) << threads;
            }
        }

        // The single-threaded road has no tiles, though for Bayer sensors another method.
        if (!smooth)
            continue;
        const OVImageBuffer whole = Develop(dng, Road::InPlace);
        EXPECT_LT(CompareWithScene(two, [&](int x, int y) { return RgbAt(whole, x, y); }).mean,
                  dng.pattern.IsXTrans() ? 20 : 500);
    }

    // A crop moves the tiles' joints.
    const OVImageBuffer full = Develop(shots[0], Road::Tiled);
    const OVImageBuffer cropped =
        Develop(shots[0], {.abort = kNeverAborted, .threadCount = 2, .crop = {101, 3, 900, 470}});
    ASSERT_EQ(cropped.rect.Size(), Vector2<int>(799, 467));
    EXPECT_EQ(CompareWithScene(cropped, [&](int x, int y) { return RgbAt(full, x + 101, y + 3); }).largest, 0);
}

TEST(RawDeveloper, CorrectsBarrelDistortionOnEveryOwnRoad)
{
    // At 10 mm this lens pulls the ends of the long axis in by about 2 percent.
    TestDng dng{.width = 200, .height = 100, .make = "Nikon", .model = "1 V3", .focalLength = 10};
    dng.scene = [](int x, int) { return x < 185 ? TestRgb{2000, 2000, 2000} : TestRgb{30000, 30000, 30000}; };
    for (const Road road : kOwnRoads) {
        const auto darkColumns = [&](double focalLength) {
            dng.focalLength = focalLength;
            return FirstBrightColumn(Develop(dng, road));
        };
        EXPECT_THAT(darkColumns(10) - darkColumns(0), testing::AnyOf(1, 2)) << int(road);
    }
}

TEST(RawDeveloper, ZoomsAProfiledLensSoThatItsCorrectedCornersAreCoveredOnEveryOwnRoad)
{
    // At 20.2 mm this lens pushes the corners out by about 4 percent. The lens data serve as a profile, whose zoom
    // takes back most of what the correction uncovers: the band at the right edge moves out of the picture.
    TestDng dng{.width = 240, .height = 160, .make = "Sony", .model = "DSC-RX10", .focalLength = 20.2};
    dng.scene = [](int x, int) { return x < 230 ? TestRgb{2000, 2000, 2000} : TestRgb{30000, 30000, 30000}; };
    const SimpleLensModel lens = LookUpLensDistortion("Sony RX10 & compatibles", 20.2F).value();
    const auto factor = [&](double r) {
        return ((lens.a * r + lens.b) * r + lens.c) * r + 1 - lens.a - lens.b - lens.c;
    };
    // Radius 1 is half the height; the edges' middles lie at 1 and 1.5 and the corners at 1.8.
    const double zoom = 0.2 + 0.8 / std::max({factor(1), factor(1.5), factor(std::hypot(1.5, 1))});
    double offset = 110; // From the centre, of the column whose source is the band's edge.
    for (int i = 0; i < 20; ++i)
        offset = 110 / (factor(offset / 80) * zoom);

    for (const Road road : kOwnRoads) {
        const auto bandStart = [&](double focalLength) {
            dng.focalLength = focalLength;
            return FirstBrightColumn(Develop(dng, road));
        };
        EXPECT_NEAR(bandStart(20.2) - bandStart(0), 120 + offset - 230, 1.5) << int(road);
    }
}

TEST(RawDeveloper, AppliesTheCamerasGeometry)
{
    EXPECT_EQ(Develop({.make = "Canon", .model = "EOS 5D Mark III"}, Road::Tiled).rect, IntRect(0, 0, 72, 40));

    // Half-height photosites: rows are doubled before the turn, less a crop of 16.
    const TestScene topBand = [](int, int y) { return MarkedCorner(0, y - 8); };
    for (const Road road : {Road::Tiled, Road::InPlace}) {
        const OVImageBuffer image =
            Develop({.width = 200, .scene = topBand, .orientation = 6, .make = "Nikon", .model = "D1X"}, road);
        ASSERT_EQ(image.Width(), 2 * 64 - 16);
        EXPECT_GT(RgbAt(image, image.Width() - 21, 90)[1], 2 * RgbAt(image, image.Width() - 28, 90)[1]);
    }

    // A crop in rows of the sensor names no part of the doubled picture: like a crop of a turned one, it is ignored.
    const TestDng halfHeight{.width = 200, .scene = topBand, .make = "Nikon", .model = "D1X"};
    for (const int threads : {1, 2}) {
        const OVImageBuffer whole = Develop(halfHeight, {.abort = kNeverAborted, .threadCount = threads});
        const OVImageBuffer cropped =
            Develop(halfHeight, {.abort = kNeverAborted, .threadCount = threads, .crop = {10, 5, 90, 40}});
        EXPECT_TRUE(SamePixels(cropped, whole)) << threads;
    }
}

TEST(RawDeveloper, FollowsThePreviewsColours)
{
    const TestScene tinted = [](int x, int y) {
        const TestRgb rgb = Rendered(Waves(x, y));
        return TestRgb{rgb[0] / 257, rgb[1] / 300, rgb[2] / 400};
    };
    TestDng dng{.scene = Waves, .previewJpeg = JpegOfScene(tinted, 96, 64)};
    for (const Road road : kEveryRoad) {
        const auto means = MeasureChannelMeans(Develop(dng, road));
        const auto plain = MeasureChannelMeans(Develop({.scene = Waves}, Road::Tiled));
        EXPECT_NEAR(means[0], plain[0], 1500) << int(road);
        EXPECT_NEAR(means[2], plain[2] * 257 / 400, 1500) << int(road);
    }

    dng.previewJpeg.replace(dng.previewJpeg.indexOf("\xFF\xC4") + 4, 40, QByteArray(40, '\xEE'));
    EXPECT_TRUE(SamePixels(Develop(dng, Road::Tiled), Develop({.scene = Waves}, Road::Tiled)));
}

TEST(RawDeveloper, MeasuresTheFullPreviewAtEveryKthPixelOfEveryKthLine)
{
    // A preview nearly as large as the develop is measured at every second pixel of every second line: of white and
    // black columns, only the white ones.
    const auto developed = [](const TestScene& preview) {
        const TestDng dng{.width = 800,
                          .height = 300,
                          .scene = Flat({12000, 12000, 12000}),
                          .previewJpeg = JpegOfScene(preview, 800, 300)};
        return MeasureChannelMeans(Develop(dng, Road::Tiled))[1];
    };
    const double striped = developed([](int x, int) { return x % 2 ? TestRgb{10, 10, 10} : TestRgb{240, 240, 240}; });
    const double white = developed(Flat({240, 240, 240}));
    const double grey = developed(Flat({125, 125, 125}));
    EXPECT_NEAR(striped, white, (white - grey) / 10);
}

TEST(RawDeveloper, LibRawsOwnProcessingMeasuresAReducedPictureAtTheStepOfTheWholeOne)
{
    // The preview is an eighth of the develop each way, so every eighth pixel is measured, of the halved picture as
    // of a whole one: only the middles of the bright bands, 16 photosites apart. They are matched to the preview's
    // grey; had every bright and dark band been measured, the bright ones would come out above it.
    const TestScene bands = [](int x, int y) {
        const int level = 3000 + 40 * y + ((x + 4) % 16 < 8 ? 8000 : 0);
        return TestRgb{level, level, level};
    };
    const TestScene preview = [](int, int y) { return TestRgb{60 + 3 * y, 60 + 3 * y, 60 + 3 * y}; };
    const TestDng dng{.width = 800, .height = 320, .scene = bands, .previewJpeg = JpegOfScene(preview, 100, 40)};
    const OVImageBuffer image = Develop(dng, {.abort = kNeverAborted, .shrink = 2}, &RawDeveloper::DevelopWithLibRaw);
    ASSERT_EQ(image.rect, IntRect(0, 0, 400, 160));

    double measured = 0;
    int count = 0;
    for (int y = 0; y < image.Height(); y += 8) {
        for (int x = 0; x < image.Width(); x += 8, ++count)
            measured += LumaOf(RgbAt(image, x, y)[0], RgbAt(image, x, y)[1], RgbAt(image, x, y)[2]);
    }
    EXPECT_NEAR(measured / count, 118.5 * 257, 400);
}

TEST(RawDeveloper, DeliversEightBitsAndOtherColourSpaces)
{
    const TestDng red{.scene = Flat({24000, 9000, 5000})};
    const OVImageBuffer narrow = Develop(red, {.abort = kNeverAborted, .bits = 8});
    EXPECT_NEAR(RgbAt(narrow, 9, 9)[0], Rendered(red.scene(0, 0))[0] / 256, 1);

    const OVImageBuffer wide =
        Develop(red, {.abort = kNeverAborted, .threadCount = 2, .colorSpace = ColorSpaceId::AdobeRGB});
    EXPECT_LT(RgbAt(wide, 9, 9)[0] / 256, RgbAt(narrow, 9, 9)[0] - 5);
    EXPECT_NE(*wide.organization.iccProfile, *narrow.organization.iccProfile);
}

TEST(RawDeveloper, LibRawsOwnProcessingIsTaggedWithTheCurveItsPixelsAreEncodedWith)
{
    // Its profile, not a built-in one, in every space; the pixels take a power of 1 / 2.2 in each.
    const TestDng grey{.scene = Flat({12000, 12000, 12000})};
    for (const ColorSpaceId space : {ColorSpaceId::SRGB, ColorSpaceId::AdobeRGB, ColorSpaceId::ProPhotoRGB}) {
        const OVImageBuffer image =
            Develop(grey, {.abort = kNeverAborted, .colorSpace = space}, &RawDeveloper::DevelopWithLibRaw);
        ASSERT_EQ(image.organization.colorSpace, ColorSpaceId::Embedded);
        EXPECT_NE(*image.organization.iccProfile, *OutputProfiles::ProfileFor(space));
        EXPECT_NEAR(ColorManager::GetGamma(image.organization), 2.2, 0.01) << int(space);
    }
}

} // namespace
