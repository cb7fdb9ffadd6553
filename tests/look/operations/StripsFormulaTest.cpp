/*
 * Checks the film strips and the infrared film against the same maths written out for one pixel at
 * a time. A colour is split into its maximum and six hue components, StripRecord turns these into
 * one strip's density using that strip's filter amounts, and the tests then combine the records
 * with the dyes or with an infrared luminance. SetStrips fills the fixture's params from the same
 * tables that the formulas read, so it has to run before the settings are built from params.
 * ExpectFormula receives the operation and the per-pixel formula together.
 */
#include "OperationTest.h"

#include "look/operations/FilmStrips.h"
#include "look/operations/Infrared.h"

#include <cmath>

namespace {

using Hues = std::array<double, 7>; ///< The maximum, then red, yellow, green, cyan, blue and magenta.

/// The six hue components of a colour, by the sector of its hue.
Hues PlainHueComponents(const Color& c)
{
    const auto [r, g, b] = c;
    const double mx = std::max({r, g, b});
    const double delta = mx - std::min({r, g, b});
    double h = 0;
    // Near-greys keep hue 0 and fall into the first sector, where both differences are close to
    // zero, so the division by a tiny delta never happens.
    if (delta > 1e-7) {
        h = mx == r ? (g - b) / delta : mx != g ? (r - g) / delta + 4 : (b - r) / delta + 2;
        h /= 6;
        if (h < 0)
            h += 1;
    }
    // The remaining six entries start at zero, and the sector below fills just two of them. Those
    // two add up to delta: (0.8, 0.5, 0.2) has hue 0.083 and gives red 0.3 and yellow 0.3, which
    // together make 0.6.
    Hues out{mx};
    // The limits are single-precision sixths widened to double. Neighbouring sectors agree at
    // their border: with r equal to g, both give yellow as the distance to b and zero for the
    // other component.
    if (h < double(0.16666667F))
        out[1] = r - g, out[2] = g - b;
    else if (h < double(0.33333334F))
        out[3] = g - r, out[2] = r - b;
    else if (h < 0.5)
        out[3] = g - b, out[4] = b - r;
    else if (h < double(0.6666667F))
        out[5] = b - g, out[4] = g - r;
    else if (h < double(0.8333333F))
        out[5] = b - r, out[6] = r - g;
    else
        out[1] = r - b, out[6] = b - g;
    return out;
}

double StripRecord(const Hues& hues, const std::array<int, 6>& amounts)
{
    double s = hues[0];
    // An amount of 100 takes nothing away and 0 takes the whole component, so six zeros leave the
    // minimum of the colour. Amounts above 100 add to the record and negative ones take more than
    // the component. For (0.8, 0.5, 0.2) and the first row of kAmounts, red at 100 costs nothing
    // and yellow at 40 costs 0.3 * 0.6, leaving 0.62.
    for (int i = 0; i < 6; ++i)
        s -= hues[i + 1] * (1 - amounts[i] * 0.01);
    return Unit(s);
}

// The columns must keep the order of Hues without its maximum, because kAmounts is written through
// these keys and read back by StripRecord with the same index.
const FourCC kFilterKeys[3][6] = {
    {Key::RedFilter1, Key::YellowFilter1, Key::GreenFilter1, Key::CyanFilter1, Key::BlueFilter1, Key::MagentaFilter1},
    {Key::RedFilter2, Key::YellowFilter2, Key::GreenFilter2, Key::CyanFilter2, Key::BlueFilter2, Key::MagentaFilter2},
    {Key::RedFilter3, Key::YellowFilter3, Key::GreenFilter3, Key::CyanFilter3, Key::BlueFilter3, Key::MagentaFilter3},
};
const FourCC kDyeKeys[3] = {Key::DyeColor1, Key::DyeColor2, Key::DyeColor3};
const FourCC kEnableKeys[3] = {Key::EnableStrip1, Key::EnableStrip2, Key::EnableStrip3};

/// Filter amounts, some beyond the usual range, and dyes of every kind.
const std::array<int, 6> kAmounts[3] = {
    {100, 40, -60, 0, 150, 100}, {-100, 100, 80, 30, 0, -200}, {0, 20, 0, 100, 70, 200}};
const std::array<int, 3> kDyes[3] = {{250, 30, 10}, {90, 200, 60}, {20, 70, 240}};

class StripsFormula : public OperationTest {
protected:
    void SetStrips(bool first, bool second, bool third)
    {
        // Clearing first drops keys set by an earlier pass, such as the colour system or the
        // contrast. Amounts and dyes are then written for disabled strips too, so a result that
        // wrongly used them would show.
        params.Clear();
        const bool enabled[] = {first, second, third};
        for (int i = 0; i < 3; ++i) {
            params.SetValue(kEnableKeys[i], enabled[i]);
            params.SetValue(kDyeKeys[i], QString("RGB: %1 %2 %3").arg(kDyes[i][0]).arg(kDyes[i][1]).arg(kDyes[i][2]));
            for (int k = 0; k < 6; ++k)
                params.SetValue(kFilterKeys[i][k], kAmounts[i][k]);
        }
    }
};

TEST_F(StripsFormula, PrintsMatchThePlainRecordsWithinACode)
{
    const Image<float> source = Noise(PixelOrganization::RGB(true));
    for (const bool additive : {true, false}) {
        for (const auto& [first, second, third] :
             {std::array{true, true, true}, std::array{true, false, true}, std::array{false, true, false}}) {
            SetStrips(first, second, third);
            if (!additive)
                params.SetValue(Key::GrainColorSystem, FourCC("CGsu"));
            const bool enabled[] = {first, second, third};
            ExpectFormula(source, std::bind_front(ApplyFilmStrips, FilmStripsSettings::From(params, {}).value()),
                          [&](Color c, int, int) {
                              const Hues hues = PlainHueComponents(c);
                              double s[3];
                              for (int i = 0; i < 3; ++i)
                                  s[i] = enabled[i] ? StripRecord(hues, kAmounts[i]) : 0;
                              Color out;
                              for (int k = 0; k < 3; ++k) {
                                  const auto dye = [&](int i) { return kDyes[i][k] / 255.0; };
                                  // A disabled strip has record 0. In the sum it adds nothing, but
                                  // in the product it still contributes its bare dye: 1 - (1 -
                                  // dye) * 1 is the dye itself, so a dye of 30 scales that channel
                                  // by 30 / 255.
                                  out[k] = additive
                                               ? Unit(dye(2) * s[2] + dye(1) * s[1] + dye(0) * s[0])
                                               : (1 - (1 - dye(0)) * (1 - s[0])) * (1 - (1 - dye(1)) * (1 - s[1])) *
                                                     (1 - (1 - dye(2)) * (1 - s[2]));
                              }
                              return out;
                          });
        }
    }
}

/// The hue, saturation and value of a colour, hue 0..1.
std::array<double, 3> PlainHsv(const Color& c)
{
    const double mx = std::max({c[0], c[1], c[2]});
    const double delta = mx - std::min({c[0], c[1], c[2]});
    // Greys leave here, which also keeps black from reaching the division by mx.
    if (delta <= 0)
        return {0, 0, mx};
    double h = mx == c[0] ? (c[1] - c[2]) / delta : mx == c[1] ? (c[2] - c[0]) / delta + 2 : (c[0] - c[1]) / delta + 4;
    h /= 6;
    if (h < 0)
        h += 1;
    return {h, delta / mx, mx};
}

TEST_F(StripsFormula, InfraredFilmMatchesThePlainLuminanceAndRecordsWithinACode)
{
    const Image<float> source = Noise(PixelOrganization::RGB(true));
    for (const int contrast : {30, 100}) {
        // The strips are switched off, yet the formula expects the records of the second and third
        // strips in green and blue: the infrared film takes their filter amounts whatever the
        // enable keys say.
        SetStrips(false, false, false);
        params.SetValue(Key::InfraredColorContrast, contrast);
        const auto settings = InfraredSettings::From(params, {}).value();
        const double e = contrast * 0.01;
        // Contrast 30 gives b = 0.475 and contrast 100 gives b = 1.
        const double b = (75 * e + 25) * 0.01;
        ExpectFormula(
            source,
            [&](OVImageBuffer& image) {
                Image<float> luminance(PixelOrganization::Gray(true), image.rect);
                // The luminance has to be taken before the film is applied, since the second call
                // overwrites the image it is computed from.
                MakeInfraredLuminance(settings, image, luminance);
                ApplyInfraredFilm(settings, luminance, image);
            },
            [&](Color c, int, int) {
                const auto [h, saturation, value] = PlainHsv(c);
                // A parabola over the hue band: t runs from -0.5 to 0.5, so the value under the
                // curve is 1 in the middle and 0 at both ends. The foliage band from 0.15 to 0.5
                // peaks at hue 0.325.
                const auto band = [&](double low, double width) {
                    const double t = (h - low) / width - 0.5;
                    return h >= low && h <= low + width ? BiasCurve(Unit(1 - 4 * t * t), 0.1 * b + 0.5) : 0.0;
                };
                const double s = BiasCurve(saturation, 0.1 * b + 0.5);
                // Where band and saturation terms both reach 1 at full contrast, sky hues are
                // darkened to 0 and foliage hues are tripled.
                const double sky = 1 - band(0.4583, 0.2917) * b * s;
                const double foliage = 1 + band(0.15, 0.35) * 2 * b * s;
                const double infrared = Unit(sky * (0.1 * c[2] + (0.8 * c[0] + 0.1 * c[1])) * foliage);
                const Hues hues = PlainHueComponents(c);
                return Color{BiasCurve(infrared, 0.5 + 0.19999999 * e), StripRecord(hues, kAmounts[1]),
                             StripRecord(hues, kAmounts[2])};
            });
    }
}

} // namespace
