#include "look/lensblur/FocusMap.h"
#include "look/lensblur/LinearSource.h"
#include "look/lensblur/aperture/BlurLevels.h"
#include "look/lensblur/convolution/BlurTiles.h"
#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/LayeredConvolution.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

constexpr IntRect kImage(0, 0, 150, 101);
constexpr Vector2<float> kCentre(60, 40);
constexpr float kRadius = 7;
constexpr float kTwist = 0.4F;
constexpr double kPi = std::numbers::pi;

/// The blur of one pixel as plain sums: tents over the levels and the sectors, then the kernel's taps.
double BlurDirectly(const Image<std::uint8_t>& picture, int x, int y, double focus, const ApertureKernel& aperture,
                    const std::vector<float>& levels)
{
    double sum = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const float level = levels[i];
        const double rise = i == 0 ? 1 : ClampToUnit((focus - levels[i - 1]) / (level - levels[i - 1]));
        const double fall = i + 1 == levels.size() ? 0 : ClampToUnit((focus - level) / (levels[i + 1] - level));
        const int sectors = std::max(1, RoundToInt(aperture.ZoomSteps() * (1 - level / 2.0)));

        for (int sector = 0; sector < sectors; ++sector) {
            const double angle = (sector + 0.5) * kPi / sectors;
            const double apart = std::remainder(std::atan2(kCentre.y - y, x - kCentre.x) - angle, kPi);
            const double weight = (rise - fall) * (sectors == 1 ? 1 : ClampToUnit(1 - std::abs(apart) * sectors / kPi));
            if (weight <= 0)
                continue;

            const float drawn = aperture.Blurs(level) ? level : 1;
            const FloatPlane kernel = aperture.Rasterize(drawn, 1 - level / 2, float(angle) + kTwist);
            for (int dy = kernel.rect.top; dy < kernel.rect.bottom; ++dy) {
                for (int dx = kernel.rect.left; dx < kernel.rect.right; ++dx) {
                    const Vector2<int> from = picture.rect.ReflectInside<int>({x - dx, y - dy});
                    sum += weight * kernel(dx, dy) * std::pow(*picture.At(from.x, from.y) / 255.0, 2.2);
                }
            }
        }
    }
    return sum;
}

} // namespace

TEST(LayeredConvolution, MatchesADirectConvolution)
{
    Image<std::uint8_t> picture(PixelOrganization::Gray(), kImage);
    std::minstd_rand random;
    for (int y = 0; y < kImage.bottom; ++y)
        std::ranges::generate(picture.Row(y), random);
    const LinearSource source(picture, 2.2F);

    FocusRegionList regions;
    regions.FromString("1 0 1 -0.1 0 0.3 0.15 0.5 0.7");
    FloatPlane map(kImage);
    map.Fill(0);
    RasteriseFocusRegions(regions, map, kImage);
    const std::vector<float> levels = BuildLevels(map, kRadius, 1);

    for (const ApertureSettings& settings :
         {ApertureSettings{"Internal&Heart", 0, 30, 10, 0}, ApertureSettings{"Internal&3 Blades", 0, 0, 20, 40}}) {
        const ApertureKernel aperture(settings, kRadius);
        const KernelBank bank(aperture, levels, kCentre, kTwist);
        FloatPlanes blurred = MakeFloatPlanes(1, kImage);
        blurred[0].Fill(-1);
        for (const BlurTile& tile : PlanBlurTiles(kImage, map, bank)) {
            FloatPlanes outputs = ViewsOf(blurred, tile.rect);
            ConvolveLevelsBySector([&](const IntRect& rect) { return source.ConvertToLinearPlanes(rect); }, outputs,
                                   bank, map, DummyAbortTester());
        }

        for (int y = 0; y < kImage.bottom; y += 2) {
            for (int x = y % 7; x < kImage.right; x += 7) {
                ASSERT_NEAR(blurred[0](x, y), BlurDirectly(picture, x, y, map(x, y), aperture, levels), 2e-5)
                    << x << ", " << y << " at zoom " << settings.zoomPercent;
            }
        }
    }
}

TEST(FFTPlan, PadsToLengthsThatTransformQuickly)
{
    EXPECT_EQ(PaddedTransformRect({10, 20, 110, 70}, {7, 7}), IntRect(3, 13, 131, 77));
    for (const auto& [length, fast] : {std::pair(1, 16), {17, 32}, {128, 128}, {129, 160}, {1793, 2048}})
        EXPECT_EQ(FastTransformLength(length), fast);
}

TEST(BoostHighlights, BrightensOnlyWhatIsBrightAndOutOfFocus)
{
    constexpr IntRect kRow(0, 0, 4, 1);
    FloatPlanes planes = MakeFloatPlanes(1, kRow);
    FloatPlane focus(kRow);
    std::ranges::copy(std::array{0.99F, 0.96F, 0.93F, 0.99F}, planes[0].Row(0).begin());
    std::ranges::copy(std::array{0.F, 0.F, 0.F, 1.F}, focus.Row(0).begin());

    BoostHighlights(planes, focus, 0.96F, 6);
    EXPECT_FLOAT_EQ(planes[0](0, 0), 0.99F * 6);
    EXPECT_NEAR(planes[0](1, 0), 0.96 * (1 + 5 * 0.5625), 1e-4);
    EXPECT_EQ(planes[0](2, 0), 0.93F);
    EXPECT_EQ(planes[0](3, 0), 0.99F);
}

TEST(LayeredConvolution, ConvolvesAFarReachingKernelOnAReducedPictureAlmostExactly)
{
    // Noise with one bright square, blurred all over by a disc that reaches 340 pixels: twice reduced.
    constexpr IntRect kWide(0, 0, 400, 300);
    Image<std::uint8_t> picture(PixelOrganization::Gray(), kWide);
    std::minstd_rand random;
    for (int y = 0; y < kWide.bottom; ++y)
        std::ranges::generate(picture.Row(y), [&] { return std::uint8_t(random() % 64); });
    picture.Fill(255, {100, 100, 120, 120});
    const LinearSource source(picture, 2.2F);

    FloatPlane map(kWide);
    map.Fill(0);
    const std::vector<float> levels = BuildLevels(map, 170, 1);
    const ApertureKernel aperture(ApertureSettings{"Internal&Circle", 0, 0, 100, 0}, 170);
    const KernelBank bank(aperture, levels, kCentre, 0);
    ASSERT_EQ(bank.Reduction(0), 2);

    FloatPlanes blurred = MakeFloatPlanes(1, kWide);
    for (const BlurTile& tile : PlanBlurTiles(kWide, map, bank)) {
        FloatPlanes outputs = ViewsOf(blurred, tile.rect);
        ConvolveLevelsBySector([&](const IntRect& rect) { return source.ConvertToLinearPlanes(rect); }, outputs, bank,
                               map, DummyAbortTester());
    }

    // The square alone adds about 1e-3 where its light falls.
    const FloatPlane kernel = aperture.Rasterize(0, 1, 0);
    double largestError = 0;
    for (const Vector2<int> at : {Vector2(0, 0), {110, 110}, {399, 299}, {200, 150}, {350, 40}, {110, 260}}) {
        double exact = 0;
        for (int dy = kernel.rect.top; dy < kernel.rect.bottom; ++dy) {
            for (int dx = kernel.rect.left; dx < kernel.rect.right; ++dx) {
                const Vector2<int> from = kWide.ReflectInside<int>({at.x - dx, at.y - dy});
                exact += kernel(dx, dy) * std::pow(*picture.At(from.x, from.y) / 255.0, 2.2);
            }
        }
        largestError = std::max(largestError, std::abs(blurred[0](at.x, at.y) - exact));
    }
    EXPECT_LT(largestError, 1e-5);
}

TEST(LayeredConvolution, TakesFarReachingLevelsThatTheReducedPictureCannotTellApartAsOne)
{
    // A bright square on dim noise, and a focus that rises from left to right, so that every level's disc shows.
    constexpr IntRect kWide(0, 0, 240, 160);
    Image<std::uint8_t> picture(PixelOrganization::Gray(), kWide);
    std::minstd_rand random;
    for (int y = 0; y < kWide.bottom; ++y)
        std::ranges::generate(picture.Row(y), [&] { return std::uint8_t(random() % 32); });
    picture.Fill(255, {110, 70, 130, 90});
    const LinearSource source(picture, 2.2F);

    FloatPlane map(kWide);
    for (int y = 0; y < kWide.bottom; ++y) {
        for (int x = 0; x < kWide.right; ++x)
            map(x, y) = float(x) / float(kWide.right);
    }

    // A soft disc, and a hollow one with a hard edge, both reaching up to 400 pixels; the reduced picture alone blurs
    // the hard edge by a little.
    struct Case {
        ApertureSettings settings;
        float radius;
        double tolerance;
    };
    for (const auto& [settings, radius, tolerance] :
         {Case{{"Internal&Circle", 0, 0, 100, 0}, 200, 1e-4}, Case{{"Internal&Circle", 0, 0, -100, 0}, 400, 1e-3}}) {
        const std::vector<float> levels = BuildLevels(map, radius, 1);
        const ApertureKernel aperture(settings, radius);
        const KernelBank bank(aperture, levels, kCentre, 0);
        ASSERT_GT(bank.Reduction(0), 1);
        EXPECT_LT(bank.LevelCount(), std::ssize(levels));

        FloatPlanes blurred = MakeFloatPlanes(1, kWide);
        for (const BlurTile& tile : PlanBlurTiles(kWide, map, bank)) {
            FloatPlanes outputs = ViewsOf(blurred, tile.rect);
            ConvolveLevelsBySector([&](const IntRect& rect) { return source.ConvertToLinearPlanes(rect); }, outputs,
                                   bank, map, DummyAbortTester());
        }

        // Against every level, at full size; the square alone adds some 2e-3 where its light falls.
        for (const Vector2<int> at : {Vector2(5, 80), {40, 20}, {60, 150}, {90, 100}, {120, 40}, {150, 120}}) {
            EXPECT_NEAR(blurred[0](at.x, at.y), BlurDirectly(picture, at.x, at.y, map(at.x, at.y), aperture, levels),
                        tolerance)
                << at.x << ", " << at.y << " with creamy " << settings.creamyPercent;
        }
    }
}

TEST(KernelBank, KeepsEveryLevelThatIsConvolvedAtFullSize)
{
    FloatPlane map(kImage);
    for (int y = 0; y < kImage.bottom; ++y) {
        for (int x = 0; x < kImage.right; ++x)
            map(x, y) = float(x) / float(kImage.right);
    }
    // Reaching up to 254 pixels, with and without zoom.
    for (const ApertureSettings& settings :
         {ApertureSettings{"Internal&Circle", 0, 0, 100, 0}, ApertureSettings{"Internal&5 Blades", 0, 0, 0, 0},
          ApertureSettings{"Internal&Circle", 0, 0, 0, 100}}) {
        const Vector2<int> reachOf100 =
            KernelBoundingSize(100, BokehZoomFactor(settings.zoomPercent), float(settings.creamyPercent) * 0.01F, 1, 0);
        const float radius = 25400.F / float(std::max(reachOf100.x, reachOf100.y));
        const std::vector<float> levels = BuildLevels(map, radius, 4);
        const KernelBank bank(ApertureKernel(settings, radius), levels, kCentre, 0);
        EXPECT_EQ(bank.LevelCount(), std::ssize(levels)) << settings.shapeName.toStdString();
        for (int level = 0; level < bank.LevelCount(); ++level)
            EXPECT_EQ(bank.LevelPosition(levels[level]), float(level));
    }
}

/// A small picture of noise, with focus that falls off from left to right, for kernels that reach far beyond it.
class NoiseUnderFarKernels : public ::testing::Test {
protected:
    static constexpr IntRect kWide{0, 0, 240, 160};

    static Image<std::uint8_t> Noise()
    {
        Image<std::uint8_t> noise(PixelOrganization::Gray(), kWide);
        std::minstd_rand random;
        for (int y = 0; y < kWide.bottom; ++y)
            std::ranges::generate(noise.Row(y), random);
        return noise;
    }

    static FloatPlane FocusFallingOff()
    {
        FloatPlane focus(kWide);
        for (int y = 0; y < kWide.bottom; ++y) {
            for (int x = 0; x < kWide.right; ++x)
                focus(x, y) = 0.3F * float(x) / float(kWide.right);
        }
        return focus;
    }

    const Image<std::uint8_t> picture = Noise();
    const LinearSource source{picture, 2.2F};
    const FloatPlane map = FocusFallingOff();
};

TEST_F(NoiseUnderFarKernels, SharesTheReducedPictureAmongTheTilesWithoutChangingThem)
{
    // Kernels that reach up to 1000 pixels, on a picture far smaller.
    const float radius = 500;
    const KernelBank bank(ApertureKernel({"Internal&Circle", 0, 0, 100, 0}, radius), BuildLevels(map, radius, 1),
                          kCentre, 0);
    ASSERT_GE(bank.Reduction(0), 6);

    std::int64_t loaded = 0;
    const PlaneLoader load = [&](const IntRect& rect) {
        loaded += rect.Area();
        return source.ConvertToLinearPlanes(rect);
    };
    const auto blur = [&](ReducedPictures* reduced) {
        loaded = 0;
        FloatPlanes blurred = MakeFloatPlanes(1, kWide);
        for (const BlurTile& tile : PlanBlurTiles(kWide, map, bank)) {
            FloatPlanes outputs = ViewsOf(blurred, tile.rect);
            ConvolveLevelsBySector(load, outputs, bank, map, DummyAbortTester(), reduced);
        }
        return std::pair(blurred, loaded);
    };

    // Tiles that come later take what the first made: the second time round, far less is loaded.
    const auto [alone, loadedAlone] = blur(nullptr);
    ReducedPictures reduced(kWide, bank);
    const auto [shared, loadedShared] = blur(&reduced);
    const auto [again, loadedAgain] = blur(&reduced);
    EXPECT_LT(loadedAgain, loadedShared / 2);
    for (int y = 0; y < kWide.bottom; ++y) {
        for (int x = 0; x < kWide.right; ++x) {
            ASSERT_EQ(shared[0](x, y), alone[0](x, y)) << x << ", " << y;
            ASSERT_EQ(again[0](x, y), alone[0](x, y)) << x << ", " << y;
        }
    }
}

TEST_F(NoiseUnderFarKernels, ThreadsShareTheReducedPictureAndKernelsAndPickUpWhatACallerGaveUp)
{
    // Zoom, so that each tile asks for many kernels, and a reduction that the tiles share.
    const float radius = 500;
    const ApertureKernel aperture({"Internal&Circle", 0, 0, 100, 100}, radius);
    const std::vector<float> levels = BuildLevels(map, radius, 1);
    const PlaneLoader load = [&](const IntRect& rect) { return source.ConvertToLinearPlanes(rect); };
    // Smaller tiles than a plan would make, for the threads to meet on the same rows; the result does not depend on
    // them.
    std::vector<BlurTile> tiles;
    for (int top = 0; top < kWide.bottom; top += 40) {
        for (int left = 0; left < kWide.right; left += 60)
            tiles.push_back({{left, top, left + 60, top + 40}, 1});
    }

    FloatPlanes alone = MakeFloatPlanes(1, kWide);
    {
        const KernelBank bank(aperture, levels, kCentre, 0);
        ASSERT_GE(bank.Reduction(0), 6);
        for (const BlurTile& tile : tiles) {
            FloatPlanes outputs = ViewsOf(alone, tile.rect);
            ConvolveLevelsBySector(load, outputs, bank, map, DummyAbortTester());
        }
    }

    const KernelBank bank(aperture, levels, kCentre, 0);
    ReducedPictures reduced(kWide, bank);
    // A caller that stops while making its first rows of the shared picture leaves them to the others.
    const PlaneLoader failing = [&](const IntRect& rect) {
        if (rect.Height() > 1)
            throw std::runtime_error("stopped");
        return load(rect);
    };
    FloatPlanes unused = MakeFloatPlanes(1, tiles.front().rect);
    EXPECT_THROW(ConvolveLevelsBySector(failing, unused, bank, map, DummyAbortTester(), &reduced), std::runtime_error);

    FloatPlanes shared = MakeFloatPlanes(1, kWide);
    std::atomic<std::size_t> next = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (std::size_t t = next++; t < tiles.size(); t = next++) {
                FloatPlanes outputs = ViewsOf(shared, tiles[t].rect);
                ConvolveLevelsBySector(load, outputs, bank, map, DummyAbortTester(), &reduced);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int y = 0; y < kWide.bottom; ++y) {
        for (int x = 0; x < kWide.right; ++x)
            ASSERT_EQ(shared[0](x, y), alone[0](x, y)) << x << ", " << y;
    }
}
