/*
 * Checks ApplyVibrance against a plain version that changes the chroma of a colour and keeps its
 * lightness and hue. PlainVibrance converts linear RGB to CIE Lab, bends the chroma with a power
 * curve, and converts back. Negative amounts use one curve for all hues, while positive ones are
 * weakened by saturation and by a table of lightness, hue and chroma ranges. The test runs both
 * over noise mixed with scaled skin, sky and foliage tones.
 */
#include "OperationTest.h"

#include "look/operations/Vibrance.h"

#include <cmath>

namespace {

/// Vibrance as the plain L*C*h formulas, in double precision.
Color PlainVibrance(const Color& c, double amount)
{
    const double mx = std::max({c[0], c[1], c[2]});
    const double mn = std::min({c[0], c[1], c[2]});
    // Greys have no hue to keep, and leaving here also prevents a division by zero for black
    // further down.
    if (mx == mn)
        return c;

    const auto f = [](double t) { return t > 0.008856 ? std::pow(t, 1.0 / 3) : (903.3 * t + 16) / 116; };
    const double fx = f((0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047);
    const double fy = f(0.2126729 * c[0] + 0.7151522 * c[1] + 0.072175 * c[2]);
    const double fz = f((0.0193339 * c[0] + 0.119192 * c[1] + 0.9503041 * c[2]) / 1.08883);
    const double lightness = std::clamp(116 * fy - 16, 0.0, 100.0);
    const double a = 500 * (fx - fy);
    const double b = 200 * (fy - fz);
    double chroma = std::hypot(a, b);
    const double h = std::atan2(b, a);
    if (chroma <= 6)
        return c;

    const double s = (mx - mn) / mx;
    // The weight is 1 for saturations from about 0.28 to 0.72 and falls to 0 at both ends. At
    // weight 0 the exponent p becomes 1, and all three chroma branches below then return the
    // chroma unchanged.
    const double w = std::clamp(5 * (1 - s) * s, 0.0, 1.0);
    if (amount < 0) {
        // Both ends of the range stay fixed, so the curve meets the untouched chromas outside it.
        // At amount -1 the exponent is 2.5, and chroma 75 becomes 0.5^2.5 * 130 + 10, about 33.
        if (chroma >= 10 && chroma <= 140)
            chroma = std::pow((chroma - 10) / 130, 1 - 1.5 * amount) * 130 + 10;
    } else if (chroma < 110) {
        struct Row {
            double lLow, lHigh;
            bool lLowStrict, lHighInclusive;
            double hLow, hHigh, cLow, cHigh, factor;
        };
        constexpr double kAny = 1e9;
        // The first matching row wins, so the order matters where ranges overlap: lightness 88,
        // hue 1 and chroma 20 fit rows of 0.6, 0.4 and 0.3 and get 0.6. Hues are radians as atan2
        // returns them. The strict flags decide the borders: lightness 20 misses both 0.6 rows
        // that meet there but can match the 0.3 row starting at 20.
        const Row rows[] = {
            {92, kAny, false, true, -0.1, 1.65, 7, 18, 0.6},  {85, 92, false, false, 0, 1.65, 7, 43, 0.6},
            {20, 85, true, false, -0.18, 1.65, 7, 63, 0.6},   {-kAny, 20, true, false, -0.18, 1.6, 7, 50, 0.6},
            {92, kAny, false, true, 0.8, 1.65, 7, 15, 0.4},   {85, 92, false, false, 0.7, 1.4, 7, 34, 0.4},
            {20, 85, true, false, -0.18, 1.5, 7, 56, 0.4},    {-kAny, 20, true, false, -0.18, 1.0, 7, 40, 0.4},
            {85, kAny, false, true, 0.73, 1.23, 8, 22, 0.3},  {70, 85, false, false, 0.4, 1.29, 8, 50, 0.3},
            {52, 70, false, false, 0.3, 1.37, 11, 47, 0.3},   {35, 52, false, false, 0.3, 1.27, 13, 44, 0.3},
            {20, 35, false, false, 0.3, 1.22, 7, 40, 0.3},    {10, 20, true, false, -0.2, 1.05, 8, 28, 0.3},
            {-kAny, 10, true, false, -0.18, 1.0, 8, 28, 0.3},
        };
        double d = 1;
        for (const Row& row : rows) {
            const bool lOk = (row.lLowStrict ? lightness > row.lLow : lightness >= row.lLow) &&
                             (row.lHighInclusive || lightness < row.lHigh);
            if (lOk && h > row.hLow && h < row.hHigh && chroma > row.cLow && chroma < row.cHigh) {
                d = row.factor;
                break;
            }
        }
        // At amount 1 with w and d at 1, p is 0.5 and chroma 32.5 rises to 55; a row factor of 0.3
        // makes p 0.85 and the result about 37.7.
        const double p = 1 - 0.5 * w * d * amount;
        if (chroma >= 20 && chroma <= 90) {
            chroma = std::pow((chroma - 10) / 90, p) * 90 + 10;
        } else if (chroma < 20) {
            // Here e is the curve's value at chroma 20. A straight line from 6 to e joins the
            // curve to the colours left alone at chroma 6 and below.
            const double e = std::pow(double(0.11111111F), p) * 90 + 10;
            chroma = (6 * (20 - chroma) + (chroma - 6) * e) / 14;
        } else {
            // The same join at the upper end: from the curve's value at 90 up to 110, where the
            // chroma is no longer changed.
            const double e = std::pow(double(0.8888889F), p) * 90 + 10;
            chroma = (110 * (chroma - 90) + (110 - chroma) * e) / 20;
        }
    }

    const double gy = (lightness + 16) / 116;
    const double y = lightness > 7.9996247 ? gy * gy * gy : lightness / 903.3;
    // The threshold applies to the cube, because the forward function f tests the value before its
    // root.
    const auto inverse = [](double t) { return t * t * t > 0.008856 ? t * t * t : (116 * t - 16) / 903.3; };
    const double z = 1.08883 * inverse(gy - chroma * std::sin(h) / 200);
    const double x = 0.95047 * inverse(gy + chroma * std::cos(h) / 500);
    return {Unit(3.2404542 * x - 1.5371385 * y - 0.4985314 * z), Unit(-0.969266 * x + 1.8760108 * y + 0.041556 * z),
            Unit(0.0556434 * x - 0.2040259 * y + 1.0572252 * z)};
}

using VibranceFormula = OperationTest;

TEST_F(VibranceFormula, EveryAmountMatchesThePlainFormulasWithinACode)
{
    // Random colours, and a sweep of skin-like, sky and foliage hues at every lightness.
    Image<float> source = Noise();
    std::mt19937 random(11);
    for (int y = source.rect.top; y < source.rect.top + 16; ++y) {
        // The seed is fixed, so each run sees the same tones. Scaling by t keeps a tone's
        // saturation, and all three lie where the weight w is 1; t can be 0, which gives black.
        for (int x = source.rect.left; x < source.rect.right; ++x) {
            const float t = float(random() % 1000) / 1000;
            const float base[][3] = {{0.8F, 0.55F, 0.45F}, {0.3F, 0.45F, 0.8F}, {0.35F, 0.6F, 0.2F}};
            const float* tone = base[(x + y) % 3];
            for (int k = 0; k < 3; ++k)
                source.At(x, y)[k] = tone[k] * t;
        }
    }
    for (const float amount : {-1.F, -0.4F, 0.25F, 0.7F, 1.F}) {
        SCOPED_TRACE(testing::Message() << "amount " << amount);
        ExpectFormula(source, std::bind_front(ApplyVibrance, amount),
                      [&](Color c, int, int) { return PlainVibrance(c, amount); });
    }
}

} // namespace
