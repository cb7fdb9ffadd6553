/*
 * Checks the exposure operation and the contrast and range operation against reference versions
 * computed one colour at a time in mostly double precision. For exposure, a PlainExposure object
 * builds its tables once per case, then maps each colour through them, going by way of ProPhoto
 * RGB when the space is another one. For contrast, a single function runs the stages in order:
 * contrast curve, black point, highlight boost. Both tests hand the real operation and the
 * reference to ExpectFormula over a noise image. Table lookups truncate or interpolate in
 * particular places, and those choices are part of what is compared.
 */
#include "OperationTest.h"

#include "look/operations/Contrast.h"
#include "look/operations/Exposure.h"
#include "look/operations/ImageStatistics.h"
#include "ovlib/color/MidChannel.h"
#include "ovlib/color/WorkingColorSpaces.h"

#include <cmath>

namespace {

/// The exposure curves written out plainly, table by table, in double precision.
class PlainExposure {
public:
    static constexpr int kN = 65536;
    static constexpr double kLast = kN - 1;

    // The sign of m_times picks the curve and its size says how often the curve is applied.
    // Exposure 3 gives 1.95, so one whole pass and a fraction of 0.95.
    PlainExposure(double exposure, ColorSpaceId space) : m_space(space), m_times(0.65 * exposure)
    {
        for (int i = 0; i < kN; ++i) {
            m_positions[i] = i / kLast;
            const double v = i / kLast;
            m_up[i] = float(std::pow(v, 0.88));
            m_down[i] = float(std::pow(v, 1 / 0.88));
        }
        // Zero exposure keeps the identity positions filled in above, so only the colour
        // conversions can change a value.
        if (m_times == 0)
            return;
        const std::vector<double> curve = m_times > 0 ? Shoulder() : Inverse();
        const double t = std::abs(m_times);
        const int whole = int(std::floor(t));
        const double fraction = t - whole;
        // The fractional step comes first, as a blend of the curve with the identity; the whole
        // passes then run on its result. The curve is not linear, so swapping the two would give
        // other values.
        for (int i = 0; i < kN; ++i)
            m_positions[i] = curve[i] * fraction + m_positions[i] * (1 - fraction);
        for (int pass = 0; pass < whole; ++pass) {
            for (double& p : m_positions)
                p = At(curve, std::clamp(p * kLast, 0.0, kLast));
        }
    }

    // Channels must lie in 0 to 1, because they become table indices without a bounds check.
    // Convert clamps its own output, but a ProPhoto colour is used as it comes.
    Color operator()(Color c) const
    {
        if (m_space != ColorSpaceId::ProPhotoRGB)
            c = Convert(c, m_space, ColorSpaceId::ProPhotoRGB);
        float out[3];
        for (int k = 0; k < 3; ++k) {
            const double v = c[k];
            if (m_times <= 0) {
                out[k] = float(std::clamp(At(m_positions, v * kLast), 0.0, 1.0));
            } else {
                // Brightening works in a powered domain: m_up is read at a truncated index, the
                // curve is interpolated, and m_down, read at a truncated index again, undoes the
                // power. For 0.5 the first index is 32767, not 32768.
                const double u = m_up[int(float(v) * float(kLast))];
                const double w = std::clamp(At(m_positions, std::clamp(u, 0.0, 1.0) * kLast), 0.0, 1.0);
                out[k] = std::clamp(m_down[int(float(w) * float(kLast))], 0.F, 1.F);
            }
        }
        if (m_times > 0) {
            // The reference is c after conversion, so both colours are in ProPhoto RGB here.
            SetMidChannelFromReference(out[0], out[1], out[2], float(c[0]), float(c[1]), float(c[2]));
            for (float& v : out)
                v = std::clamp(v, 0.F, 1.F);
        }
        Color result{out[0], out[1], out[2]};
        if (m_space != ColorSpaceId::ProPhotoRGB)
            result = Convert(result, ColorSpaceId::ProPhotoRGB, m_space);
        return result;
    }

private:
    static double At(const std::vector<double>& curve, double x)
    {
        const double i0 = std::floor(x);
        const double i1 = std::ceil(x);
        // On a whole index both weights would be zero, so the entry is returned directly. For x =
        // 2.25 the result is 0.75 of entry 2 plus 0.25 of entry 3.
        return i0 == i1 ? curve[int(i0)] : curve[int(i0)] * (i1 - x) + curve[int(i1)] * (x - i0);
    }

    /// Gain 2 and softness 1, with the knee's logarithm taken in single precision.
    static std::vector<double> Shoulder()
    {
        const double g = 2;
        const double b = 1;
        const double log2g = double(std::log(float(g))) / 0.6931471805599453;
        // With gain 2 the knee falls at about 16383, a quarter of the range, where the doubled
        // value is about one half.
        const double kn = (1 + kLast) / std::pow(2.0, 2 * log2g) - 1;
        const auto cbrt = [](double x) { return std::pow(x, 1.0 / 3); };
        const double a = cbrt(kLast * kn * kn);
        const double end = ((g - 1) * (1 - b) + 1) * kLast;
        // This slope makes the cube-root part meet the straight part at the knee. There hc gives
        // both the same steepness g, and c0 makes the last entry come out at end, which is white.
        const double slope = ((3 * kn - 3 * a) * g + (end - g * kn)) / (2 * kn + kLast - 3 * a);
        const double hc = cbrt(kn * kn) * 3 * (g - slope);
        const double c0 = end - cbrt(kLast) * hc - kLast * slope;
        std::vector<double> out(kN);
        for (int i = 0; i < kN; ++i)
            out[i] =
                double(float(i < kn ? i * g / kLast : std::clamp((cbrt(i) * hc + i * slope + c0) / kLast, 0.0, 1.0)));
        return out;
    }

    // Up to 0.5 this halves the value, undoing the doubling below the knee. Above, it takes a root
    // of a quadratic: 0.5 gives 0.25 from either side, and 1 gives 0.625, so each whole pass pulls
    // white down.
    static std::vector<double> Inverse()
    {
        std::vector<double> out(kN);
        for (int j = 0; j < kN; ++j) {
            const double y = j / kLast;
            const double v = y <= 0.5 ? 0.5 * y
                                      : (2.888888888888889 - std::sqrt((-0.11111111111111116 - y) * 7.111111111111111 +
                                                                       8.345679012345679)) /
                                            3.5555555555555554;
            out[j] = std::clamp(v, 0.0, 1.0);
        }
        return out;
    }

    static Color Convert(const Color& c, ColorSpaceId from, ColorSpaceId to)
    {
        const auto m = WorkingColorSpaces::ConversionMatrix(from, to);
        const float decode = from == ColorSpaceId::ProPhotoRGB ? 1.8F : 2.2F;
        const float encode = to == ColorSpaceId::ProPhotoRGB ? 0.5555556F : 0.45454544F;
        float linear[3];
        // Channels are cut to 16-bit steps before decoding and again before encoding, by
        // truncation, not rounding. The matrix is read row by row and must act on linear values,
        // hence between the two powers.
        for (int k = 0; k < 3; ++k)
            linear[k] = std::pow(float(int(float(c[k]) * 65535.F) / 65535.0), decode);
        Color out;
        for (int row = 0; row < 3; ++row) {
            const float x =
                float(m[row * 3]) * linear[0] + float(m[row * 3 + 1]) * linear[1] + float(m[row * 3 + 2]) * linear[2];
            // Mixes outside the target space are clipped to the table ends.
            const int index = x < 0 ? 0 : x > 1 ? 65535 : int(x * 65535);
            out[row] = std::clamp(std::pow(float(index / 65535.0), encode), 0.F, 1.F);
        }
        return out;
    }

    ColorSpaceId m_space;
    double m_times;
    std::vector<double> m_positions = std::vector<double>(kN);
    std::vector<float> m_up = std::vector<float>(kN);
    std::vector<float> m_down = std::vector<float>(kN);
};

using ExposureFormula = OperationTest;

TEST_F(ExposureFormula, EveryStopMatchesThePlainCurvesWithinACode)
{
    Image<float> source = Noise();
    // A fine grey ramp over the first rows: the knee of the shoulder and the ends of the tables.
    for (int y = source.rect.top; y < source.rect.top + 8; ++y) {
        for (int x = source.rect.left; x < source.rect.right; ++x) {
            // The ramp runs on from row to row, from exactly 0 at the first pixel to exactly 1 at
            // the last of the eight rows.
            const float v = float((y - source.rect.top) * source.rect.Width() + x - source.rect.left) /
                            float(8 * source.rect.Width() - 1);
            std::fill_n(source.At(x, y), 3, v);
        }
    }
    // Every stop in ProPhoto RGB, where no conversion takes part; far beyond the slider too, where the code stops
    // iterating. In the other spaces the conversion alone: there, near black, one step of the encoding table is up to
    // twelve codes, so a last-bit difference in the curve can move a dark channel by a table step.
    const std::pair<ColorSpaceId, std::vector<float>> cases[] = {
        {ColorSpaceId::ProPhotoRGB, {-60.F, -3.F, -1.F, -0.35F, 0.F, 0.2F, 1.F, 1.7F, 3.F, 12.F, 60.F}},
        {ColorSpaceId::SRGB, {0.F}},
        {ColorSpaceId::AdobeRGB, {0.F}},
    };
    for (const auto& [space, exposures] : cases) {
        for (const float exposure : exposures) {
            SCOPED_TRACE(testing::Message() << "exposure " << exposure << " space " << int(space));
            const auto settings = ExposureSettings::From(exposure, space);
            const PlainExposure plain(exposure, space);
            ExpectFormula(
                source,
                [&](OVImageBuffer& image) {
                    // Without settings the image stays untouched and is still compared with the
                    // plain result.
                    if (settings)
                        ApplyExposure(*settings, image);
                },
                [&](Color c, int, int) { return plain(c); });
        }
    }
}

} // namespace

namespace {

/// Contrast, black point and highlight boost as the plain formulas have them.
Color PlainContrastAndRange(const Color& source, const ImageStatistics& statistics, double ct, double hp, double sn)
{
    double q = 0;
    double pivot = 0.5;
    // An all-zero mean keeps the neutral pivot 0.5 and no colourfulness.
    if (statistics.mean[0] + statistics.mean[1] + statistics.mean[2] > 0) {
        const double r = Unit(statistics.mean[0]), g = Unit(statistics.mean[1]), b = Unit(statistics.mean[2]);
        const double y = 0.3 * r + 0.6 * g + 0.1 * b;
        q = 0.3 * std::abs(r - y) + 0.6 * std::abs(g - y) + 0.1 * std::abs(b - y);
        // The pivot follows the mean brightness by only a quarter: 0.486 gives 0.5115.
        pivot = std::clamp((y - 0.52) * 0.25 + 0.52, 0.4, 0.6);
    }
    // The cap keeps m, the slope of the cubic at black, from going negative. At pivot 0.5 it is 3,
    // so contrast 100, which would give 3.003, is held there.
    const double k = ct < 0 ? ct / 33.3 : std::min((1 + pivot) / pivot, ct / 33.3);
    const double a = -k / (pivot + 1);
    // These coefficients leave 0, the pivot and 1 where they are.
    const double m = 1 - a - k;
    // The more the mean's channels differ from its brightness, the weaker the boost.
    const double h = hp / 100 * std::exp(-10 * q);

    const std::function<double(double, double, double)> soft = [&](double v, double p, double f) -> double {
        if (v <= 0)
            return 0;
        if (v >= 1)
            return 1;
        // Values above the pivot are mirrored, which lands them below the mirrored pivot, so the
        // recursion goes one level deep. The pivot maps to itself from both sides.
        if (v > p)
            return 1 - soft(1 - v, 1 - p, f);
        const double e = 1 - p;
        return (1 + f) * v - f * (std::sqrt(e * e + 4 * v) - (e + v));
    };
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const double v = source[i];
        c[i] = float(k > 0   ? (v <= 0   ? 0
                                : v >= 1 ? 1
                                         : ((a * v + k) * v + m) * v)
                     : k < 0 ? soft(v, pivot, ct / 125)
                             : v);
    }
    if (k != 0)
        SetMidChannelFromReference(c[0], c[1], c[2], float(source[0]), float(source[1]), float(source[2]));
    // Taken before the range steps, as the reference for the last middle-channel call.
    const float afterContrast[3] = {c[0], c[1], c[2]};
    if (sn < 0) {
        for (float& v : c)
            v = v <= 0 ? 0 : v >= 1 ? 1 : float(v * (1 - sn / 400) + sn / 400);
    }
    if (hp > 0) {
        // The pieces join at 0.5 (0.6) and at 0.7 (0.9), and the last one ends at 1.
        const auto boost = [](double v) {
            return v <= 0     ? 0
                   : v >= 1   ? 1
                   : v <= 0.5 ? 1.2 * v
                   : v <= 0.7 ? 1.5 * v - 0.15
                              : 1 - 250 * std::pow(1 - v, 3) / 27 + 5 * std::pow(1 - v, 2) / 3;
        };
        const double weights[] = {0.3, 0.6, 0.1};
        double shift = 0;
        // One weighted brightness change is added to all three channels, which keeps their
        // differences. Grey 0.5 at h = 1 moves by 0.1.
        for (int i = 0; i < 3; ++i)
            shift += weights[i] * ((1 - h) * c[i] + h * boost(c[i]) - c[i]);
        for (float& v : c)
            v = float(v + shift);
    }
    if (sn < 0 || hp > 0)
        SetMidChannelFromReference(c[0], c[1], c[2], afterContrast[0], afterContrast[1], afterContrast[2]);
    return {Unit(c[0]), Unit(c[1]), Unit(c[2])};
}

TEST_F(ExposureFormula, ContrastAndRangeMatchThePlainCurvesWithinACode)
{
    ImageStatistics warm;
    warm.mean = {0.62F, 0.45F, 0.3F};
    ImageStatistics dark;
    dark.mean = {0.1F, 0.12F, 0.15F};
    const std::tuple<int, int, int, ImageStatistics> cases[] = {
        {60, 0, 0, ImageStatistics()},   {-70, 0, 0, warm}, {100, -50, 80, dark},
        {-100, -100, 100, warm},         {0, -30, 0, dark}, {0, 0, 45, warm},
        {25, 0, 100, ImageStatistics()},
    };
    for (const auto& [contrast, shadows, highlights, statistics] : cases) {
        SCOPED_TRACE(testing::Message() << contrast << " " << shadows << " " << highlights);
        const auto settings = ContrastSettings::From(
            Set({{Key::Contrast, contrast}, {Key::Shadows, shadows}, {Key::Highlights, highlights}}), statistics);
        // The plain function takes raised highlights and lowered shadows only, so the opposite
        // signs are passed as zero.
        ExpectFormula(Noise(), std::bind_front(ApplyContrastAndRange, settings.value()), [&](Color c, int, int) {
            return PlainContrastAndRange(c, statistics, contrast, std::max(highlights, 0), std::min(shadows, 0));
        });
    }
}

} // namespace
