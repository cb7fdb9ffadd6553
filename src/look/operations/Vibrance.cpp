/*
 * Changes the colourfulness of an RGB image in two ways. Vibrance converts to Lab, bends the
 * chroma with a power curve and scales a and b alike, so that hue and lightness stay the same
 * until the final clamp; when raising, it holds back on skin-like, pale and strongly saturated
 * colours. Basic saturation applies one factor to the whole image. The vector code is built once
 * per instruction set, and the two functions at the end choose a build at run time.
 */
#include "look/operations/Vibrance.h"

#include <ranges>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Vibrance.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

constexpr std::array<float, 9> kRgbToXyz{0.4124564F, 0.3575761F, 0.1804375F, 0.2126729F, 0.7151522F,
                                         0.072175F,  0.0193339F, 0.119192F,  0.9503041F};
constexpr std::array<float, 9> kXyzToRgb{3.2404542F, -1.5371385F, -0.4985314F, -0.969266F, 1.8760108F,
                                         0.041556F,  0.0556434F,  -0.2040259F, 1.0572252F};
// Each row of kRgbToXyz adds up to its value here, so equal red, green and blue give a and b of 0,
// up to rounding.
constexpr std::array<float, 3> kWhite{0.95047F, 1, 1.08883F};
// The two branches meet here: the cube root of 0.008856 and (903.3 * 0.008856 + 16) / 116 are both
// about 0.2069.
constexpr float kLinearLimit = 0.008856F;
constexpr float kLinearSlope = 903.3F;

/// Colours with no more chroma than this are left alone.
constexpr float kNeutralLimit = 6;

struct Lab {
    Floats lightness;
    Floats a;
    Floats b;
};

/// The working values are taken as they are, without undoing their gamma.
HWY_INLINE Lab ToLab(const Rgb& color)
{
    const Rgb f = Each(Transform(kRgbToXyz, color), Splat(kWhite), [&](Floats v, Floats white) {
        const Floats t = v / white;
        return IfThenElse(t > kLinearLimit, Pow(t, 1.F / 3), (kLinearSlope * t + 16.F) * (1.F / 116));
    });
    return {Limit(116.F * f.g - 16.F, 0, 100), 500.F * (f.r - f.g), 200.F * (f.g - f.b)};
}

HWY_INLINE Rgb FromLab(const Lab& color)
{
    const Floats fy = (color.lightness + 16.F) * (1.F / 116);
    const Rgb xyz = Each({fy + color.a * (1.F / 500), fy, fy - color.b * (1.F / 200)}, [&](Floats f) {
        const Floats cube = f * f * f;
        return IfThenElse(cube > kLinearLimit, cube, (116.F * f - 16.F) * (1 / kLinearSlope));
    });
    return Transform(kXyzToRgb, xyz * Splat(kWhite));
}

/// A hue angle, in radians, as a direction in the a*b* plane.
struct HueEdge {
    // The cosine goes to a and the sine to b: angle 0 gives (1, 0).
    constexpr HueEdge(double angle) : a(float(Series(angle, 1, 0))), b(float(Series(angle, angle, 1))) {}

    /// The sine or cosine series, since `std::sin` cannot fill a constant table.
    static constexpr double Series(double angle, double term, int power)
    {
        return power > 20 ? 0 : term + Series(angle, -term * angle * angle / ((power + 1) * (power + 2)), power + 2);
    }

    float a;
    float b;
};

/// Lightness includes its lower bound; hue and chroma exclude both of theirs.
struct SkinRegion {
    float lightness[2];
    HueEdge hue[2];
    float chroma[2];
    float factor;
};

// The next float above 20: as an inclusive lower bound it leaves out 20 itself. The constant below
// does the same for 10.
constexpr float kAbove20 = 20.000002F;
constexpr float kAbove10 = 10.000001F;

/// The first match counts.
constexpr SkinRegion kSkinRegions[] = {
    {{92, 101}, {-0.1, 1.65}, {7, 18}, 0.6F},       {{85, 92}, {0, 1.65}, {7, 43}, 0.6F},
    {{kAbove20, 85}, {-0.18, 1.65}, {7, 63}, 0.6F}, {{0, 20}, {-0.18, 1.6}, {7, 50}, 0.6F},
    {{92, 101}, {0.8, 1.65}, {7, 15}, 0.4F},        {{85, 92}, {0.7, 1.4}, {7, 34}, 0.4F},
    {{kAbove20, 85}, {-0.18, 1.5}, {7, 56}, 0.4F},  {{0, 20}, {-0.18, 1.0}, {7, 40}, 0.4F},
    {{85, 101}, {0.73, 1.23}, {8, 22}, 0.3F},       {{70, 85}, {0.4, 1.29}, {8, 50}, 0.3F},
    {{52, 70}, {0.3, 1.37}, {11, 47}, 0.3F},        {{35, 52}, {0.3, 1.27}, {13, 44}, 0.3F},
    {{20, 35}, {0.3, 1.22}, {7, 40}, 0.3F},         {{kAbove10, 20}, {-0.2, 1.05}, {8, 28}, 0.3F},
    {{0, 10}, {-0.18, 1.0}, {8, 28}, 0.3F},
};

/// The share of the vibrance that a colour receives: 1 unless it could be skin.
HWY_INLINE Floats SkinToneFactor(const Lab& color, Floats chroma)
{
    Floats factor = Splat(1);
    // Runs backwards so that the earliest matching region writes last. At lightness 95 and hue 1,
    // chroma 10 matches three regions and gets 0.6 from the first; chroma 20 matches only the one
    // with 0.3.
    for (const SkinRegion& region : kSkinRegions | std::views::reverse) {
        const Mask inLightness = And(color.lightness >= region.lightness[0], color.lightness < region.lightness[1]);
        const Mask inChroma = And(chroma > region.chroma[0], chroma < region.chroma[1]);
        // Cross products compare the angles without an arctangent: the colour must lie past the
        // first edge and short of the second. This needs the edges of a region to be less than
        // half a turn apart.
        const Mask inHue = And(color.b * region.hue[0].a > color.a * region.hue[0].b,
                               color.b * region.hue[1].a < color.a * region.hue[1].b);
        factor = IfThenElse(And(And(inLightness, inChroma), inHue), Splat(region.factor), factor);
    }
    return factor;
}

HWY_INLINE Floats ReducedChroma(Floats chroma, float amount)
{
    // At an amount of -1 the exponent is 2.5 and chroma 75 falls to about 33. Chroma 10 and 140
    // map to themselves, so the curve joins the unchanged ranges without a step.
    const Floats curve = Pow((chroma - 10.F) * (1.F / 130), 1 - 1.5F * amount) * 130.F + 10.F;
    return IfThenElse(And(chroma >= 10.F, chroma <= 140.F), curve, chroma);
}

/// A power curve between 20 and 90, joined by straight lines to the identity at 6 and at 110.
HWY_INLINE Floats RaisedChroma(Floats chroma, Floats amount)
{
    // The limit holds the curve at its end values for the straight lines below. At an amount of 1,
    // chroma 55 rises to about 74, and 13, halfway along the lower line, to 23.
    const Floats curve = Pow((Limit(chroma, 20, 90) - 10.F) * (1.F / 90), 1.F - 0.5F * amount) * 90.F + 10.F;
    const Floats low = (kNeutralLimit * (20.F - chroma) + (chroma - kNeutralLimit) * curve) * (1.F / 14);
    const Floats high = (110.F * (chroma - 90.F) + (110.F - chroma) * curve) * (1.F / 20);
    return IfThenElse(chroma < 20.F, low, IfThenElse(chroma <= 90.F, curve, IfThenElse(chroma < 110.F, high, chroma)));
}

void ChangeChroma(float amount, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect)) {
        const Rgb color = LoadRgb(image, run);
        const Lab lab = ToLab(color);
        const Floats chroma = Sqrt(lab.a * lab.a + lab.b * lab.b);

        const Floats saturation = (Largest(color) - Smallest(color)) / Largest(color);
        // Full weight for saturations from about 0.28 to 0.72, falling to 0 at 0 and at 1: 0.9
        // gives 0.45. Only raising uses it.
        const Floats weight = Clamp01(5.F * (1.F - saturation) * saturation);
        const Floats wanted = amount < 0 ? ReducedChroma(chroma, amount)
                                         : RaisedChroma(chroma, weight * SkinToneFactor(lab, chroma) * amount);

        const Floats scale = wanted / chroma;
        const Rgb changed = Clamp01(FromLab({lab.lightness, lab.a * scale, lab.b * scale}));
        // Black divides 0 by 0 above, but its chroma of 0 selects the original colour here.
        StoreRgb(Select(chroma > kNeutralLimit, changed, color), image, run);
    }
}

void ScaleSaturation(float factor, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect))
        StoreRgb(ScalePixelSaturation(LoadRgb(image, run), Splat(factor)), image, run);
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(ChangeChroma);
HWY_EXPORT(ScaleSaturation);

void ApplyVibrance(float amount, OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(ChangeChroma)(amount, image);
}

void ApplyBasicSaturation(float amount, OVImageBuffer& image)
{
    // An amount of 0.5 gives a factor of 1.5; amounts below -1 are held at a factor of 0.
    HWY_DYNAMIC_DISPATCH(ScaleSaturation)(std::max(amount + 1, 0.F), image);
}

#endif
