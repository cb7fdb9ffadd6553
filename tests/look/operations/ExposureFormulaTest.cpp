#include "OperationTest.h"

#include "look/operations/Exposure.h"
#include "ovlib/color/MidChannel.h"
#include "ovlib/color/WorkingColorSpaces.h"

#include <cmath>

namespace {

/// The exposure curves written out plainly, table by table, in double precision.
class PlainExposure {
public:
    static constexpr int kN = 65536;
    static constexpr double kLast = kN - 1;

    PlainExposure(double exposure, ColorSpaceId space) : m_space(space), m_times(0.65 * exposure)
    {
        for (int i = 0; i < kN; ++i) {
            m_positions[i] = i / kLast;
            const double v = i / kLast;
            m_up[i] = float(std::pow(v, 0.88));
            m_down[i] = float(std::pow(v, 1 / 0.88));
        }
        if (m_times == 0)
            return;
        const std::vector<double> curve = m_times > 0 ? Shoulder() : Inverse();
        const double t = std::abs(m_times);
        const int whole = int(std::floor(t));
        const double fraction = t - whole;
        for (int i = 0; i < kN; ++i)
            m_positions[i] = curve[i] * fraction + m_positions[i] * (1 - fraction);
        for (int pass = 0; pass < whole; ++pass) {
            for (double& p : m_positions)
                p = At(curve, std::clamp(p * kLast, 0.0, kLast));
        }
    }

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
                const double u = m_up[int(float(v) * float(kLast))];
                const double w = std::clamp(At(m_positions, std::clamp(u, 0.0, 1.0) * kLast), 0.0, 1.0);
                out[k] = std::clamp(m_down[int(float(w) * float(kLast))], 0.F, 1.F);
            }
        }
        if (m_times > 0) {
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
        return i0 == i1 ? curve[int(i0)] : curve[int(i0)] * (i1 - x) + curve[int(i1)] * (x - i0);
    }

    /// Gain 2 and softness 1, with the knee's logarithm taken in single precision.
    static std::vector<double> Shoulder()
    {
        const double g = 2;
        const double b = 1;
        const double log2g = double(std::log(float(g))) / 0.6931471805599453;
        const double kn = (1 + kLast) / std::pow(2.0, 2 * log2g) - 1;
        const auto cbrt = [](double x) { return std::pow(x, 1.0 / 3); };
        const double a = cbrt(kLast * kn * kn);
        const double end = ((g - 1) * (1 - b) + 1) * kLast;
        const double slope = ((3 * kn - 3 * a) * g + (end - g * kn)) / (2 * kn + kLast - 3 * a);
        const double hc = cbrt(kn * kn) * 3 * (g - slope);
        const double c0 = end - cbrt(kLast) * hc - kLast * slope;
        std::vector<double> out(kN);
        for (int i = 0; i < kN; ++i)
            out[i] =
                double(float(i < kn ? i * g / kLast : std::clamp((cbrt(i) * hc + i * slope + c0) / kLast, 0.0, 1.0)));
        return out;
    }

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
        for (int k = 0; k < 3; ++k)
            linear[k] = std::pow(float(int(float(c[k]) * 65535.F) / 65535.0), decode);
        Color out;
        for (int row = 0; row < 3; ++row) {
            const float x =
                float(m[row * 3]) * linear[0] + float(m[row * 3 + 1]) * linear[1] + float(m[row * 3 + 2]) * linear[2];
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
                    if (settings)
                        ApplyExposure(*settings, image);
                },
                [&](Color c, int, int) { return plain(c); });
        }
    }
}

} // namespace
