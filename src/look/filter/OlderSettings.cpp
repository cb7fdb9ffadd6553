/*
 * Rewrites a setting's tone curves, vignette and grain thresholds in place, each group
 * independently of the others. The curves take the longest way: the old ones are read into a
 * model, sampled, moved through the colour transform and collected as points of a second model,
 * whose text then replaces the old. Where a curve carries adjustments besides its points, a search
 * around a few levels adds points that catch their effect. The master curve is searched alone, the
 * three colour curves together.
 */
#include "look/filter/OlderSettings.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/curves/ToneCurveText.h"
#include "look/filter/LookKeys.h"
#include "ovlib/color/ColorManager.h"

#include <algorithm>
#include <cmath>

namespace {

using Rgb = std::array<float, 3>;

/// Adjustments survive as one more point near each of these levels.
constexpr float kSearchLevels[] = {0.2F, 0.4F, 0.6F, 0.8F};
constexpr float kSearchStep = 0.01F;

/// Moves colours and levels from sRGB, in which the previous version worked, into ProPhoto RGB.
class ToProPhoto {
public:
    // Keeps only a reference, so the transform must outlive this object.
    explicit ToProPhoto(const ColorTransformWrapper& fromSrgb) : m_fromSrgb(fromSrgb) {}

    Rgb operator()(Rgb color) const
    {
        // Transforms the one pixel in place, on the by-value copy, so the caller's colour stays as
        // it was.
        m_fromSrgb.TransformRow(color.data(), color.data(), 1);
        return color;
    }

    // One channel is read back for all three, which holds as long as the transform keeps neutral
    // colours neutral.
    float Gray(float gray) const { return (*this)({gray, gray, gray})[0]; }

private:
    const ColorTransformWrapper& m_fromSrgb;
};

bool IsAdjusted(const ToneCurveModel& model, int channel)
{
    const auto [midtones, contrast, shadows, highlights] = model.Adjustments(channel);
    return std::max({std::abs(midtones), std::abs(contrast), std::abs(shadows), std::abs(highlights)}) > 1e-6F;
}

/// The walk along one converted curve, outwards from a level, to where it crosses the falling diagonal through it.
class DiagonalSearch {
public:
    DiagonalSearch(float level, CurvePoint start) : m_level(level), m_best(start) {}

    CurvePoint Best() const { return m_best; }
    bool IsOpen(bool upward) const { return m_open[upward]; }

    /// Takes the candidate if it is nearer; otherwise that direction is done.
    bool Offer(bool upward, CurvePoint candidate)
    {
        const bool inRange = upward ? candidate.x <= 1 : candidate.x >= 0;
        // Only a strictly nearer point counts, so an equal distance ends the direction too, and a
        // closed direction never opens again. Both directions compete for the same best point: a
        // gain upwards makes the next offer downwards harder to accept.
        m_open[upward] = m_open[upward] && inRange && Cost(candidate) < Cost(m_best);
        if (m_open[upward])
            m_best = candidate;
        return m_open[upward];
    }

private:
    // Zero where x + y is twice the level. For level 0.4, the point (0.35, 0.5) costs 0.05.
    float Cost(CurvePoint point) const { return std::abs(point.x - m_level + point.y - m_level); }

    float m_level;
    CurvePoint m_best;
    std::array<bool, 2> m_open{true, true};
};

/// Calls `step(upward, input)` ever further above and below `level`, for as long as one of the two gains.
template <typename Step>
void WalkOutwards(float level, Step step)
{
    bool gained = true;
    // The loop has no bound of its own. It ends because `Offer`, on which the steps rely, stops
    // gaining once a point is no nearer or out of range.
    for (float offset = kSearchStep; gained; offset += kSearchStep) {
        gained = step(true, level + offset);
        // `|=` does not skip the call, so the lower side is tried even when the upper one has
        // gained.
        gained |= step(false, level - offset);
    }
}

void ConvertMasterCurve(const ToneCurveModel& old, const ToProPhoto& toProPhoto, ToneCurveModel& converted)
{
    const auto pointAt = [&](float x) {
        return CurvePoint{toProPhoto.Gray(x), toProPhoto.Gray(old.Evaluate(kMasterCurve, x))};
    };
    // The height is evaluated from the old curve at x, not copied from the stored point.
    for (const auto& [x, y] : old.Points(kMasterCurve))
        converted.SetPoint(kMasterCurve, pointAt(x));
    if (!IsAdjusted(old, kMasterCurve))
        return;

    for (const float level : kSearchLevels) {
        DiagonalSearch search(level, pointAt(level));
        WalkOutwards(level, [&](bool upward, float x) { return search.Offer(upward, pointAt(x)); });
        converted.SetPoint(kMasterCurve, search.Best());
    }
}

/// The conversion mixes the channels, so the three colour curves are always evaluated as one colour.
Rgb ConvertedOutputs(const ToneCurveModel& old, const ToProPhoto& toProPhoto, const Rgb& inputs)
{
    return toProPhoto({old.Evaluate(1, inputs[0]), old.Evaluate(2, inputs[1]), old.Evaluate(3, inputs[2])});
}

void AddColorPointsNear(float level, const ToneCurveModel& old, const ToProPhoto& toProPhoto, ToneCurveModel& converted)
{
    const Rgb gray{level, level, level};
    std::vector<DiagonalSearch> searches;
    for (int c = 0; c < 3; ++c)
        searches.emplace_back(level, CurvePoint{toProPhoto(gray)[c], ConvertedOutputs(old, toProPhoto, gray)[c]});

    WalkOutwards(level, [&](bool upward, float x) {
        Rgb inputs;
        for (int c = 0; c < 3; ++c)
            inputs[c] = searches[c].IsOpen(upward) ? x : searches[c].Best().x;
        const Rgb xs = toProPhoto(inputs);
        const Rgb ys = ConvertedOutputs(old, toProPhoto, inputs);

        bool gained = false;
        // Each channel must be offered its candidate, even after an earlier one has gained.
        for (int c = 0; c < 3; ++c)
            gained |= searches[c].Offer(upward, {xs[c], ys[c]});
        return gained;
    });
    for (int c = 0; c < 3; ++c)
        converted.SetPoint(c + 1, searches[c].Best());
}

void ConvertColorCurves(const ToneCurveModel& old, const ToProPhoto& toProPhoto, ToneCurveModel& converted)
{
    for (const int channel : {1, 2, 3}) {
        // A point on any one curve becomes a point on all three, since changing one old channel
        // can shift every converted one.
        for (const auto& [x, y] : old.Points(channel)) {
            const Rgb outputs = ConvertedOutputs(old, toProPhoto, {x, x, x});
            for (int c = 0; c < 3; ++c)
                converted.SetPoint(c + 1, {toProPhoto.Gray(x), outputs[c]});
        }
    }
    if (IsAdjusted(old, 1) || IsAdjusted(old, 2) || IsAdjusted(old, 3)) {
        for (const float level : kSearchLevels)
            AddColorPointsNear(level, old, toProPhoto, converted);
    }
}

void ConvertCurves(MediaParams& set, const ToProPhoto& toProPhoto)
{
    const ToneCurveModel old = ToneCurveFromParameters(set);
    ToneCurveModel converted;
    ConvertMasterCurve(old, toProPhoto, converted);
    ConvertColorCurves(old, toProPhoto, converted);

    const ToneCurveData data = converted.ToData();
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        // Curves that the set does not hold are skipped, so the conversion adds no curve keys.
        if (set.Contains(kToneCurveKeys[channel]))
            set.SetValue(kToneCurveKeys[channel], ToneCurveChannelToText(data, channel));
    }
}

void ConvertVignette(MediaParams& set)
{
    constexpr int kSizeShift = 10;

    const int amount = GetParamInt(set, Key::VignetteAmount);
    // A negative amount leaves both the amount and the size as they were.
    if (amount < 0)
        return;
    const float share = std::min(static_cast<float>(amount) * 0.01F, 1.0F);
    // An S-curve that keeps 0, 50 and 100 and lowers what lies between 0 and 50: 25 gives 2.5 *
    // 0.0625 * 100 = 15.625, rounded to 16.
    set.SetValue(Key::VignetteAmount, static_cast<int>((3 - 2 * share) * share * share * 100 + 0.5F));
    // Clamping to -90 to 110 before the shift keeps the result within -100 to 100: 30 becomes 20,
    // and -95 becomes -100.
    set.SetValue(Key::VignetteSize,
                 std::clamp(GetParamInt(set, Key::VignetteSize), kSizeShift - 100, kSizeShift + 100) - kSizeShift);
}

/// The thresholds were fixed in the previous version, so the file's own are not looked at.
void ConvertGrain(MediaParams& set, const ToProPhoto& toProPhoto)
{
    const double midtones = toProPhoto.Gray(ParameterRegistry::DefaultOf(Key::GrainMidtoneThreshold).toFloat());
    set.SetValue(Key::GrainMidtoneThreshold, midtones);
    // Twice the midtone threshold, but at most 1: 0.3 would give 0.6, and 0.6 would give 1.
    set.SetValue(Key::GrainHighlightThreshold, std::clamp(2 * midtones, 0.0, 1.0));
}

} // namespace

// Must run once for each set read: nothing marks a set as converted, and a second run would shift
// the curves and the vignette again.
void ConvertOlderSetting(MediaParams& set, const ColorTransformWrapper& srgbToProPhoto)
{
    const ToProPhoto toProPhoto(srgbToProPhoto);
    if (set.Contains(Key::CurveRgb))
        ConvertCurves(set, toProPhoto);
    if (set.Contains(Key::VignetteAmount))
        ConvertVignette(set);
    // The thresholds themselves are not asked for, so they are written even where the set held
    // none.
    if (set.Contains(Key::GrainMidtone) || set.Contains(Key::GrainHighlight))
        ConvertGrain(set, toProPhoto);
}
