#include "look/operations/LookMargin.h"

#include "look/operations/Grain.h"
#include "look/operations/LookValues.h"

namespace {

/// Wider than any picture, and small enough to add to its coordinates.
constexpr int kLargestMargin = 1 << 24;

/// Of the mean side. The widest factory looks reach 0.087 of it; at this share, tiles of 15 parts render nearly four
/// times the picture's pixels, and one tile is cheaper.
constexpr float kWideMarginShare = 0.12F;

/// The widest blur, in pixels: the blurs extend each line by six radii, and that many samples a thread is what they
/// can hold.
constexpr float kWidestRadius = 10000;

/// A radius held to what a blur can take: at the picture's mean side a blur is all but flat, while each line of it
/// costs time and memory in proportion to the radius, and a radius of many pictures fails the render. Negative radii,
/// which blur nothing, reach nothing, and so does one that is not a number (huge values that meet in a formula).
float WithinPicture(float radius, const IntRect& imageRect)
{
    return radius > 0 ? std::min(radius, std::min(MeanSide(imageRect), kWidestRadius)) : 0;
}

} // namespace

int LookMargin(const MediaParams& params, const IntRect& imageRect)
{
    float reach = ClarityRadius(params, imageRect) + FocusBlurRadius(params, imageRect);
    if (GetParamDouble(params, Key::SharpenAmount) > 0)
        reach += SharpenRadius(params, imageRect);
    if (GetParamInt(params, Key::HalationOpacity) > 0)
        reach += HalationRadius(params, imageRect);
    return std::clamp(SaturateToInt(std::ceil(reach * 4)), 0, kLargestMargin) + 2;
}

bool IsWideLookMargin(const MediaParams& params, const IntRect& imageRect)
{
    return float(LookMargin(params, imageRect)) > MeanSide(imageRect) * kWideMarginShare;
}

float ClarityRadius(const MediaParams& params, const IntRect& imageRect)
{
    const auto value = [&](FourCC key) { return float(GetParamInt(params, key)); };
    const float atZero = value(Key::ClarityFormula1);
    const float clarity = std::abs(value(Key::Clarity)) * (value(Key::ClarityFormula2) - atZero) / 100 + atZero;
    const float denoise = std::abs(value(Key::Denoise)) * 8 / 100 + 2;
    return MeanSide(imageRect) * std::min(std::max(denoise, clarity), 10.F) / 1500;
}

float FocusBlurAmount(const MediaParams& params)
{
    return ClampToUnit(PushProcessingFactor(params) * 0.6F + float(GetParamInt(params, Key::BlurOpacity) * 0.01));
}

float FocusBlurRadius(const MediaParams& params, const IntRect& imageRect)
{
    if (!GetParamBool(params, Key::EnableFocus) || FocusBlurAmount(params) <= 0)
        return 0;

    // A hyperbola from (0, 0) to (100, 1) that gives the small radii more of the slider.
    constexpr double kThird = 0.33333333333333337;
    const double slider = GetParamDouble(params, Key::BlurRadius);
    const auto share = float(ClampToUnit(0.44444444444444453 / (slider * -0.01 + 1 + kThird) - kThird));
    const auto chosen = float(MeanSide(imageRect) * (share * 0.05));

    // Push processing alone softens by a fraction of the grain.
    const float fromGrain = GrainSize(params, imageRect, 1).size * 0.4F;
    return WithinPicture((chosen - fromGrain) * float(GetParamInt(params, Key::BlurOpacity) * 0.01) + fromGrain,
                         imageRect);
}

float SharpenRadius(const MediaParams& params, const IntRect& imageRect)
{
    return WithinPicture(float(MeanSide(imageRect) * (GetParamDouble(params, Key::SharpenRadius) * 0.01 * 0.0025)),
                         imageRect);
}

float HalationRadius(const MediaParams& params, const IntRect& imageRect)
{
    const auto radius = float(MeanSide(imageRect) * (GetParamDouble(params, Key::HalationSpread) * 0.01 * 0.02));
    return std::max(1.F, WithinPicture(radius, imageRect));
}
