// The kernels against their formulas written out plainly, in single precision with powf, in the order of their terms.
// What counts is the 16-bit code that the working-image store makes of each value: the two may differ by one.

#include "OperationTest.h"

#include "look/filter/PointText.h"
#include "look/operations/BlackAndWhite.h"
#include "look/operations/LookValues.h"
#include "look/operations/NoiseField.h"
#include "look/operations/SplitToning.h"
#include "look/operations/Vignette.h"
#include "look/operations/WorkingImage.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/color/OVColor.h"
#include "ovlib/system/ParkMillerRandom.h"

#include <cmath>
#include <iostream>

namespace {

/// Two inks with their strengths and positions, in percent, as the toning panels store them.
struct InkCase {
    // Ink colours are text such as "RGB: 252 202 0", with channels of 0..255; the tests scale them
    // to 0..1 themselves.
    const char *ink1, *ink2;
    int s1, s2, p1, p2;
};

class StoredCodes : public OperationTest {
protected:
    const MediaParams& SetInks(const InkCase& inks)
    {
        return Set({{Key::Ink1Color, inks.ink1},
                    {Key::Ink2Color, inks.ink2},
                    {Key::Ink1Strength, inks.s1},
                    {Key::Ink2Strength, inks.s2},
                    {Key::Ink1Position, inks.p1},
                    {Key::Ink2Position, inks.p2}});
    }
};

// Truncates instead of rounding: 0.5 gives 16384 and 1 gives 32768, the top code. Two floats a
// hair apart on either side of a whole code therefore differ by one, which is the tolerance the
// tests allow.
int Code(float v)
{
    return int(std::clamp(v, 0.F, 1.F) * 32768);
}

/// Every colour of a cube with `steps` levels a side: red and green across, blue down.
Image<float> ColourCube(int steps)
{
    // With 48 steps this is a picture of 2304 x 48 pixels. At least two steps are needed, because
    // the levels are divided by steps - 1.
    Image<float> cube(PixelOrganization::RGB(), IntRect{0, 0, steps * steps, steps});
    for (int y = 0; y < steps; ++y)
        for (int x = 0; x < steps * steps; ++x) {
            float* p = cube.At(x, y);
            // Integer division picks the red level and the remainder the green one: with 48 steps,
            // x = 100 gives red 2/47 and green 4/47.
            p[0] = float(x / steps) / (steps - 1);
            p[1] = float(x % steps) / (steps - 1);
            p[2] = float(y) / (steps - 1);
        }
    return cube;
}

/// Largest code difference over every channel of every pixel, on every instruction set of this machine.
class CodeDifference {
public:
    // Keeps the pointer and not the text, so the name must outlive the object; the callers pass
    // string literals.
    explicit CodeDifference(const char* what) : m_what(what) {}
    // The verdict falls when the object goes out of scope, so one object gathers the worst case
    // over all the settings and targets tried within its scope.
    ~CodeDifference()
    {
        std::cout << m_what << ": largest difference " << m_worst << " code(s)\n";
        EXPECT_LE(m_worst, 1) << m_what;
    }

    void Compare(float actual, float expected)
    {
        // A NaN on one side only counts as 32768, the distance between black and white, so it
        // fails the test instead of reaching the integer conversion.
        m_worst = std::max(
            m_worst, std::isnan(actual) != std::isnan(expected) ? 32768 : std::abs(Code(actual) - Code(expected)));
    }

private:
    const char* m_what;
    int m_worst = 0;
};

// Runs the body once for each instruction set that is both compiled in and supported by this
// processor. The body must start from fresh pixels each time, which is why callers clone their
// source inside it.
template <typename Body>
void OnEveryTarget(Body body)
{
    for (const auto target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        // The dispatcher remembers its choice, so restricting the supported set is not enough; the
        // chosen target has to be updated as well before the kernels are called.
        hwy::GetChosenTarget().Update(target);
        body();
    }
    // Zero lifts the restriction, so that later tests are not held to the last target of the loop.
    hwy::SetSupportedTargetsForTest(0);
}

/// A value in 0..1 that looks random, from the pixel's position.
float Scattered(int x, int y, int c = 0)
{
    // Unsigned arithmetic wraps, so large products and negative positions are well defined and
    // give the same value on every run.
    std::uint32_t h = std::uint32_t(x) * 73856093U ^ std::uint32_t(y) * 19349663U ^ std::uint32_t(c) * 83492791U;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    h ^= h >> 15;
    // The remainder runs over 0..32768 inclusive, so both exact 0 and exact 1 can occur, and each
    // value falls exactly on a code.
    return float(h % 32769) / 32768;
}

/// The noise lattice as a sequence of single-precision steps, untiled, with the quintic fade.
class PlainNoise {
public:
    PlainNoise(int seed, float cell, float amplitude, float divisor) : m_amplitude(amplitude)
    {
        ParkMillerRandom random(seed);
        for (int i = 0; i < 4096; ++i) {
            m_permutation[i] = i;
            // Start of a run of three entries in m_values. The remainder stops at 255, so the last
            // entry read is 257, the end of the table of 258.
            m_valueIndex[i] = i % 256;
        }
        for (int j = 0; j < 4096; ++j) {
            // One draw serves both swaps, so the two tables stay in step: each value index remains
            // its permutation entry modulo 256. A separate draw for each would also shift the rest
            // of the random sequence.
            const int d = random.NextInt(4096);
            std::swap(m_permutation[j], m_permutation[d]);
            std::swap(m_valueIndex[j], m_valueIndex[d]);
        }
        // The value table is shuffled from the start of the same random sequence, not from where
        // the permutation left off. Carrying on with the first generator would give another
        // lattice.
        ParkMillerRandom again(seed);
        // An even ramp from -1.2 to +1.2 times the amplitude: for 3.2 it runs from -3.84 to 3.84.
        // The lattice can therefore exceed the amplitude, and Clamped cuts it back.
        for (int i = 0; i < 258; ++i)
            m_values[i] = (float(double(2 * amplitude) * i / 257) - amplitude) * 1.2F;
        for (int j = 0; j < 258; ++j)
            std::swap(m_values[j], m_values[again.NextInt(258)]);
        // The divisor shrinks the cell: 37.5 / 1.5 makes cells of 25 pixels, so pixel 25 lies at
        // lattice coordinate 1.
        m_inverseCell = 1 / (cell / divisor);
    }

    float Raw(int x, int y) const { return Sample(float(x) * m_inverseCell, float(y) * m_inverseCell); }
    float Clamped(int x, int y) const
    {
        const float v = Raw(x, y);
        return v < -m_amplitude ? -m_amplitude : std::min(m_amplitude, v);
    }

private:
    float Sample(float u, float v) const
    {
        // Floor and not truncation, so cells keep their size across zero: u = -0.4 belongs to cell
        // -1 with a fraction of 0.6, not to cell 0.
        const int i0 = int(std::floor(u)), j0 = int(std::floor(v)), i1 = i0 + 1, j1 = j0 + 1;
        const float fu = u - float(i0), fv = v - float(j0);
        // Rises from 0 to 1 with flat ends, so neighbouring cells join smoothly; at t = 0.5 it is
        // 4 * 0.125 = 0.5.
        const auto fade = [](float t) { return (6 * t * t - 15 * t + 10) * t * t * t; };
        const float su = fade(fu), sv = fade(fv);
        // The mask wraps negative cells too, -1 becoming 4095, and the exclusive or of two 12-bit
        // numbers stays below 4096, so neither lookup can leave its table.
        const auto slot = [&](int i, int j) { return m_valueIndex[m_permutation[i & 4095] ^ (j & 4095)]; };
        const auto corner = [&](int n, float du, float dv) {
            // Each corner is a small plane: half of one value as its height, and the next two as
            // slopes across and down. The grouping of the sums is part of the reference, since it
            // decides the rounding.
            return (m_values[n] * 0.5F + m_values[n + 1] * du) + m_values[n + 2] * dv;
        };
        const float g00 = corner(slot(i0, j0), fu, fv);
        // Distances are measured from the corner itself, so for the right and lower corners they
        // are negative or zero.
        const float g10 = corner(slot(i1, j0), u - float(i1), fv);
        const float g01 = corner(slot(i0, j1), fu, v - float(j1));
        const float g11 = corner(slot(i1, j1), u - float(i1), v - float(j1));
        // The four weights add up to 1 apart from rounding; on a lattice point only g00 counts.
        return g00 * ((1 - su) * (1 - sv)) + g10 * ((1 - sv) * su) + g01 * ((1 - su) * sv) + g11 * (su * sv);
    }

    int m_permutation[4096];
    int m_valueIndex[4096];
    float m_values[258];
    float m_inverseCell;
    float m_amplitude;
};

TEST_F(StoredCodes, NoiseFieldDisplacesByThePlainLattice)
{
    const PlainNoise plain(9, 37.5F, 3.2F, 1.5F);
    const NoiseField field(
        {.seed = 9, .cellSize = {37.5F, 37.5F}, .amplitude = 3.2F, .divisor = 1.5F, .quinticFade = true});
    double worst = 0;
    // One entry for each x from -200 to 499, hence the offset of 200 when it is read back.
    std::vector<float> row(700);
    for (int y = -300; y < 900; y += 7) {
        field.ValuesOfRow(-200, y, row);
        for (int x = -200; x < 500; ++x) {
            // The single-pixel call is held to the unclamped lattice, the row call to the clamped
            // one. Negative positions are included to cover the wrapping of cells.
            worst = std::max<double>(worst, std::abs(field.RawValueAtPixel(x, y) - plain.Raw(x, y)));
            worst = std::max<double>(worst, std::abs(row[x + 200] - plain.Clamped(x, y)));
        }
    }
    std::cout << "noise field: largest difference " << worst << " pixel\n";
    // The bound is in pixels of displacement, not in codes, because the field moves positions and
    // is never stored as a tone.
    EXPECT_LT(worst, 1e-5);
}

/// The vignette of a whole picture as a sequence of single-precision steps.
class PlainVignette {
public:
    PlainVignette(const RenderBlockContext& context)
    {
        const MediaParams& params = *context.params;
        const auto integer = [&](FourCC key) { return float(GetParamInt(params, key)); };
        m_amount = integer(Key::VignetteAmount) * 0.01F;
        const float size = integer(Key::VignetteSize), featherValue = integer(Key::VignetteFeather);
        const float dSize = integer(Key::VignetteDistortionSize), dAmount = integer(Key::VignetteDistortionAmount);
        const float square = integer(Key::VignetteSquareness);
        const float burn = integer(Key::VignetteBurn) * 0.01F;
        const RelativePoint centre = params.Contains(Key::VignetteCenter)
                                         ? ParsePointText(GetParamText(params, Key::VignetteCenter))
                                         : RelativePoint();
        const int seed = GetParamInt(params, Key::RandomSeed);
        const IntRect& t = context.targetRect;
        const float w = float(t.Width()), h = float(t.Height());

        const IntRect& source = context.sourceRect;
        // The noise cell follows the size of the source, not of the target. For a source of 480 x
        // 320 it runs from 800 * 0.01 = 8 pixels at distortion size 0 to 400 at 100, and it never
        // falls below 1.
        const float v = std::max(1.F, float(source.Width() + source.Height()) * (dSize * 0.01F * 0.49F + 0.01F));
        const auto shrink = float(context.inverseMeanScale);
        // Dividing by the shrink keeps the ragged edge alike in a preview. With distortion size 0
        // and amount 60, 480 x 320 at full size gives 60 * 8 * 0.003 = 1.44 pixels; as a
        // quarter-size preview the cell is 32 and 5.76 / 4 is 1.44 again.
        const float amplitude = dAmount * v * 0.003F / shrink;
        // Both fields are made or neither, and At relies on this by testing only m_noiseX. The
        // next seed gives the vertical shifts a sequence of their own.
        if (dAmount > 0) {
            m_noiseX.emplace(seed, v, amplitude, shrink);
            m_noiseY.emplace(seed + 1, v, amplitude, shrink);
        }

        // Size 100 enlarges the shape to 1.8 times and -100 halves it. The reciprocal then scales
        // the distances, so a larger shape means smaller distances and a later start of the
        // falloff.
        const float f = size > 0 ? size * 0.008F + 1 : size * 0.005F + 1;
        const float z = f < 1e-7F ? 1e7F : 1 / f;
        // The centre is a fraction of the target, rounded to a whole pixel with halves going up:
        // 0.5 of a width of 241 is 120.5 and becomes 121.
        m_cx = t.left + int(std::floor(centre.x * w + 0.5F));
        m_cy = t.top + int(std::floor(centre.y * h + 0.5F));
        float xScale = (1 / (w * 0.5F)) * z, yScale = (1 / (h * 0.5F)) * z;
        const float shapeFeather = featherValue * 0.01F * 0.99F + 0.01F;
        const float s = square * 0.01F;

        const float big = std::max(w, h), small = std::min(w, h);
        float r = 1, stretch = 1;
        // Negative squareness raises the exponent from 2 towards 8, turning the ellipse into a
        // rounded rectangle: -50 gives 5, and anything beyond -100 stays at 8. Positive squareness
        // keeps the exponent and pulls the ellipse towards a circle.
        if (s < 0) {
            m_n = std::abs(s) > 1 ? 8 : std::abs(s) * 6 + 2;
        } else {
            m_n = 2;
            // At full squareness this is the ratio of the short side to the long one, which makes
            // both axis scales equal. The factor r then tightens the circle: 480 x 320 gives 0.5 *
            // 0.5 + 1 = 1.25, a radius of 240 / 1.25 = 192 pixels at size 0.
            stretch = (small / big - 1) * std::abs(s) + 1;
            r = ((big / small - 1) * 0.5F + 1 - 1) * s + 1;
        }
        m_xs = (w <= h ? xScale * stretch : xScale) * r;
        m_ys = (w >= h ? yScale * stretch : yScale) * r;
        // Even feather 0 leaves 0.98 * 0.01 + 0.02 = 0.0298, so the band between m_lo and m_hi has
        // a width and At can divide by it. Feather 100 stretches the band from about 0 to 2.
        const float feather = shapeFeather > 1e-7F ? 0.98F * shapeFeather + 0.02F : 0.020000098F;
        m_lo = 1 - feather;
        m_hi = 1 + feather;
        m_k = 1 - burn;
    }

    float At(float value, int x, int y) const
    {
        float px = float(x), py = float(y);
        if (m_noiseX) {
            // The noise moves the position at which the shape is looked up, not the tone, so it
            // frays the edge and leaves the flat areas inside and outside it alone.
            px = px + m_noiseX->Clamped(x, y);
            py = py + m_noiseY->Clamped(x, y);
        }
        // With exponent 2 this is the ordinary distance; higher exponents let the larger of the
        // two offsets dominate, which squares off the shape. Distance 1 is the middle of the
        // falloff.
        const float d = powf(
            powf(std::abs((px - float(m_cx)) * m_xs), m_n) + powf(std::abs((py - float(m_cy)) * m_ys), m_n), 1 / m_n);
        float p = 1;
        // p is the share of the effect: 0 inside the band, 1 outside it, and a smooth step in
        // between.
        if (d < m_lo) {
            p = 0;
        } else if (d <= m_hi) {
            const float q = (d - m_lo) / (m_hi - m_lo);
            p = std::clamp((3 - 2 * q) * q * q, 0.F, 1.F);
        }
        // A negative amount fades towards white by shrinking the distance to 1: at -100 and p = 1
        // every value becomes 1. Burn plays no part on this side.
        const float a = std::abs(m_amount);
        if (m_amount < 0)
            return (value - 1) * (1 - p * a) + 1;
        const float b = 1 - p * a;
        // Without burn m_k is 1 and the exponent is 1, a plain multiplication. With full burn it
        // is 1 / b: value 0.5 at b = 0.5 gives 0.25 * 0.5 = 0.125. Where b reaches 0 the power is
        // infinite, yet gives 0 or 1 for values in 0..1, and the factor b makes it 0.
        return powf(value, 1 / ((1 - m_k) * b + m_k)) * b;
    }

private:
    float m_amount, m_n, m_xs, m_ys, m_lo, m_hi, m_k;
    int m_cx, m_cy;
    std::optional<PlainNoise> m_noiseX, m_noiseY;
};

TEST_F(StoredCodes, VignetteOverTheWholePicture)
{
    struct Case {
        int amount, burn, squareness, feather, size, distortion;
        const char* centre;
    };
    // The cases take in both signs of amount, squareness and size, a squareness beyond -100, no
    // feather, full burn and centres off the middle, with and without noise.
    const Case cases[] = {{100, 0, 60, 90, 20, 0, "0.5 0.5"},   {100, 100, 100, 0, 100, 20, "0.3 0.6"},
                          {45, 50, -50, 100, -100, 60, "0 0"},  {73, 80, -150, 30, 0, 0, "0.5 0.5"},
                          {-100, 50, 0, 90, 20, 20, "0.5 0.5"}, {-35, 0, 100, 10, -40, 0, "0.8 0.2"},
                          {100, 50, 60, 90, 20, 20, "0.5 0.5"}};
    CodeDifference difference("vignette");
    // Full size, a portrait, and a preview at a quarter of a photograph's size.
    for (const double shrink : {1.0, 4.0}) {
        for (const IntRect& picture : {IntRect{0, 0, 480, 320}, IntRect{0, 0, 241, 370}}) {
            SetPicture(picture);
            context.inverseMeanScale = shrink;
            // The target keeps its size while the source grows: at a shrink of 4, 480 x 320 stands
            // for a photograph of 1920 x 1280.
            context.sourceRect = {0, 0, int(picture.Width() * shrink), int(picture.Height() * shrink)};
            for (const Case& test : cases) {
                Set({{Key::VignetteAmount, test.amount},
                     {Key::VignetteBurn, test.burn},
                     {Key::VignetteSquareness, test.squareness},
                     {Key::VignetteFeather, test.feather},
                     {Key::VignetteSize, test.size},
                     {Key::VignetteDistortionAmount, test.distortion},
                     {Key::VignetteCenter, test.centre}});
                // The reference and the settings read the same context, so both must be built
                // after the parameters and rectangles of the case are in place.
                const PlainVignette plain(context);
                const auto settings = VignetteSettings::From(context).value();
                for (const PixelOrganization& layout : {PixelOrganization::Gray(), PixelOrganization::RGB(true)}) {
                    Image<float> source(layout, picture);
                    Image<float> expected(layout, picture);
                    for (int y = picture.top; y < picture.bottom; ++y)
                        for (int x = picture.left; x < picture.right; ++x)
                            for (int c = 0; c < layout.Channels(); ++c) {
                                source.At(x, y)[c] = Scattered(x, y, c);
                                // The formula is applied to alpha as well, but that value is not
                                // used: the comparison below stops at the colour channels.
                                expected.At(x, y)[c] = plain.At(source.At(x, y)[c], x, y);
                            }
                    OnEveryTarget([&] {
                        Image<float> image(source.Clone());
                        ApplyVignette(settings, image);
                        for (int y = picture.top; y < picture.bottom; ++y)
                            for (int x = picture.left; x < picture.right; ++x)
                                for (int c = 0; c < layout.colorChannels; ++c)
                                    difference.Compare(image.At(x, y)[c], expected.At(x, y)[c]);
                    });
                }
            }
        }
    }
}

TEST_F(StoredCodes, LoadAndStoreReencodeEveryCode)
{
    const PixelOrganization proPhoto = PixelOrganization::RGB(true, ColorSpaceId::ProPhotoRGB);
    const PixelOrganization srgb = PixelOrganization::RGB(true, ColorSpaceId::SRGB);
    const float fromProPhoto = ColorManager::GetGamma(proPhoto) / ColorManager::GetGamma(srgb);
    // Every expected value below is built on this ratio, so the test stops here if the gammas are
    // not 1.8 and 2.2.
    ASSERT_NEAR(fromProPhoto, 1.8 / 2.2, 1e-6);

    // Every 16-bit sample, above the working range too, loaded from ProPhoto RGB into an sRGB working image.
    const IntRect rect{0, 0, 16384, 1};
    // One row of 16384 pixels with four channels holds 65536 samples, one for each 16-bit value,
    // so a single index can walk through them all.
    OVImageBuffer source(proPhoto, rect, 2);
    for (int i = 0; i < 65536; ++i)
        source.At<std::uint16_t>(0, 0)[i] = std::uint16_t(i);
    {
        CodeDifference difference("load, v^(gs/gw)");
        OnEveryTarget([&] {
            Image<float> working(srgb, rect);
            LoadLookWorkingImage(source, working);
            for (int i = 0; i < 65536; ++i) {
                // Samples above 32768 load as values up to nearly 2. The code clamps them, so for
                // these the comparison only shows that they land at the top of the range.
                const float v = float(i) / 32768;
                // Every fourth sample is alpha, which is expected to load without the power.
                difference.Compare(working.At(0, 0)[i], i % 4 == 3 ? v : powf(v, fromProPhoto));
            }
        });
    }

    // Values in steps finer than a code, and some beyond 0..1, stored from sRGB into ProPhoto RGB; alpha is raised too.
    const float toProPhoto = ColorManager::GetGamma(srgb) / ColorManager::GetGamma(proPhoto);
    Image<float> working(srgb, {0, 0, 65536, 1});
    // The ramp runs from about -0.016 to 1.036 in steps of about 0.000004, some seven or eight to
    // a code, so it visits the places where truncation moves on to the next code.
    for (int i = 0; i < 65536 * 4; ++i)
        working.At(0, 0)[i] = float(i - 4000) / (4 * 65536 - 8000) * 1.02F;
    {
        CodeDifference difference("store, int(v^e x 32768)");
        OnEveryTarget([&] {
            OVImageBuffer tile(proPhoto, working.rect, 2);
            StoreLookWorkingImage(working, tile);
            for (int i = 0; i < 65536 * 4; ++i) {
                const float v = std::clamp(working.At(0, 0)[i], 0.F, 1.F);
                const int expected = int(powf(v, toProPhoto) * 32768);
                const int actual = tile.At<std::uint16_t>(0, 0)[i];
                // Dividing by 32768 is exact in single precision, so Code gives back the very
                // integers being compared.
                difference.Compare(float(actual) / 32768, float(expected) / 32768);
            }
        });
    }
}

/// The six-hue mixer and the colour contrast, as sequences of single-precision steps.
float PlainGray(float r, float g, float b, const std::array<float, 6>& w, float k)
{
    // A curve that keeps 0 and 1 in place and takes 0.5 to d: for d = 0.6, e is 3 and f is 6, and
    // 6 / (0.5 - 3) + 3 = 0.6. Near d = 0.5 the divisor of e vanishes, so the input is returned as
    // it is.
    const auto bias = [](float x, float d) {
        if (std::abs(d - 0.5F) < 0.00001F)
            return x;
        const float e = d * 0.5F / (d - 0.5F);
        const float f = (e - 1) * e;
        return f / (1 - x - e) + e;
    };
    // Hue, saturation and value in double, as the colour library has them, each then taken to float.
    const double cr = std::clamp<double>(r, 0, 1), cg = std::clamp<double>(g, 0, 1), cb = std::clamp<double>(b, 0, 1);
    const double most = std::max({cr, cg, cb}), least = std::min({cr, cg, cb});
    double hue = 0;
    if (most - least >= 1e-7) {
        hue = most == cr   ? (cg - cb) / (most - least)
              : most == cg ? (cb - cr) / (most - least) + 2
                           : (cr - cg) / (most - least) + 4;
        hue /= 6;
        if (hue < 0)
            hue += 1;
    }
    const auto H = float(hue), S = float(most > 1e-7 ? (most - least) / most : 0);
    const float d = 0.1F * k + 0.5F;
    const bool identity = std::abs(d - 0.5F) < 0.00001F;
    float i = 1, j = 1;
    // Blue and cyan hues. The parabola is 0 at both ends of the band and 1 in its middle, so the
    // darkening by i sets in without a step; positive contrast darkens, negative brightens.
    if (H >= 0.4583F && H <= 0.75F) {
        const float u = (H - 0.4583F) / 0.2917F - 0.5F;
        float a = std::clamp(1 - 4 * u * u, 0.F, 1.F), m = S;
        if (!identity) {
            a = std::clamp(bias(a, d), 0.F, 1.F);
            m = std::clamp(bias(S, d), 0.F, 1.F);
        }
        i = 1 - a * k * m;
    }
    // Yellow to cyan hues, with twice the strength and the opposite sign: at k = 1 a full colour
    // in mid-band gets a factor of 3. Between 0.4583 and 0.5 both factors apply.
    if (H >= 0.15F && H <= 0.5F) {
        const float u = (H - 0.15F) / 0.35F - 0.5F;
        float a = std::clamp(1 - 4 * u * u, 0.F, 1.F), m = S;
        if (!identity) {
            a = std::clamp(bias(a, d), 0.F, 1.F);
            m = std::clamp(bias(S, d), 0.F, 1.F);
        }
        j = a * (2 * k) * m + 1;
    }

    // The hue components, by sector.
    const float top = std::max({r, g, b}), delta = top - std::min({r, g, b});
    float h = 0;
    if (double(delta) > 1e-7) {
        h = top == r ? (g - b) / delta : top != g ? (r - g) / delta + 4 : (b - r) / delta + 2;
        h = h / 6;
        if (h < 0)
            h += 1;
    }
    float c[6] = {};
    enum { kRed, kYellow, kGreen, kCyan, kBlue, kMagenta };
    // The colour is split into a primary, a secondary and a grey remainder: 0.8, 0.5, 0.2 gives
    // red 0.3 and yellow 0.3 over a grey of 0.2. The four other components stay 0.
    if (h < 0.16666667F) {
        c[kRed] = r - g, c[kYellow] = g - b;
    } else if (h < 0.33333334F) {
        c[kGreen] = g - r, c[kYellow] = r - b;
    } else if (h < 0.5F) {
        c[kGreen] = g - b, c[kCyan] = b - r;
    } else if (h < 0.6666667F) {
        c[kBlue] = b - g, c[kCyan] = g - r;
    } else if (h < 0.8333333F) {
        c[kBlue] = b - r, c[kMagenta] = r - g;
    } else {
        c[kRed] = r - b, c[kMagenta] = b - g;
    }
    // Starts from the largest channel and takes off a weighted part of each component. With both
    // weights at 0.5, the example 0.8, 0.5, 0.2 ends at 0.5, halfway between its extremes.
    float rest = top;
    for (int n = 0; n < 6; ++n)
        rest = rest - c[n] * w[n];
    return std::clamp(i * rest * j, 0.F, 1.F);
}

TEST_F(StoredCodes, GrayConversionOverAColourCube)
{
    constexpr int kSteps = 48;
    const Image<float> color = ColourCube(kSteps);
    const IntRect rect = color.rect;
    CodeDifference difference("conversion to grey");
    for (const auto& [converter, contrast] : {std::pair("0 40 -10 0 -40 10", 0), std::pair("0 40 -10 0 -40 10", 100),
                                              std::pair("35 -20 50 -50 12 -7", -100), std::pair("100 0 0 0 0 0", 37)}) {
        const auto& params = Set({{Key::ColorConverter, converter}, {Key::InfraredColorContrast, contrast}});
        const auto settings = BlackAndWhiteSettings::From(params, SrgbTransforms::For(color.organization));
        std::array<float, 6> w{};
        const auto numbers = ParseColorConverter(converter).value();
        // A setting of 0 takes off half of a component, 40 only a tenth, so the hue gets lighter;
        // at 100 the weight is -0.5 and the component is added.
        for (int n = 0; n < 6; ++n)
            w[n] = 0.5F - float(numbers[n]) * 0.01F;
        const float k = float(contrast) * 0.01F;
        OnEveryTarget([&] {
            Image<float> gray(PixelOrganization::Gray(), rect);
            ConvertToBlackAndWhite(settings, color, gray);
            for (int y = 0; y < kSteps; ++y)
                for (int x = 0; x < kSteps * kSteps; ++x) {
                    const float* p = color.At(x, y);
                    difference.Compare(*gray.At(x, y), PlainGray(p[0], p[1], p[2], w, k));
                }
        });
    }
}

/// The black-and-white ink weight.
float InkWeight(float p, float v)
{
    const auto smooth = [](float x) { return (3 - 2 * x) * x * x; };
    // Climbs from 0 at p - 0.5 to 1 at p, so the ink is strongest at its own position.
    const float rise = v < p - 0.5F ? 0 : v > p ? 1 : smooth((v - (p - 0.5F)) / (p - (p - 0.5F)));
    float fall = 0;
    if (v >= p) {
        // Below the middle the fall is stretched to end at white, where the weight is 0. From 0.5
        // up it ends at p + 0.5, at or beyond white, so white keeps some ink: about 0.35 for p =
        // 0.7 and all of it for p = 1.
        if (p < 0.5F)
            fall = v > 1 ? 1 : smooth((v - p) / (1 - p));
        else
            fall = v > p + 0.5F ? 1 : smooth((v - p) / ((p + 0.5F) - p));
    }
    return rise - fall;
}

TEST_F(StoredCodes, BlackAndWhiteToningOverEveryTone)
{
    // Tones are 1/8192 apart, exactly four codes, and include both black and white.
    constexpr int kTones = 8193;
    const IntRect rect{0, 0, kTones, 1};
    const InkCase cases[] = {{"RGB: 252 202 0", "RGB: 0 0 60", 80, 60, 100, 15},
                             {"RGB: 200 40 90", "RGB: 20 180 160", 100, 100, 40, 70},
                             {"RGB: 255 255 255", "RGB: 10 30 0", 3, 0, 0, 50},
                             {"RGB: 90 120 250", "RGB: 252 202 0", 0, 45, 100, 0}};
    CodeDifference difference("black-and-white toning");
    for (const InkCase& test : cases) {
        const auto& params = SetInks(test);
        const auto settings =
            SplitToningSettings::ForBlackAndWhite(params, SrgbTransforms::For(PixelOrganization::RGB()), 1);
        const auto ink = [](const char* text) {
            OVColor color;
            color.FromString(text);
            unsigned char r = 0, g = 0, b = 0;
            color.GetRGB(r, g, b);
            return std::array{float(r) / 255, float(g) / 255, float(b) / 255};
        };
        const auto a1 = ink(test.ink1), a2 = ink(test.ink2);
        const float s1 = float(test.s1) * 0.01F, s2 = float(test.s2) * 0.01F;
        const float p1 = float(test.p1) * 0.01F, p2 = float(test.p2) * 0.01F;
        OnEveryTarget([&] {
            Image<float> gray(PixelOrganization::Gray(), rect);
            for (int i = 0; i < kTones; ++i)
                *gray.At(i, 0) = float(i) / (kTones - 1);
            Image<float> color(PixelOrganization::RGB(), rect);
            ApplyBlackAndWhiteSplitToning(settings, gray, color);
            for (int i = 0; i < kTones; ++i) {
                const float g = float(i) / (kTones - 1);
                const float w1 = InkWeight(p1, g) * s1;
                const float w = InkWeight(p2, g) * s2 + w1;
                const float p = std::min(w, 1.F);
                for (int c = 0; c < 3; ++c) {
                    float expected = g;
                    // Below this weight the tone is expected back unchanged. The check also keeps
                    // w1 / w from dividing zero by zero where neither ink reaches.
                    if ((s1 != 0 || s2 != 0) && double(p) >= 0.0001) {
                        const auto s8 = float(double(g) * 0.8);
                        // The ink laid under the tone: black shows the ink itself, and white comes
                        // to 0.8 + 0.2 of the ink, so highlights are tinted as well.
                        const float x1 = (1 - a1[c]) * s8 + a1[c];
                        const float x2 = (1 - a2[c]) * s8 + a2[c];
                        // The two inked tones are mixed by their share of the uncapped sum, then
                        // blended over the grey by the capped one. Weights of 0.6 and 0.5 give the
                        // first ink a share of 0.545 and full coverage.
                        const float t = (x1 - x2) * (w1 / w) + x2;
                        expected = (t - g) * p + g;
                    }
                    difference.Compare(color.At(i, 0)[c], expected);
                }
            }
        });
    }
}

using Triple = std::array<float, 3>;

/// Hue, saturation and lightness in single precision, without clamping the input.
Triple PlainHsl(const Triple& c)
{
    const float most = std::max({c[0], c[1], c[2]}), least = std::min({c[0], c[1], c[2]});
    const float l = std::clamp((most + least) / 2, 0.F, 1.F);
    // Nearly equal channels have no usable hue, and dividing by their difference would blow up
    // rounding noise, so they count as grey.
    if (most - least < 1e-7F)
        return {0, 0, l};
    const float delta = most - least;
    const float s = std::clamp(l < 0.5F ? delta / (most + least) : delta / (2 - most - least), 0.F, 1.F);
    float h = c[0] == most   ? (c[1] - c[2]) / delta
              : c[1] == most ? (c[2] - c[0]) / delta + 2
                             : (c[0] - c[1]) / delta + 4;
    h = h / 6;
    // Reds that lean towards blue come out negative: 1, 0, 0.5 gives -0.083, which wraps to 0.917.
    if (h < 0)
        h += 1;
    return {std::clamp(h, 0.F, 1.F), s, l};
}

Triple PlainRgb(const Triple& hsl)
{
    const auto [h, s, l] = hsl;
    if (s < 1e-7F)
        return {l, l, l};
    // q is the largest and p the smallest channel of the result; lightness 0.25 at full saturation
    // gives 0.5 and 0.
    const float q = l < 0.5F ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    const auto channel = [&](float t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        // One turn of the hue wheel for a channel: rising over the first sixth, at q up to the
        // half, falling until two thirds, then at p. Red and blue read the same curve a third of a
        // turn ahead and behind.
        const float v = 6 * t < 1   ? p + (q - p) * 6 * t
                        : 2 * t < 1 ? q
                        : 3 * t < 2 ? p + (q - p) * (2.F / 3 - t) * 6
                                    : p;
        return std::clamp(v, 0.F, 1.F);
    };
    return {channel(h + 1.F / 3), channel(h), channel(h - 1.F / 3)};
}

/// The colour-film ink weight.
float FilmInkWeight(float p, float v)
{
    // The factor weakens inks placed near the middle: it is 0.75 at p = 0.5 and reaches 1 at 0.25
    // and 0.75. Below 0.5 the rest is the black-and-white weight.
    if (p < 0.5F)
        return std::min(1.F, std::max(0.F, std::abs(p - 0.5F) + 0.75F)) * InkWeight(p, v);
    const auto smooth = [](float x) { return (3 - 2 * x) * x * x; };
    // Here the rise starts at black and not at p - 0.5, so it is longer for high positions. p is
    // at least 0.5 on this path, so the division is sound.
    const float rise = v < 0 ? 0 : v > p ? 1 : smooth(v / p);
    const float fall = v < p ? 0 : v > p + 0.5F ? 1 : smooth((v - p) / ((p + 0.5F) - p));
    return std::min(1.F, std::max(0.F, std::abs(p - 0.5F) + 0.75F)) * (rise - fall);
}

TEST_F(StoredCodes, ColorFilmToningOverAColourCube)
{
    constexpr int kSteps = 40;
    const Image<float> source = ColourCube(kSteps);
    const InkCase cases[] = {{"RGB: 252 202 0", "RGB: 0 0 60", 80, 60, 100, 15},
                             {"RGB: 200 40 90", "RGB: 20 180 160", 100, 100, 40, 70},
                             {"RGB: 90 120 250", "RGB: 252 202 0", 0, 45, 50, 0}};
    CodeDifference difference("colour-film toning");
    for (const InkCase& test : cases) {
        const auto& params = SetInks(test);
        const auto settings =
            SplitToningSettings::ForColorFilm(params, SrgbTransforms::For(source.organization)).value();
        const Triple ink1 = ColorFromText(test.ink1), ink2 = ColorFromText(test.ink2);
        const float s1 = float(test.s1) * 0.01F, s2 = float(test.s2) * 0.01F;
        const float p1 = float(test.p1) * 0.01F, p2 = float(test.p2) * 0.01F;
        OnEveryTarget([&] {
            Image<float> image(source.Clone());
            ApplyColorFilmSplitToning(settings, image);
            for (int y = 0; y < kSteps; ++y)
                for (int x = 0; x < kSteps * kSteps; ++x) {
                    const float* pixel = source.At(x, y);
                    const Triple c{pixel[0], pixel[1], pixel[2]};
                    const float l = PlainHsl(c)[2];
                    const float w1 = FilmInkWeight(p1, l) * s1, w2 = FilmInkWeight(p2, l) * s2;
                    const float total = w1 + w2;
                    // Without any ink the share is 0; the second filter is then 1 as well, so the
                    // colour passes through the multiplication unchanged.
                    const float share = double(total) > 1e-7 ? std::min(w1 / total, 1.F) : 0;
                    Triple q{};
                    for (int i = 0; i < 3; ++i) {
                        // Each ink acts as a filter that multiplies the colour: weight 0 gives 1
                        // and leaves it alone, weight 1 gives the ink itself.
                        const float t1 = (ink1[i] - 1) * w1 + 1, t2 = (ink2[i] - 1) * w2 + 1;
                        q[i] = c[i] * ((t1 - t2) * share + t2);
                    }
                    const Triple tinted = PlainHsl(q);
                    // Only hue and saturation come from the tinted colour. The lightness is that
                    // of the source pixel, so the darkening by the filters is undone.
                    const Triple expected = PlainRgb({tinted[0], tinted[1], l});
                    for (int i = 0; i < 3; ++i)
                        difference.Compare(image.At(x, y)[i], expected[i]);
                }
        });
    }
}

} // namespace
