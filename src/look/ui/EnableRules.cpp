/*
 * Ties controls of the look window to the parameters they depend on. A table pairs trigger keys
 * with an effect, the controls it falls on and a predicate over the whole parameter set. The
 * window picks the rules of a changed key and hands each predicate's answer to that rule's
 * controls. The predicates keep no state, but the grain ones can also ask a stored preference.
 */
#include "look/ui/EnableRules.h"

#include "FrameworkLib/product/Preferences.h"
#include "look/filter/LookKeys.h"
#include "look/lensblur/aperture/ApertureKernel.h"

namespace {

using enum EnableRule::Effect;
using namespace Key;
using Set = const MediaParams&;

// The key is a template argument because `EnableRule::holds` is a plain function pointer and
// cannot carry one along.
template <const FourCC& key>
bool IsPositive(Set set)
{
    return GetParamDouble(set, key) > 0;
}

// Takes either sign: an amount of -20 counts here, where IsPositive would refuse it.
template <const FourCC& key>
bool IsNonZero(Set set)
{
    return GetParamInt(set, key) != 0;
}

bool HasGrain(Set set)
{
    return IsPositive<GrainStrength>(set) && IsGrainEnabled();
}

bool SizesGrainAutomatically(Set set)
{
    return GetParamBool(set, AutomaticGrainSize);
}

bool HasBuiltInAperture(Set set)
{
    return IsInternalKernelName(GetParamText(set, ApertureShape));
}

// A circle looks the same at every angle. A shape that is not built in passes.
bool HasTurnableAperture(Set set)
{
    return GetParamText(set, ApertureShape) != "Internal&Circle";
}

// "Internal&Heart" passes the first two tests and fails the last, so it can be turned but not
// curved.
bool HasBladedAperture(Set set)
{
    return HasBuiltInAperture(set) && HasTurnableAperture(set) && GetParamText(set, ApertureShape) != "Internal&Heart";
}

} // namespace

// The table is built at the first call and lives until the program ends, so the span stays valid.
// A key that a control depends on must be a trigger of some rule for it; otherwise a change of
// that key leaves the control as it was.
std::span<const EnableRule> LookEnableRules()
{
    // clang-format off
    static const EnableRule rules[] = {
        {{Key::FilterMode}, Show, {ColorConversionPreset}, IsBlackAndWhite},
        {{Key::FilterMode}, Show, {ColorSaturationPreset, SharpenBrightnessOnly, GrainColorVariation},
         [](Set set) { return !IsBlackAndWhite(set); }},

        {{FilterDensity}, Enable, {FilterColor}, IsPositive<FilterDensity>},

        {{VignetteAmount}, Enable,
         {VignetteSize, VignetteSquareness, VignetteFeather, VignetteDistortionAmount, VignetteCenter},
         IsNonZero<VignetteAmount>},
        {{VignetteAmount, VignetteDistortionAmount}, Enable, {VignetteDistortionSize},
         [](Set set) { return IsNonZero<VignetteAmount>(set) && IsNonZero<VignetteDistortionAmount>(set); }},

        {{SharpenAmount}, Enable, {SharpenRadius, SharpenThreshold, SharpenBrightnessOnly}, IsPositive<SharpenAmount>},
        {{BlurOpacity}, Enable, {BlurRadius, BlurLens}, IsPositive<BlurOpacity>},

        {{GrainStrength}, Enable,
         {GrainShadow, GrainMidtone, GrainHighlight, GrainRoughness, GrainColorVariation, AutomaticGrainSize,
          RelativeGrainSize, AbsoluteGrainSize},
         HasGrain},
        // Only a change of the strength asks whether grain is switched off for every look.
        {{GrainStrength}, Enable, {Key::FilmFormat},
         [](Set set) { return SizesGrainAutomatically(set) && HasGrain(set); }},
        {{AutomaticGrainSize}, Enable, {Key::FilmFormat},
         [](Set set) { return SizesGrainAutomatically(set) && IsPositive<GrainStrength>(set); }},
        {{AutomaticGrainSize}, Show, {RelativeGrainSize}, SizesGrainAutomatically},
        {{AutomaticGrainSize}, Show, {AbsoluteGrainSize}, [](Set set) { return !SizesGrainAutomatically(set); }},

        {{HalationOpacity}, Enable, {HalationSpread}, IsNonZero<HalationOpacity>},

        {{BokehAmount}, Enable, {BokehGrainStrength, BokehGrainSize}, IsPositive<BokehAmount>},
        {{BokehZoom}, Enable, {BokehTwist}, IsNonZero<BokehZoom>},
        {{ApertureShape}, Enable, {ApertureRotation}, HasTurnableAperture},
        {{ApertureShape}, Enable, {BokehCreamy}, HasBuiltInAperture},
        {{ApertureShape}, Enable, {ApertureCurvature}, HasBladedAperture},
    };
    // clang-format on
    return rules;
}

// Any other mode, an unknown one included, counts as colour.
bool IsBlackAndWhite(const MediaParams& set)
{
    return GetParamCode(set, Key::FilterMode) == ::FilterMode::BlackAndWhite;
}

bool IsGrainEnabled()
{
    return !Pref::DisableGrain.Get();
}
