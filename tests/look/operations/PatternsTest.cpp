/*
 * Checks the noise field, the vignette and the film grain against plain scalar versions in this
 * file. The references rebuild the lattice tables from the same seeds, so they must draw their
 * random numbers in exactly the order the real code does; one extra draw would change every later
 * value. Each pattern test then evaluates its formula at a pixel's position and compares the
 * outcome with the operation. The last tests cover what a formula cannot: that grey pixels do not
 * influence their neighbours, and how grain size follows format and scale.
 */
#include "OperationTest.h"

#include "look/operations/Grain.h"
#include "look/operations/Vignette.h"
#include "ovlib/system/ParkMillerRandom.h"

#include <numeric>

namespace {

using Patterns = OperationTest;

// Makes one pass from front to back and swaps each entry with one drawn from the whole list, not
// just from the rest of it. The number and order of the draws decide the result, so a tidier
// shuffle would break the match with the lattices under test.
template <typename T>
std::vector<T> Shuffled(std::vector<T> values, int seed)
{
    ParkMillerRandom random(seed);
    for (T& value : values)
        std::swap(value, values[random.NextInt(int(values.size()))]);
    return values;
}

std::vector<int> Permutation(int size, int seed)
{
    std::vector<int> values(size);
    std::iota(values.begin(), values.end(), 0);
    return Shuffled(values, seed);
}

/// Blends `corner(a, b)` over the four corners of a cell.
double BlendCorners(double fadeX, double fadeY, const std::function<double(int, int)>& corner)
{
    // Blends along x on both edges of the cell first, then between them along y; `a` is the step
    // in x and `b` the step in y.
    return std::lerp(std::lerp(corner(0, 0), corner(1, 0), fadeX), std::lerp(corner(0, 1), corner(1, 1), fadeX), fadeY);
}

TEST_F(Patterns, NoiseFieldMatchesThePlainLattice)
{
    // The divisor halves the cells, from 14 x 10 to 7 x 5 pixels, hence the 7.0 and 5.0 below.
    const NoiseField field({.seed = 5, .cellSize = {14, 10}, .amplitude = 2, .divisor = 2, .quinticFade = true});
    const std::vector<int> permutation = Permutation(4096, 5);
    // 258 entries, because a slot is at most 255 and the corner formula reads up to slot + 2.
    const std::vector<int> order = Permutation(258, 5);
    // Spreads the ranks 0 to 257 evenly over -2 to 2 and then stretches them by 1.2, so raw values
    // can exceed the amplitude.
    const auto value = [&](int slot) { return (4.0 * order[slot] / 257 - 2) * 1.2; };
    const auto fade = [](double t) { return (6 * t * t - 15 * t + 10) * t * t * t; };

    std::vector<float> row(90);
    for (const int y : {-7, 0, 33}) {
        field.ValuesOfRow(-20, y, row);
        for (int x = -20; x < 70; ++x) {
            // Negative positions need floor, not truncation: x = -20 lies in cell -3 with u =
            // 0.143, and truncating would give cell -2 with a negative u.
            const int i = int(std::floor(x / 7.0)), j = int(std::floor(y / 5.0));
            const double u = x / 7.0 - i, v = y / 5.0 - j;
            const double expected = BlendCorners(fade(u), fade(v), [&](int a, int b) {
                // The mask wraps negative cells into the table, -3 becoming 4093. The exclusive or
                // of two numbers below 4096 stays below 4096, so the outer lookup is in range too.
                const int slot = permutation[permutation[(i + a) & 4095] ^ ((j + b) & 4095)] % 256;
                return value(slot) * 0.5 + value(slot + 1) * (u - a) + value(slot + 2) * (v - b);
            });
            ASSERT_NEAR(field.RawValueAtPixel(x, y), expected, 1e-4);
            // The row holds values clamped to the amplitude, while RawValueAtPixel above is
            // compared unclamped. The row starts at x = -20, hence the offset.
            ASSERT_NEAR(row[x + 20], std::clamp(expected, -2.0, 2.0), 1e-4);
        }
    }
}

TEST_F(Patterns, ATiledNoiseFieldRepeats)
{
    // Neither tile side is a multiple of the 300-pixel cell, so the field cannot repeat by the
    // lattice alone. The check shifts by one tile in both directions at once, and y = -50 covers
    // negative positions.
    const NoiseField field({.seed = 1, .cellSize = {300, 300}, .tileSize = Vector2(1000, 700)});
    for (const int x : {0, 410, 990})
        EXPECT_NEAR(field.ValueAtPixel(x, 650), field.ValueAtPixel(x + 1000, 650 - 700), 1e-4);
}

TEST_F(Patterns, VignetteMatchesThePlainFormula)
{
    SetPicture({0, 0, 60, 40});
    struct Case {
        int amount, squareness;
        double scaleX, scaleY, exponent;
    };
    // The scales are the reciprocals of half the picture's sides, 30 and 20. Squareness 100 uses
    // one scale for both axes and so gives a circle, 0 an ellipse and -150 a rounded rectangle.
    for (const Case& test : {Case{80, 100, 1.25 / 30, 1.25 / 30, 2},
                             {100, -150, 1.0 / 30, 1.0 / 20, 8},
                             {-70, 0, 1.0 / 30, 1.0 / 20, 2}}) {
        Set({{Key::VignetteAmount, test.amount},
             {Key::VignetteSquareness, test.squareness},
             {Key::VignetteSize, -100},
             {Key::VignetteCenter, "0.75 0.5"},
             {Key::VignetteDistortionAmount, 100}});
        const auto settings = VignetteSettings::From(context).value();
        EXPECT_FLOAT_EQ(settings.noiseX->Amplitude(), 100 * 20.6F * 0.003F);

        ExpectFormula(Noise(), std::bind_front(ApplyVignette, settings), [&](Color c, int x, int y) {
            // The noise displaces the pixel before its distance is taken, by up to 6.18 pixels.
            // The centre (45, 20) is 0.75 and 0.5 of the 60 x 40 picture.
            const double dx = std::abs(x + settings.noiseX->ValueAtPixel(x, y) - 45) * test.scaleX * 2;
            const double dy = std::abs(y + settings.noiseY->ValueAtPixel(x, y) - 20) * test.scaleY * 2;
            // With exponent 2 this is the ordinary distance; with 8 it comes close to the larger
            // of the two, dx = dy = 1 giving 1.09 instead of 1.41.
            const double d = std::pow(std::pow(dx, test.exponent) + std::pow(dy, test.exponent), 1 / test.exponent);
            const double feather = 0.98 * 0.901 + 0.02;
            // The ramp runs from d = 0.097 to d = 1.903 and is half way at d = 1, where an amount
            // of 80 keeps 0.6.
            const double kept = 1 - Smooth((d - 1 + feather) / (2 * feather)) * std::abs(test.amount) / 100;
            // A negative amount fades towards white: 0.2 with 0.65 kept becomes 0.48. A positive
            // one raises contrast and darkens; even with nothing kept the exponent is 1 / 0.5 = 2,
            // so there is no division by zero.
            for (double& v : c)
                v = test.amount < 0 ? (v - 1) * kept + 1 : std::pow(v, 1 / (0.5 * kept + 0.5)) * kept;
            return c;
        });
    }
}

/// The grain's noise, one corner at a time.
class PlainGrain {
public:
    PlainGrain(int seed, float size) : m_permutation(Permutation(8192, seed)), m_inverseSize(1 / size)
    {
        // A fresh generator with the same seed, apart from the one that shuffled the permutation.
        // Angles and swaps are dealt to the three tables in turn, so filling one table after
        // another would give different tables.
        ParkMillerRandom random(seed);
        for (int i = 0; i < 258 * 3; ++i) {
            const double angle = random.NextDouble(1) * 6.283185308;
            m_terms[i % 3].insert(m_terms[i % 3].end(), {std::cos(angle), std::sin(angle)});
        }
        // Swaps single numbers, so a cosine need not stay beside its sine. Each table holds 516
        // numbers, which leaves room for k, at most 511 plus the channel.
        for (int i = 0; i < 516 * 3; ++i)
            std::swap(m_terms[i % 3][i / 3], m_terms[i % 3][random.NextInt(515)]);
    }

    // x and y must not be negative, because the cell is found by truncation. Each octave doubles
    // the frequency and halves the weight; the weights 1 + 1/2 + ... + 1/16 make 1.9375, so after
    // the division they add up to 1.33 and the final clamp can take effect.
    double At(int x, int y, int channel) const
    {
        constexpr float kOffsets[5][2] = {{0, 0}, {23.1F, 32.3F}, {57.5F, 69.2F}, {117.4F, 138.6F}, {202.2F, 277.7F}};
        double sum = 0;
        for (int octave = 0; octave < 5; ++octave) {
            const float u = float(x) * m_inverseSize * float(1 << octave) + kOffsets[octave][0];
            const float v = float(y) * m_inverseSize * float(1 << octave) + kOffsets[octave][1];
            const int i = int(u), j = int(v);
            sum += 1.33 / 1.9375 / (1 << octave) * BlendCorners(Smooth(u - i), Smooth(v - j), [&](int a, int b) {
                       const int k = m_permutation[((j + b) & 8191) ^ m_permutation[(i + a) & 8191]] % 512 + channel;
                       return m_terms[0][k] * (u - i - a) + m_terms[1][k] * (v - j - b) + m_terms[2][k] * 0.5;
                   });
        }
        return std::clamp(sum, -1.0, 1.0);
    }

private:
    std::vector<int> m_permutation;
    std::vector<double> m_terms[3];
    float m_inverseSize;
};

/// The grain's weight of a tone, at full strength, with the zones' amounts of 25, 35 and 10 % that start at black, at
/// `midtone` and at `highlight`. Where a zone's ease has no width, the tone at its start is past it.
double GrainAmount(double tone, double midtone = 0.5, double highlight = 1)
{
    const double rise = tone < -0.5 ? 0 : tone <= 0 ? Smooth(2 * (tone + 0.5)) : 1;
    const double f1 = tone < 0 ? 0 : tone <= midtone ? (midtone > 0 ? Smooth(tone / midtone) : 1) : 1;
    const double f2 = tone < midtone      ? 0
                      : tone <= highlight ? (highlight > midtone ? Smooth((tone - midtone) / (highlight - midtone)) : 1)
                                          : 1;
    const double f3 = tone < 1 ? 0 : tone <= 1.5 ? Smooth(2 * (tone - 1)) : 1;
    // At the default levels a tone of 0 gets 0.25, 0.5 gets 0.35, 1 gets 0.1 and 1.5 nothing; 0.25
    // lies half way between two zones and gets 0.3.
    return 0.25 * (rise - f1) + 0.35 * (f1 - f2) + 0.1 * (f2 - f3);
}

/// The zones start at the stored levels, in any order; where two meet, the ease between them is a step.
TEST_F(Patterns, GrayGrainMatchesThePlainFormula)
{
    const std::pair<double, double> levels[] = {{0.5, 1}, {0.3, 0.7}, {0.2, 1.4}, {0.8, 0.3},
                                                {0, 0.6}, {0.4, 0.4}, {0, 0},     {-0.2, 0.6}};
    for (const auto& [midtone, highlight] : levels) {
        SCOPED_TRACE(testing::Message() << "levels " << midtone << " and " << highlight);
        Set({{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)},
             {Key::GrainStrength, 100.0},
             {Key::GrainRoughness, 100},
             {Key::GrainMidtoneThreshold, midtone},
             {Key::GrainHighlightThreshold, highlight}});
        const PlainGrain plain(1 + 40, 1.5F);
        ExpectFormula(Noise(PixelOrganization::Gray()),
                      std::bind_front(ApplyBlackAndWhiteGrain, GrainSettings::From(context, 40).value()),
                      [&](Color c, int x, int y) {
                          const double n = plain.At(x, y, 0);
                          // The curve is meant for 0 to 1, so it is applied to the magnitude and
                          // the sign put back: -0.5 becomes -0.8.
                          const double shaped = std::copysign(BiasCurve(std::abs(n), 0.8), n);
                          return Color{Unit(c[0] + GrainAmount(c[0], midtone, highlight) * 0.3 / 1.3 * shaped)};
                      });
    }
}

TEST_F(Patterns, ColorGrainMatchesThePlainFormula)
{
    Set({{Key::GrainStrength, 100.0},
         {Key::GrainColorVariation, 100},
         {Key::AutomaticGrainSize, false},
         {Key::AbsoluteGrainSize, 4.0}});
    const PlainGrain plain(1 + 40 + 31, 4);
    // Starting at x = 22 leaves out column 21, where Noise puts its grey pixels. Their chroma is
    // 0, and the hue below is divided by it.
    const Image<float> source(Noise(), {22, 0, 100, 100});

    ExpectFormula(source, std::bind_front(ApplyColorFilmGrain, GrainSettings::From(context, 40).value()),
                  [&](Color c, int x, int y) {
                      const auto top = std::ranges::max_element(c) - c.begin();
                      const double chroma = c[top] - std::ranges::min(c);
                      const double amount = GrainAmount(c[top]);
                      // Hue in sixths of the circle, counted from red: (1, 0.5, 0) has top 0 and
                      // chroma 1 and gives 0.5. The noise channels 0, 1 and 2 move hue, saturation
                      // and value.
                      const double sixths = 2.0 * double(top) + (c[(top + 1) % 3] - c[(top + 2) % 3]) / chroma +
                                            6 * plain.At(x, y, 0) * amount * 0.4;
                      const double saturation = Unit(chroma / c[top] + plain.At(x, y, 1) * amount * 0.8);
                      const double value = Unit(c[top] + plain.At(x, y, 2) * amount * 0.3);
                      for (int i = 0; i < 3; ++i) {
                          // Turns hue back into channels. The 17 keeps the argument of fmod
                          // positive. For a hue of 0.5 at full value and saturation, k is 5.5, 3.5
                          // and 1.5, which gives 1, 0.5 and 0 again.
                          const double k = std::fmod(17 - 2 * i + sixths, 6);
                          c[i] = value * (1 - saturation * Unit(std::min(k, 4 - k)));
                      }
                      return c;
                  });
}

/// A grey pixel takes a random hue of its place alone: the same among coloured pixels as among grey ones, and the
/// coloured pixels beside it come out as they would without it.
TEST_F(Patterns, AGreyPixelTakesTheHueOfItsPlaceWhateverLiesBesideIt)
{
    Set({{Key::GrainStrength, 100.0}, {Key::GrainColorVariation, 100}});
    const GrainSettings settings = GrainSettings::From(context, 40).value();
    Image<float> coloured = Noise();
    const IntRect rect = coloured.rect;
    // Scatters grey pixels over about one place in seven, so that they have coloured neighbours on
    // both sides.
    const auto isGrey = [](int x, int y) { return (x * 3 + y) % 7 == 0; };
    Image<float> mixed(coloured.organization, rect);
    Image<float> grey(coloured.organization, rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            float* pixel = coloured.At(x, y);
            pixel[1] = std::min(pixel[0] + 0.01F, 1.F) * 0.7F; // Not grey.
            const float value = pixel[2];
            std::fill_n(grey.At(x, y), 3, value);
            std::copy_n(isGrey(x, y) ? grey.At(x, y) : pixel, 3, mixed.At(x, y));
        }
    }
    for (const auto target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::GetChosenTarget().Update(target);
        // The grain works in place, so each instruction set needs fresh copies; the order is
        // coloured, mixed, grey.
        Image<float> results[] = {Image<float>(coloured.Clone()), Image<float>(mixed.Clone()),
                                  Image<float>(grey.Clone())};
        for (Image<float>& image : results)
            ApplyColorFilmGrain(settings, image);
        int differ = 0;
        int tinted = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                const float* expected = (isGrey(x, y) ? results[2] : results[0]).At(x, y);
                differ += !std::equal(expected, expected + 3, results[1].At(x, y));
                const float* pixel = results[2].At(x, y);
                tinted += pixel[0] != pixel[1] || pixel[1] != pixel[2];
            }
        }
        EXPECT_EQ(differ, 0) << hwy::TargetName(target);
        // Without this check the test would also pass if grey pixels got no hue at all.
        EXPECT_GT(tinted, rect.Area() / 4) << hwy::TargetName(target);
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST_F(Patterns, GrainSizeFollowsFilmFormatAndScale)
{
    const IntRect picture(0, 0, 6000, 4000);
    EXPECT_NEAR(GrainSize(params, picture, 1).size, 3.333, 1e-3);
    // The size does not fall below one pixel. At a tenth of the scale 3.333 would become 0.333,
    // and the amplitude takes that factor instead.
    EXPECT_EQ(GrainSize(params, picture, 10).size, 1);
    EXPECT_NEAR(GrainSize(params, picture, 10).amplitude, 0.333, 1e-3);
    EXPECT_EQ(GrainSize(Set({{Key::FilmFormat, CodeToInt(FilmFormat::Large)}}), picture, 1).size, 1.5F);
    EXPECT_FALSE(GrainSettings::From(context, 0));
}

} // namespace
