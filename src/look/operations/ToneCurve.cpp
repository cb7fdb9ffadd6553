#include "look/operations/ToneCurve.h"

#include "look/curves/ToneCurveText.h"
#include "look/operations/LookValues.h"
#include "look/operations/WorkingImage.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/ToneCurve.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void LookUpTones(const ToneCurveTable& table, OVImageBuffer& image)
{
    const auto curve = [&](int channel, Floats v) {
        return Interpolate(table.channels[channel].data(), table.kSize, v);
    };
    for (const Run run : Runs(image.rect)) {
        if (table.channels.size() == 1) {
            StoreChannel(curve(0, LoadChannel(image, run)), image, run);
        } else {
            const Rgb color = LoadRgb(image, run);
            StoreRgb({curve(0, color.r), curve(1, color.g), curve(2, color.b)}, image, run);
        }
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(LookUpTones);

namespace {

ToneCurveModel PushedToneCurve(const MediaParams& params)
{
    ToneCurveModel model = ToneCurveFromParameters(params);
    CurveAdjustments adjustments = model.Adjustments(kMasterCurve);
    const float contrast = adjustments.contrast + PushProcessingFactor(params);
    adjustments.contrast = std::isnan(contrast) ? 0 : std::clamp(contrast, -1.F, 1.F);
    model.SetAdjustments(kMasterCurve, adjustments);
    return model;
}

/// The master curve, after that of `channel` if that is another one.
std::vector<float> SampleCurve(const ToneCurveModel& model, int channel)
{
    std::vector<float> samples(ToneCurveTable::kSize);
    for (int i = 0; i < ToneCurveTable::kSize; ++i) {
        const float tone = float(i) / (ToneCurveTable::kSize - 1);
        samples[i] = model.Evaluate(kMasterCurve, channel == kMasterCurve ? tone : model.Evaluate(channel, tone));
    }
    return samples;
}

ToneCurveTable BuildToneTable(const MediaParams& params, std::initializer_list<int> channels)
{
    ToneCurveTable table;
    if (const ToneCurveModel model = PushedToneCurve(params); !model.IsIdentity()) {
        for (const int channel : channels)
            table.channels.push_back(SampleCurve(model, channel));
    }
    return table;
}

} // namespace

ToneCurveTable BuildGrayToneTable(const MediaParams& params)
{
    return BuildToneTable(params, {kMasterCurve});
}

ToneCurveTable BuildColorToneTable(const MediaParams& params)
{
    return BuildToneTable(params, {1, 2, 3});
}

void ApplyToneCurve(const ToneCurveTable& table, OVImageBuffer& image)
{
    if (table.channels.empty())
        ClampColors(image);
    else
        HWY_DYNAMIC_DISPATCH(LookUpTones)(table, image);
}

#endif
