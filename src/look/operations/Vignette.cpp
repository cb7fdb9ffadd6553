/*
 * Shades the picture towards its borders. From turns the parameters into settings in pixel
 * coordinates, or into nothing when there is no shading to do. ApplyVignette then runs the kernel,
 * which turns each pixel's distance from the centre into the share of light kept and darkens or
 * lightens by it. The kernel part is compiled once per instruction set, the part under HWY_ONCE a
 * single time, and the build that suits the processor is picked at run time.
 */
#include "look/operations/Vignette.h"

#include "look/filter/PointText.h"
#include "look/operations/LookValues.h"
#include "look/operations/Shuffle.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Vignette.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// The constants of the shading, worked out once, not for every run of pixels.
struct Shading {
    // The transition runs from 1 - feather to 1 + feather: for a feather of 0.25 from 0.75 to
    // 1.25, and a distance of 1 gives (1 - 0.75) * 2 = 0.5. Neither feather nor exponent may be 0.
    explicit Shading(const VignetteSettings& settings)
        : centre(settings.shape.centre), scale(settings.shape.scale), exponent(settings.shape.exponent),
          inverseExponent(1 / exponent), clearRadius(1 - settings.shape.feather),
          inverseTransition(0.5F / settings.shape.feather), strength(std::abs(settings.amount)), burn(settings.burn),
          unburnt(1 - burn), lightens(settings.amount < 0)
    {}

    /// 0 in the clear area, 1 beyond the transition.
    HWY_INLINE Floats Falloff(Floats x, Floats y) const
    {
        const Floats dx = Abs((x - centre.x) * scale.x);
        const Floats dy = Abs((y - centre.y) * scale.y);
        const Floats distance =
            exponent == 2 ? Sqrt(dx * dx + dy * dy) : Pow(Pow(dx, exponent) + Pow(dy, exponent), inverseExponent);
        return SmoothStep((distance - clearRadius) * inverseTransition);
    }

    HWY_INLINE void Lighten(Floats kept, OVImageBuffer& image, Run run) const
    {
        // Shrinks the gap to white: with 0.5 kept, 0.4 becomes 0.7.
        UpdateColors(image, run, [&](Floats v) { return IfThenElse(kept < 1.F, (v - 1.F) * kept + 1.F, v); });
    }

    HWY_INLINE void Darken(Floats kept, OVImageBuffer& image, Run run) const
    {
        // With burn 1 and 0.5 kept the exponent is 2, so 0.5 becomes 0.25 * 0.5 = 0.125. If
        // nothing is kept either, the exponent is infinite, but Pow stays finite and the factor 0
        // gives black.
        const Floats exponent = 1.F / (burn * kept + unburnt);
        UpdateColors(image, run, [&](Floats v) { return IfThenElse(kept < 1.F, Pow(v, exponent) * kept, v); });
    }

    Vector2<float> centre;
    Vector2<float> scale;
    float exponent, inverseExponent;
    float clearRadius, inverseTransition;
    float strength, burn, unburnt;
    bool lightens;
};

void ShadeBorders(const VignetteSettings& settings, OVImageBuffer& image)
{
    const Shading shading(settings);
    const IntRect rect = image.rect;
    // LoadU reads a whole vector even for the short run that ends a row, hence the spare entries.
    // Without noise the zeros stay and displace nothing.
    std::vector<float> shiftX(rect.Width() + kLanes);
    std::vector<float> shiftY(rect.Width() + kLanes);

    for (int y = rect.top; y < rect.bottom; ++y) {
        // Testing one field is enough because From sets both or neither: they depend on the same
        // amount.
        if (settings.noiseX) {
            settings.noiseX->ValuesOfRow(rect.left, y, std::span(shiftX).first(rect.Width()));
            settings.noiseY->ValuesOfRow(rect.left, y, std::span(shiftY).first(rect.Width()));
        }
        for (const Run run : Runs(RowOf(rect, y))) {
            const Floats falloff = shading.Falloff(run.Columns() + hn::LoadU(kFloatTag, &shiftX[run.x - rect.left]),
                                                   float(y) + hn::LoadU(kFloatTag, &shiftY[run.x - rect.left]));
            const Floats kept = 1.F - falloff * shading.strength;
            // Pixels that keep all their light, the clear middle of the picture, are left as they are.
            if (hn::AllFalse(kFloatTag, kept < 1.F))
                continue;
            if (shading.lightens)
                shading.Lighten(kept, image, run);
            else
                shading.Darken(kept, image, run);
        }
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(ShadeBorders);

namespace {

VignetteShape ShapeFor(const MediaParams& params, const IntRect& target)
{
    const Vector2<float> size(target.Size());
    const RelativePoint centre = params.Contains(Key::VignetteCenter)
                                     ? ParsePointText(GetParamText(params, Key::VignetteCenter))
                                     : RelativePoint();

    VignetteShape shape;
    shape.centre = {float(target.left) + std::floor(centre.x * size.x + 0.5F),
                    float(target.top) + std::floor(centre.y * size.y + 0.5F)};

    const auto clearSize = float(GetParamInt(params, Key::VignetteSize));
    // A size of 50 widens the outline 1.4 times, and -100 halves it. The lower bound keeps the
    // divisor positive for sizes of -200 and below.
    const float zoom = 1 / std::max(clearSize * (clearSize > 0 ? 0.008F : 0.005F) + 1, 1e-7F);
    shape.scale = {2 / size.x * zoom, 2 / size.y * zoom};

    const float squareness = GetParamPercent(params, Key::VignetteSquareness);
    if (squareness < 0) {
        // A squareness of -0.5 gives an exponent of 5.
        shape.exponent = std::min(-squareness, 1.F) * 6 + 2;
    } else {
        // From an ellipse that fits the frame towards a circle.
        const float aspect = std::max(size.x, size.y) / std::min(size.x, size.y);
        (size.x < size.y ? shape.scale.x : shape.scale.y) *= (1 / aspect - 1) * squareness + 1;
        // For 200 x 100 pixels, zoom 1 and squareness 1, the scales 0.01 and 0.02 first both
        // become 0.01, a circle as wide as the frame; the factor 1.5 then shrinks its radius from
        // 100 to about 67.
        shape.scale *= (aspect - 1) * 0.5F * squareness + 1;
    }

    const float feather = GetParamPercent(params, Key::VignetteFeather) * 0.99F + 0.01F;
    // Stays at 0.02 or more, so Shading can divide by it.
    shape.feather = 0.98F * std::max(feather, 1e-7F) + 0.02F;
    return shape;
}

// Null when there is no distortion. The two axes pass different seed offsets, so that x and y are
// not displaced by the same pattern.
std::shared_ptr<const NoiseField> DistortionFor(const RenderBlockContext& context, int seedOffset)
{
    const MediaParams& params = *context.params;
    const auto amount = float(GetParamInt(params, Key::VignetteDistortionAmount));
    if (amount <= 0)
        return nullptr;

    const float relativeCell = GetParamPercent(params, Key::VignetteDistortionSize) * 0.49F + 0.01F;
    const float cell = std::max(2 * MeanSide(context.sourceRect) * relativeCell, 1.F);
    const auto shrink = float(context.inverseMeanScale);
    return std::make_shared<NoiseField>(
        NoiseField::Options{.seed = OffsetSeed(GetParamInt(params, Key::RandomSeed), seedOffset),
                            .cellSize = {cell, cell},
                            .amplitude = amount * cell * 0.003F / shrink,
                            .divisor = shrink,
                            .quinticFade = true});
}

} // namespace

std::optional<VignetteSettings> VignetteSettings::From(const RenderBlockContext& context)
{
    const MediaParams& params = *context.params;
    const float amount = GetParamPercent(params, Key::VignetteAmount);
    if (!GetParamBool(params, Key::EnableVignette) || amount == 0)
        return {};
    return VignetteSettings{.shape = ShapeFor(params, context.targetRect),
                            .amount = amount,
                            .burn = GetParamPercent(params, Key::VignetteBurn),
                            .noiseX = DistortionFor(context, 0),
                            .noiseY = DistortionFor(context, 1)};
}

void ApplyVignette(const VignetteSettings& settings, OVImageBuffer& image)
{
    HWY_DYNAMIC_DISPATCH(ShadeBorders)(settings, image);
}

#endif
