/*
 * Checks a layered FFT blur and the routines it is built from against slow reference sums or
 * values worked out by hand. Noise makes a repeatable picture, BlurInParts sends it through
 * LinearSource and ConvolveLevelsBySector, and DirectBlur works out the same pixels from Linear,
 * Convolved and its own weights; the two are then compared within a small tolerance. The reference
 * reads the constants kCentre and kTwist, so a KernelBank compared with it must be built from the
 * same two. The tests of FFTPlan and of spectrum sharing compare bits, addresses or sizes instead,
 * and those of single steps use planes of a few pixels.
 */
#include "look/lensblur/FocusMap.h"
#include "look/lensblur/LinearSource.h"
#include "look/lensblur/TileMemory.h"
#include "look/lensblur/aperture/BlurLevels.h"
#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/lensblur/convolution/PlainLayeredConvolution.h"
#include "look/lensblur/convolution/WeightedConvolution.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <numbers>
#include <random>
#include <thread>

namespace {

constexpr IntRect kImage(0, 0, 150, 101);
// Lies off the middle of kImage, which is near (75, 50), so a blur that measured directions from
// the middle of the picture would not match.
constexpr Vector2<float> kCentre(60, 40);
constexpr float kRadius = 7;
constexpr float kTwist = 0.4F;
constexpr double kPi = std::numbers::pi;

/// Keeps every value it is given.
class RecordingSink final : public ProgressUpdateSink {
public:
    // Values stay in the order of the calls, so a test can check how many reports came as well as
    // what they were.
    void SetProgress(double fraction) override { values.push_back(fraction); }
    std::vector<double> values;
};

Image<std::uint8_t> Noise(const IntRect& rect, int modulus = 256)
{
    Image<std::uint8_t> noise(PixelOrganization::Gray(), rect);
    // Default-seeded, so two calls with the same rectangle and modulus give the same picture.
    // Tests rely on this when they call Noise again instead of keeping the first result.
    std::minstd_rand random;
    for (int y = rect.top; y < rect.bottom; ++y)
        std::ranges::generate(noise.Row(y), [&] { return std::uint8_t(random() % modulus); });
    return noise;
}

// One pixel in linear light, as LinearSource with an exponent of 2.2 should give it: 255 becomes 1
// and 128 about 0.22. Positions outside the picture are reflected back in first, so callers may
// pass negative ones.
double Linear(const Image<std::uint8_t>& picture, Vector2<int> at)
{
    const Vector2<int> from = picture.rect.ReflectInside<int>(at);
    return std::pow(*picture.At(from.x, from.y) / 255.0, 2.2);
}

/// The picture, mirrored at its edges, convolved with a kernel at one pixel.
double Convolved(const Image<std::uint8_t>& picture, const FloatPlane& kernel, int x, int y)
{
    double sum = 0;
    for (int dy = kernel.rect.top; dy < kernel.rect.bottom; ++dy) {
        // The picture is read at minus the kernel's offset, which makes this a convolution and not
        // a correlation. For a shape without point symmetry, such as the heart or the three
        // blades, a plus sign would blur with the shape turned by half a turn.
        for (int dx = kernel.rect.left; dx < kernel.rect.right; ++dx)
            sum += kernel(dx, dy) * Linear(picture, {x - dx, y - dy});
    }
    return sum;
}

/// The blur of the pixels of one part of a picture, as plain sums: for each level and sector, a tent over the focus
/// between the neighbouring levels times a tent over the direction from the centre between the neighbouring sectors.
/// A level and sector reach only the box of the part's pixels that take at least 0.001 of them.
class DirectBlur {
public:
    // Keeps references to its arguments, so they must outlive the object. `levels` must rise
    // strictly, as Weight divides by the gaps between neighbours, and `focus` must cover `part`.
    // The boxes depend on the part, so a picture blurred in several parts needs one object for
    // each of them.
    DirectBlur(const Image<std::uint8_t>& picture, const FloatPlane& focus, const IntRect& part,
               const ApertureKernel& aperture, const std::vector<float>& levels)
        : m_picture(picture), m_focus(focus), m_aperture(aperture), m_levels(levels)
    {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            for (int sector = 0; sector < Sectors(i); ++sector) {
                IntRect box;
                for (int y = part.top; y < part.bottom; ++y) {
                    for (int x = part.left; x < part.right; ++x) {
                        // The threshold decides the box and not the sum: a pixel below 0.001 that
                        // lies between pixels above it is inside the box, and At still adds its
                        // small share.
                        if (Weight(i, sector, x, y) >= 0.001F)
                            box = box.IsEmpty() ? IntRect(x, y, x + 1, y + 1) : box.Union({x, y, x + 1, y + 1});
                    }
                }
                // Stored even when no pixel reached the threshold, so the lookup by `at` in At
                // finds an entry for every level and sector.
                m_boxes[{i, sector}] = box;
            }
        }
    }

    double At(int x, int y) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            for (int sector = 0; sector < Sectors(i); ++sector) {
                // The convolution has to be cut off at the same boxes, or the shares dropped
                // outside them would show up as differences.
                if (!m_boxes.at({i, sector}).Contains(x, y))
                    continue;
                const double level = m_levels[i];
                // A level whose blur is too slight to count is drawn as focus 1, the sharp end of
                // the scale, but keeps its own weight.
                const float drawn = m_aperture.Blurs(float(level)) ? float(level) : 1;
                // The second argument, the stretch, shrinks with focus: 1 at level 0, 0.75 at
                // level 0.5 and 0.5 at level 1. The sector's angle is turned by the same twist as
                // the bank's kernels.
                const FloatPlane kernel = m_aperture.Rasterize(drawn, float(1 - level / 2), Angle(i, sector) + kTwist);
                // Clamped after each addition and not once at the end, so the running sum never
                // leaves 0 to 1.
                sum = ClampToUnit(sum + Weight(i, sector, x, y) * Convolved(m_picture, kernel, x, y));
            }
        }
        return sum;
    }

private:
    int Sectors(std::size_t i) const
    {
        // Rounds to the nearest count and keeps at least one. With 20 zoom steps, level 0 has 20
        // sectors, level 0.5 has 15 and level 1 has 10.
        return std::max(1, int(std::floor(m_aperture.ZoomSteps() * (1 - m_levels[i] / 2.0) + 0.5)));
    }

    // The middle of a sector. The sectors share half a turn, because a direction and its opposite
    // count as the same: four sectors have their middles at 22.5, 67.5, 112.5 and 157.5 degrees.
    float Angle(std::size_t i, int sector) const { return float((sector + 0.5) * kPi / Sectors(i)); }

    float Weight(std::size_t i, int sector, int x, int y) const
    {
        const double f = m_focus(x, y);
        const double level = m_levels[i];
        // Rise minus fall is the tent over the focus. With levels 0, 0.5 and 1 and a focus of
        // 0.25, level 0 gets 1 - 0.5 and level 0.5 gets 0.5 - 0, which add up to 1. The first
        // level has no rise and the last no fall, so a focus beyond either end belongs wholly to
        // that level.
        const double rise = i == 0 ? 1 : ClampToUnit((f - m_levels[i - 1]) / (level - m_levels[i - 1]));
        const double fall = i + 1 == m_levels.size() ? 0 : ClampToUnit((f - level) / (m_levels[i + 1] - level));
        const int sectors = Sectors(i);
        // Rows count downwards, hence the centre's y minus the pixel's. The remainder brings the
        // difference within a quarter turn either way, which joins the last sector to the first
        // and makes opposite directions equal.
        const double apart = std::remainder(std::atan2(kCentre.y - y, x - kCentre.x) - Angle(i, sector), kPi);
        // Falls from 1 at a sector's middle to 0 at its neighbour's. With four sectors, 45 degrees
        // apart, a direction 15 degrees from one middle gets 2/3 there and 1/3 from the sector 30
        // degrees away on the other side. A lone sector has no neighbour to share with, so it
        // takes everything.
        const double across = sectors == 1 ? 1 : ClampToUnit(1 - std::abs(apart) * sectors / kPi);
        return float((rise - fall) * across);
    }

    const Image<std::uint8_t>& m_picture;
    const FloatPlane& m_focus;
    const ApertureKernel& m_aperture;
    const std::vector<float>& m_levels;
    std::map<std::pair<std::size_t, int>, IntRect> m_boxes;
};

/// Blurs `picture` part by part, as the render's tasks do: each part from its own source planes, padded by `margin`.
FloatPlane BlurInParts(const Image<std::uint8_t>& picture, const FloatPlane& focus, const KernelBank& bank, int margin,
                       int parts)
{
    const LinearSource source(picture, 2.2F);
    FloatPlanes blurred = MakeFloatPlanes(1, picture.rect);
    for (const IntRect& part : picture.rect.DivideIntoSquares(parts)) {
        // The outputs are views into `blurred`, so the parts write side by side into the one plane
        // that is returned.
        FloatPlanes outputs = ViewsOf(blurred, part);
        ProgressRange unreported;
        // The margin must cover the reach of the largest kernel. The FFT wraps around its
        // rectangle, and with less padding, pixels from the opposite edge would leak into the
        // part.
        ConvolveLevelsBySector(source.ConvertToLinearPlanes(PaddedTransformRect(part, {margin, margin})), outputs, bank,
                               focus, unreported, DummyAbortTester());
    }
    return blurred.front();
}

// Walks the rectangle of `a`, so `b` must cover at least that.
double LargestDifference(const FloatPlane& a, const FloatPlane& b)
{
    double largest = 0;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        for (int x = a.rect.left; x < a.rect.right; ++x)
            largest = std::max(largest, double(std::abs(a(x, y) - b(x, y))));
    }
    return largest;
}

FloatPlane Filled(const IntRect& rect, float value)
{
    FloatPlane plane(rect);
    plane.Fill(value);
    return plane;
}

} // namespace

TEST(LayeredConvolution, MatchesADirectConvolutionInAnyParts)
{
    const Image<std::uint8_t> picture = Noise(kImage);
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
        // The larger side of the bounding size serves as margin in both directions, since the
        // stretched and twisted kernel may reach further in one than in the other.
        const Vector2<int> reach = KernelBoundingSize(kRadius, aperture.ZoomFactor(), 0.2F, 1, 0);
        for (const int parts : {1, 6}) {
            const FloatPlane blurred = BlurInParts(picture, map, bank, std::max(reach.x, reach.y), parts);
            for (const IntRect& part : kImage.DivideIntoSquares(parts)) {
                const DirectBlur direct(picture, map, part, aperture, levels);
                for (int y = part.top; y < part.bottom; y += 3) {
                    // Checks one pixel in 15 or so, as a direct sum is slow. The start shifts with
                    // the row: rows 0, 3, 6, 9 and 12 begin at columns 0, 3, 1, 4 and 2, so the
                    // checked pixels do not line up in fixed columns.
                    for (int x = part.left + y % 5; x < part.right; x += 5)
                        ASSERT_NEAR(blurred(x, y), direct.At(x, y), 2e-5)
                            << x << ", " << y << " of " << settings.shapeName.toStdString() << " in " << parts;
                }
            }
        }
    }
}

TEST(LayeredConvolution, MatchesADirectConvolutionWhereLevelsAreArcsCutIntoPieces)
{
    // A ring of focus over a wide picture: each level is a thin arc across the part, convolved piece by piece, and
    // neighbouring levels share their pieces' transforms.
    constexpr IntRect kWide(0, 0, 480, 360);
    const Image<std::uint8_t> picture = Noise(kWide);
    FloatPlane map(kWide);
    for (int y = kWide.top; y < kWide.bottom; ++y) {
        // Focus is 1 within 60 pixels of (210, 150), 0.5 at 120 pixels and 0 from 180 pixels
        // outwards.
        for (int x = kWide.left; x < kWide.right; ++x)
            map(x, y) = std::clamp(1.5F - std::hypot(float(x - 210), float(y - 150)) / 120, 0.F, 1.F);
    }
    const std::vector<float> levels = BuildLevels(map, 14, 1);
    const ApertureKernel aperture(ApertureSettings{"Internal&Circle", 0, 0, 10, 0}, 14);
    const KernelBank bank(aperture, levels, kCentre, kTwist);
    PartConvolution part(bank, map, kWide, 1, 1);
    // These two assertions guard the premise of the test. If no box were cut or no group held
    // several pieces, the comparison below could pass without running that code.
    ASSERT_TRUE(std::ranges::any_of(part.Boxes(), [](const auto& boxes) { return boxes.pieces.size() > 1; }));
    ASSERT_TRUE(std::ranges::any_of(part.Groups(), [](const auto& group) { return group.end - group.first > 1; }));

    const FloatPlane blurred = BlurInParts(picture, map, bank, 16, 1);
    const DirectBlur direct(picture, map, kWide, aperture, levels);
    for (int y = 3; y < kWide.bottom; y += 23) {
        for (int x = y % 7; x < kWide.right; x += 19)
            ASSERT_NEAR(blurred(x, y), direct.At(x, y), 2e-5) << x << ", " << y;
    }
}

TEST(LayeredConvolution, ConvolvesAFarReachingKernelAtFullSize)
{
    // Noise with one bright square, blurred all over by discs that reach 340 pixels, the hard one hollow.
    constexpr IntRect kWide(0, 0, 400, 300);
    // Values stay below 64, under 0.05 in linear light, while the square is at 1. A misplaced or
    // wrongly shaped kernel therefore changes the result clearly.
    Image<std::uint8_t> picture = Noise(kWide, 64);
    picture.Fill(255, {100, 100, 120, 120});
    const FloatPlane map = Filled(kWide, 0);
    const std::vector<float> levels = BuildLevels(map, 170, 1);

    for (const int creamy : {100, -100}) {
        const ApertureKernel aperture(ApertureSettings{"Internal&Circle", 0, 0, creamy, 0}, 170);
        // The margin of 340 is more than the picture's 300 rows, so the padded source starts over
        // a full picture height above the top part and has to mirror more than once.
        const FloatPlane blurred = BlurInParts(picture, map, KernelBank(aperture, levels, kCentre, 0), 340, 2);
        const FloatPlane kernel = aperture.Rasterize(0, 1, 0);
        // Takes in two opposite corners, a pixel inside the bright square and others at various
        // distances from it.
        for (const Vector2<int> at : {Vector2(0, 0), {110, 110}, {399, 299}, {200, 150}, {350, 40}, {110, 260}})
            EXPECT_NEAR(blurred(at.x, at.y), Convolved(picture, kernel, at.x, at.y), 1e-5) << creamy;
    }
}

TEST(LayeredConvolution, ThreadsShareTheKernelsOfOneBank)
{
    const Image<std::uint8_t> picture = Noise(kImage);
    FloatPlane map(kImage);
    for (int y = 0; y < kImage.bottom; ++y) {
        for (int x = 0; x < kImage.right; ++x)
            map(x, y) = 0.5F * float(x) / float(kImage.right);
    }
    const ApertureKernel aperture({"Internal&5 Blades", 0, 0, 30, 100}, 20);
    const std::vector<float> levels = BuildLevels(map, 20, 1);
    const FloatPlane alone = BlurInParts(picture, map, KernelBank(aperture, levels, kCentre, kTwist), 100, 3);

    const KernelBank shared(aperture, levels, kCentre, kTwist);
    // Sized before the threads start, because they hold references to its elements and growing the
    // vector would leave those dangling.
    std::vector<FloatPlane> results(4);
    std::vector<std::thread> threads;
    for (FloatPlane& result : results)
        threads.emplace_back([&] { result = BlurInParts(picture, map, shared, 100, 3); });
    for (std::thread& thread : threads)
        thread.join();
    // Exact equality is asked for: a kernel made by one thread and used by another must give the
    // same bits as a bank used by one thread alone.
    for (const FloatPlane& result : results)
        EXPECT_EQ(LargestDifference(result, alone), 0);
}

TEST(KernelBank, SharesASpectrumAmongPlansOfOneSizeWhileItIsHeld)
{
    const KernelBank bank(ApertureKernel({"Internal&5 Blades", 0, 0, 30, 0}, 9), {0.F, 0.5F, 1.F}, kCentre, 0);
    FFTPlan plan({100, 80});
    FFTPlan same({100, 80});
    FFTPlan wider({130, 80});
    // `first` stays in scope through the comparisons, which holds the spectrum; the sharing is
    // only promised for that long.
    const FFTPlan::Spectrum first = bank.KernelSpectrum(1, 0, plan);
    EXPECT_EQ(bank.KernelSpectrum(1, 0, same).Data(), first.Data());
    EXPECT_NE(bank.KernelSpectrum(1, 0, wider).Data(), first.Data());
    EXPECT_NE(bank.KernelSpectrum(0, 0, plan).Data(), first.Data());

    // To the bit what the plan makes of the kernel itself.
    FFTPlan::Spectrum own = plan.MakeSpectrum();
    plan.Forward(bank.Kernel(1, 0), own);
    EXPECT_EQ(std::memcmp(own.Data(), first.Data(), plan.SpectrumBytes()), 0);
}

TEST(LayeredConvolution, ReportsEachSectorWithinItsLevelsShare)
{
    // Zoom 100 with the focus all 0: twenty sectors in the one level that blurs, then the sharp level's one.
    const FloatPlane map = Filled(kImage, 0);
    const KernelBank bank(ApertureKernel({"Internal&Circle", 0, 0, 0, 100}, 5), BuildLevels(map, 5, 1), kCentre, 0);
    ASSERT_EQ(bank.LevelCount(), 2);
    ASSERT_EQ(bank.SectorCount(0), 20);

    RecordingSink root;
    ProgressRange range(&root, 0.2, 0.6);
    FloatPlanes outputs = MakeFloatPlanes(1, kImage);
    const LinearSource source(Noise(kImage), 2.2F);
    ConvolveLevelsBySector(source.ConvertToLinearPlanes(PaddedTransformRect(kImage, {30, 30})), outputs, bank, map,
                           range, DummyAbortTester());
    // The range from 0.2 to 0.6 gives its two levels 0.2 each. The 20 reports run from 0.21 to
    // 0.4, and the sharp level, which has no pixel here, adds none.
    ASSERT_EQ(root.values.size(), 20U);
    for (int sector = 0; sector < 20; ++sector)
        EXPECT_NEAR(root.values[sector], 0.2 + 0.2 * (sector + 1) / 20, 1e-12);
}

TEST(FFTPlan, PadsToLengthsThatTransformQuickly)
{
    // The margin goes on the left and top exactly, and the extra length on the right and bottom.
    // The width 100 + 14 = 114 grows to 128, so it runs from 3 to 131; the height 50 + 14 = 64 is
    // already fast and runs from 13 to 77.
    EXPECT_EQ(PaddedTransformRect({10, 20, 110, 70}, {7, 7}), IntRect(3, 13, 131, 77));
    for (const auto& [length, fast] : {std::pair(1, 16), {17, 32}, {128, 128}, {129, 160}, {1793, 2048}})
        EXPECT_EQ(FastTransformLength(length), fast);

    // A plan takes the size that costs least from what it must hold on, in steps of 16, and no more than a quarter
    // beyond it unless the fast lengths reach further; beyond the costed lengths it takes those.
    for (int least = 1; least <= 3000; least += 37) {
        const Vector2<int> size = FastTransformSize({least, 1000});
        EXPECT_GE(size.x, least);
        EXPECT_EQ(size.x % 16, 0);
        // Twenty for each started 16 is the quarter more, and 15 allows for rounding up to a step
        // of 16. For 75 that is 5 * 20 + 15 = 115.
        EXPECT_LE(size.x, std::max(FastTransformLength(least), (least + 15) / 16 * 20 + 15));
        EXPECT_LE(ConvolutionCost({least, 1000}), ConvolutionCost({FastTransformLength(least), 1000})) << least;
        EXPECT_EQ(FFTPlan({least, 1000}).Size(), size);
    }
    EXPECT_EQ(FastTransformSize({5000, 17}), Vector2<int>(FastTransformLength(5000), 32));
}

TEST(FFTPlan, ConvolvesInOnePassToTheBitsOfTheTwoSteps)
{
    // A plane whose rows and columns wrap around the plan, a kernel about (0, 0), and results over rows that the plane
    // does not start at: the one pass reads each strip of columns from the plane's rows and writes it to the result's.
    const IntRect planeRect(-23, -9, 61, 70);
    FloatPlane plane = MakeFloatPlane(planeRect);
    std::minstd_rand random;
    for (int y = planeRect.top; y < planeRect.bottom; ++y)
        std::ranges::generate(plane.Row(y), [&] { return float(random() % 1000) / 999; });
    const FloatPlane kernel = ApertureKernel({"Internal&6 Blades", 40, 10, 30, 0}, 6).Rasterize(0, 0, 0);

    FFTPlan plan(planeRect.Size());
    // The plane is 84 wide, so this asks for more than 8 spare columns in the plan, which no
    // column of the plane fills.
    ASSERT_GT(plan.Size().x, planeRect.Width() + 8);
    FFTPlan::Spectrum kernelSpectrum = plan.MakeSpectrum();
    plan.Forward(kernel, kernelSpectrum);
    FFTPlan::Spectrum planeSpectrum = plan.MakeSpectrum();
    plan.Forward(plane, planeSpectrum);

    // A rectangle within the plane, the plane's whole rectangle, and a single row of nine values.
    // `planeSpectrum` serves all three, so BackwardProduct must leave it as it was.
    for (const IntRect& rect : {IntRect(-15, -2, 50, 60), IntRect(-23, -9, 61, 70), IntRect(0, 30, 9, 31)}) {
        std::vector<float> twoSteps;
        std::vector<float> onePass;
        std::vector<int> rows;
        plan.BackwardProduct(planeSpectrum, kernelSpectrum, rect, [&](int y, const float* values) {
            twoSteps.insert(twoSteps.end(), values, values + rect.Width());
            rows.push_back(y);
        });
        plan.Convolve(PlaneRows::Of(plane), kernelSpectrum, rect, [&](int y, const float* values) {
            // The row is appended before its number is checked, so the size divided by the width,
            // less one, is the index of the row just received.
            onePass.insert(onePass.end(), values, values + rect.Width());
            EXPECT_EQ(y, rows[onePass.size() / rect.Width() - 1]);
        });
        // Equal sizes must be certain before memcmp, which reads the same number of bytes from
        // both.
        ASSERT_EQ(onePass.size(), twoSteps.size());
        EXPECT_EQ(std::memcmp(onePass.data(), twoSteps.data(), onePass.size() * sizeof(float)), 0) << rect.top;
    }

    // By several kernels in one pass, each over rows of its own, the first's going back to the plane's; and in two
    // halves, the rows first.
    const FloatPlane other = ApertureKernel({"Internal&6 Blades", 10, 0, 20, 0}, 9).Rasterize(0, 0, 0);
    FFTPlan::Spectrum otherSpectrum = plan.MakeSpectrum();
    plan.Forward(other, otherSpectrum);
    const std::vector<std::pair<const FFTPlan::Spectrum*, IntRect>> each{{&kernelSpectrum, IntRect(-15, -2, 50, 60)},
                                                                         {&otherSpectrum, IntRect(-23, -9, 61, 70)},
                                                                         {&otherSpectrum, IntRect(0, 30, 9, 31)},
                                                                         {&kernelSpectrum, IntRect(3, 40, 40, 69)}};
    // Given its full size at once, as the callbacks below append to its elements by index.
    std::vector<std::vector<float>> eachPass(each.size());
    std::vector<FFTPlan::Product> products;
    for (std::size_t p = 0; p < each.size(); ++p) {
        // `p` is captured by value because the callbacks run later, inside ConvolveEach, when the
        // loop's own counter is gone.
        products.push_back({each[p].first, each[p].second, [&, p](int /*y*/, const float* values) {
                                eachPass[p].insert(eachPass[p].end(), values, values + each[p].second.Width());
                            }});
    }
    plan.ConvolveEach(PlaneRows::Of(plane), products);
    for (std::size_t p = 0; p < each.size(); ++p) {
        const auto& [spectrum, rect] = each[p];
        std::vector<float> twoSteps;
        plan.BackwardProduct(planeSpectrum, *spectrum, rect, [&](int /*y*/, const float* values) {
            twoSteps.insert(twoSteps.end(), values, values + rect.Width());
        });
        std::vector<float> halves;
        // Must come before ConvolveTakenRows, which is given no plane and works on the rows taken
        // here.
        plan.TakeRows(PlaneRows::Of(plane));
        plan.ConvolveTakenRows(*spectrum, rect, [&](int /*y*/, const float* values) {
            halves.insert(halves.end(), values, values + rect.Width());
        });
        ASSERT_EQ(eachPass[p].size(), twoSteps.size());
        EXPECT_EQ(std::memcmp(eachPass[p].data(), twoSteps.data(), twoSteps.size() * sizeof(float)), 0) << p;
        EXPECT_EQ(std::memcmp(halves.data(), twoSteps.data(), twoSteps.size() * sizeof(float)), 0) << p;
    }
}

TEST(FFTPlan, AScratchThatShrinksLetsGoOfALargePlansMemoryAndConvolvesAlike)
{
    // A small convolution after a large one on the same scratch: one that shrinks holds about the small plan's work
    // memory after it, one that does not the large plan's; both give the bits of a plan with memory of its own,
    // whatever the large plan left in the memory.
    const IntRect planeRect(0, 0, 200, 180);
    FloatPlane plane = MakeFloatPlane(planeRect);
    std::minstd_rand random;
    for (int y = planeRect.top; y < planeRect.bottom; ++y)
        std::ranges::generate(plane.Row(y), [&] { return float(random() % 1000) / 999; });
    const FloatPlane kernel = ApertureKernel({"Internal&6 Blades", 40, 10, 30, 0}, 6).Rasterize(0, 0, 0);
    const IntRect rect(5, 7, 190, 170);
    const auto convolve = [&](FFTPlan::Scratch* scratch) {
        FFTPlan plan(planeRect.Size(), scratch);
        FFTPlan::Spectrum kernelSpectrum = plan.MakeSpectrum();
        plan.Forward(kernel, kernelSpectrum);
        std::vector<float> values;
        plan.Convolve(PlaneRows::Of(plane), kernelSpectrum, rect,
                      [&](int /*y*/, const float* row) { values.insert(values.end(), row, row + rect.Width()); });
        return values;
    };
    const std::vector<float> own = convolve(nullptr);

    for (const bool shrinks : {false, true}) {
        TileMemory memory;
        // Declared after the memory and before the scratch, so that at the end of a round the
        // scratch goes first, then the use, then the memory.
        const TileMemory::Use use(memory);
        FFTPlan::Scratch scratch(shrinks);
        {
            FFTPlan large({1000, 1000}, &scratch);
            FFTPlan::Spectrum spectrum = large.MakeSpectrum();
            large.Forward(PlaneRows::Of(plane), spectrum);
        }
        // Read after the block has ended the large plan and its spectrum, so what they held for
        // themselves is no longer counted and the scratch's share remains.
        const std::size_t afterLarge = memory.LentBytes();
        const std::vector<float> values = convolve(&scratch);
        ASSERT_EQ(values.size(), own.size());
        EXPECT_EQ(std::memcmp(values.data(), own.data(), own.size() * sizeof(float)), 0) << shrinks;
        // The large plan spans a million values and the small one about 36,000, so a quarter
        // leaves ample room. A scratch that does not shrink must hold exactly as much as before,
        // neither growing nor giving back.
        if (shrinks)
            EXPECT_LT(memory.LentBytes(), afterLarge / 4);
        else
            EXPECT_EQ(memory.LentBytes(), afterLarge);
    }
}

TEST(BoostHighlights, BrightensOnlyWhatIsBrightAndOutOfFocus)
{
    constexpr IntRect kRow(0, 0, 4, 1);
    FloatPlanes planes = MakeFloatPlanes(1, kRow);
    FloatPlane focus(kRow);
    std::ranges::copy(std::array{0.99F, 0.96F, 0.93F, 0.99F}, planes[0].Row(0).begin());
    std::ranges::copy(std::array{0.F, 0.F, 0.F, 1.F}, focus.Row(0).begin());

    // The factor is 1 + (6 - 1) * w, where w is 0 at 0.93, 0.5625 at the threshold 0.96 and 1 at
    // 0.99. The second pixel thus becomes 0.96 * 3.8125 = 3.66, and the last, as bright as the
    // first, stays because it is in focus.
    BoostHighlights(planes, focus, 0.96F, 6);
    EXPECT_FLOAT_EQ(planes[0](0, 0), 0.99F * 6);
    EXPECT_NEAR(planes[0](1, 0), 0.96 * (1 + 5 * 0.5625), 1e-4);
    EXPECT_EQ(planes[0](2, 0), 0.93F);
    EXPECT_EQ(planes[0](3, 0), 0.99F);
}

TEST(FocusBandWeight, RisesAndFallsWithSmoothSteps)
{
    constexpr IntRect kRow(0, 0, 8, 1);
    FloatPlane focus(kRow);
    std::ranges::copy(std::array{0.F, 0.5F, 0.9F, 0.95F, 1.F, 0.45F, 0.4F, 0.2F}, focus.Row(0).begin());
    // Starts one column before the focus plane, where the weight must be 0. Filling with 7 shows
    // up a pixel that was never written.
    FloatPlane out(IntRect(-1, 0, 8, 1));
    out.Fill(7);

    // A lower bound of 0 has no ramp, so focus 0 weighs 1. Above 0.9 the weight falls over 0.1:
    // 0.95 gives 0.5 and 1 gives 0.
    FocusBandWeight(focus, out, 0, 0.9F, 0.1F);
    const std::array expected{0.F, 1.F, 1.F, 1.F, 0.5F, 0.F, 1.F, 1.F, 1.F};
    for (int x = -1; x < 8; ++x)
        EXPECT_NEAR(out(x, 0), expected[x + 1], 1e-6) << x;

    // Rising from 0.4 to 0.5 over a ramp of 0.1, and falling from 0.9 over the same.
    FocusBandWeight(focus, out, 0.5F, 0.9F, 0.1F);
    EXPECT_EQ(out(-1, 0), 0);
    EXPECT_EQ(out(0, 0), 0);
    EXPECT_NEAR(out(1, 0), 1, 1e-6);
    EXPECT_NEAR(out(5, 0), 0.5, 1e-5);
    EXPECT_EQ(out(6, 0), 0);
}

TEST(MirrorOutside, RepeatsTheEdgeAndLeavesWhatLiesBeyondTheMirror)
{
    // Inside: 3 x 2 pixels at (3, 2), of value 10 x + y. The margins are 3 and 4 wide, 2 and 3 high.
    FloatPlane plane(IntRect(0, 0, 10, 7));
    plane.Fill(-1);
    const IntRect inside(3, 2, 6, 4);
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x)
            plane(x, y) = float(10 * x + y);
    }
    MirrorOutside(plane, inside);

    const auto mirrored = [&](int x, int y) {
        // Folds once about the edge, repeating the edge pixel: for 3 to 6, column 2 reads 3,
        // column 0 reads 5 and column 6 reads 5.
        const auto fold = [](int v, int first, int end) {
            return v < first ? 2 * first - 1 - v : v >= end ? 2 * end - 1 - v : v;
        };
        return float(10 * fold(x, 3, 6) + fold(y, 2, 4));
    };
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Column 9 would fold to 2 and row 6 to 1, both outside the inner rectangle, so one
            // mirroring has nothing to offer and the -1 must stay.
            const bool beyond = x == 9 || y == 6;
            EXPECT_EQ(plane(x, y), beyond ? -1 : mirrored(x, y)) << x << ", " << y;
        }
    }

    FloatPlane untouched = Filled({0, 0, 3, 3}, 5);
    // A rectangle that does not meet the plane gives nothing to mirror, so the plane keeps its
    // values.
    MirrorOutside(untouched, {10, 10, 12, 12});
    EXPECT_EQ(untouched(0, 0), 5);
}

TEST(DivideByWeight, GivesZeroWhereNothingWeighs)
{
    constexpr IntRect kRow(0, 0, 4, 1);
    FloatPlane numerator(kRow);
    FloatPlane weight(kRow);
    std::ranges::copy(std::array{1.F, 3.F, 2.F, 5.F}, numerator.Row(0).begin());
    std::ranges::copy(std::array{0.5F, 1e-7F, 4.F, 0.F}, weight.Row(0).begin());

    // Narrower than its inputs, so results must go by coordinate and not by position in the row.
    FloatPlane out(IntRect(1, 0, 3, 1));
    DivideByWeight(numerator, weight, out);
    EXPECT_EQ(out(1, 0), 0);
    EXPECT_EQ(out(2, 0), 0.5F);

    // The output may be the numerator itself. Weights of 1e-7 and 0 both give 0, not a huge or
    // infinite value.
    DivideByWeight(numerator, weight, numerator);
    const std::array expected{2.F, 0.F, 0.5F, 0.F};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(numerator(x, 0), expected[x]) << x;
}

TEST(BlendLevel, TakesTheShareOfTheFocusBetweenTheLevels)
{
    constexpr IntRect kRow(0, 0, 6, 1);
    FloatPlane focus(kRow);
    std::ranges::copy(std::array{0.2F, 0.3F, 0.6F, 0.7F, 0.1F, 0.F}, focus.Row(0).begin());
    const FloatPlane result = Filled(IntRect(-1, 0, 7, 1), 10);
    FloatPlane out = Filled(IntRect(-1, 0, 7, 1), 2);

    // Between the levels 0.2 and 0.6: t = 0, 0.25, 1, 1.25, then below 0.
    BlendLevel(result, focus, out, 0.2F, 0.6F);
    // The result is mixed in by t: at 0.3 that is 0.25 * 10 + 0.75 * 2 = 4. Values of t outside 0
    // to 1 are clamped, and the two end pixels, which have no focus, keep their 2.
    const std::array expected{2.F, 2.F, 4.F, 10.F, 10.F, 2.F, 2.F, 2.F};
    for (int x = -1; x < 7; ++x)
        EXPECT_NEAR(out(x, 0), expected[x + 1], 1e-6) << x;
}

TEST(ConvolveLevels, BlendsTheBracketingLevelsOfAWrappedConvolution)
{
    // The sources are blurred around their own rectangle, as if it repeated.
    constexpr IntRect kRect(0, 0, 48, 32);
    // At 48 x 32 both sides are multiples of 16, so a plan can have exactly this size and wrap at
    // the picture's own edges.
    const Image<std::uint8_t> picture = Noise(kRect);
    const LinearSource source(picture, 2.2F);
    FloatPlane map(kRect);
    for (int y = 0; y < kRect.bottom; ++y) {
        for (int x = 0; x < kRect.right; ++x)
            map(x, y) = float(x % 12) / 11.F;
    }
    const std::vector<float> levels{0, 0.5F, 1};
    const ApertureKernel aperture({"Internal&Circle", 0, 0, 10, 0}, 4);
    const KernelBank bank(aperture, levels, kCentre, 0);

    RecordingSink progress;
    FloatPlanes outputs = MakeFloatPlanes(1, {2, 3, 40, 30});
    ConvolveLevels(source.ConvertToLinearPlanes(kRect), outputs, bank, map, progress, DummyAbortTester());
    // Three levels give four even reports, and the last one reaches 1.
    EXPECT_EQ(progress.values, (std::vector{0.25, 0.5, 0.75, 1.0}));

    const auto level = [&](int index, int x, int y) {
        // Level 1 is fully in focus, so it is the picture itself without a kernel.
        if (index == 2)
            return Linear(picture, {x, y});
        const FloatPlane kernel = aperture.Rasterize(levels[index], 0, 0);
        double sum = 0;
        for (int dy = kernel.rect.top; dy < kernel.rect.bottom; ++dy) {
            for (int dx = kernel.rect.left; dx < kernel.rect.right; ++dx) {
                const Vector2<int> from(Positive_iMod(x - dx, kRect.right), Positive_iMod(y - dy, kRect.bottom));
                sum += kernel(dx, dy) * Linear(picture, from);
            }
        }
        return sum;
    };
    for (int y = 3; y < 30; y += 3) {
        for (int x = 2; x < 40; ++x) {
            const double f = map(x, y);
            // A focus of exactly 1 takes the upper pair with t = 1, so the index below + 1 stays
            // within the three levels. For column 3 the focus is 3/11, which gives t = 0.545
            // between levels 0 and 0.5.
            const int below = f < 0.5 ? 0 : 1;
            const double t = (f - levels[below]) / (levels[below + 1] - levels[below]);
            const double expected = (1 - t) * level(below, x, y) + t * level(below + 1, x, y);
            ASSERT_NEAR(outputs[0](x, y), expected, 2e-5) << x << ", " << y;
        }
    }
}

TEST(ConvolveWeighted, TakesThePlainPathForKernelsThatAreNotStretched)
{
    // The plain path serves a zoom factor of 0.01 or less; the sectors' path an unstretched kernel at zoom 0. Both
    // leave a sharp area out of the blur, and leave its weight in the plane, by which the source is put back.
    const IntRect padded = PaddedTransformRect(kImage, {12, 12});
    const LinearSource source(Noise(kImage), 2.2F);
    FloatPlane map = Filled(kImage, 0);
    map.Fill(1, {60, 30, 90, 60});
    map.Fill(0.95F, {90, 30, 91, 60});
    const std::vector<float> levels = BuildLevels(map, 10, 1);

    const auto blur = [&](int zoomPercent) {
        const ApertureKernel aperture({"Internal&Circle", 0, 0, 10, zoomPercent}, 10);
        const KernelBank bank(aperture, levels, kCentre, -std::numbers::pi_v<float> / 2);
        FloatPlanes sources = source.ConvertToLinearPlanes(padded);
        FloatPlanes outputs = MakeFloatPlanes(1, kImage);
        // Spans the padded rectangle and not just the image, since the source is weighted out to
        // the margin that the kernels read.
        FloatPlane weights(padded);
        ProgressRange unreported;
        ConvolveWeighted(sources, outputs, bank, map, weights, unreported, DummyAbortTester());
        EXPECT_EQ(weights(70, 40), 0);
        EXPECT_NEAR(weights(90, 40), 0.5, 1e-6);
        EXPECT_EQ(weights(-5, 10), weights(4, 10)); // Mirrored beyond the map.
        // Needs the weights that ConvolveWeighted has just filled in: where they are 0, the source
        // must show through unblurred.
        CompositeOverSource(source.ConvertToLinearPlanes(kImage), outputs, weights);
        return outputs.front();
    };
    // Guards the premise: if -30 percent stopped giving a factor this small, both calls might take
    // the same path and the comparison would prove nothing.
    ASSERT_LE(BokehZoomFactor(-30), 0.01F);
    EXPECT_LT(LargestDifference(blur(-30), blur(0)), 1e-5);
}
