/*
 * Edits and evaluates the four curves of a look. Each channel keeps its points in a map sorted by
 * x, a spline fitted to them on demand, and an adjuster applied after the spline. Whatever changes
 * the points must drop the fit, or CurveValue goes on answering from the old points. The
 * eyedroppers work alike: they take the two end points, which empties the channel, and put back
 * one or both with the picked point, so points in between are lost while the adjustments stay.
 */
#include "look/curves/ToneCurveModel.h"

#include "ovlib/color/OVColor.h"

#include <algorithm>

namespace {

constexpr float kFullComponent = 255;

/// The least distance in x that an eyedropper leaves between two points.
constexpr float kEyedropperGap = 0.05F;

ToneCurveModel::PointMap IdentityPoints()
{
    return {{0.0F, 0.0F}, {1.0F, 1.0F}};
}

std::vector<CurvePoint> ToVector(const ToneCurveModel::PointMap& points)
{
    std::vector<CurvePoint> list;
    for (const auto& [x, y] : points)
        list.push_back({x, y});
    return list;
}

struct ChannelLevel {
    int channel;
    float level;
};

std::vector<ChannelLevel> ColorLevels(const OVColor& color)
{
    const auto& rgb = color.component;
    return {{1, rgb[0] / kFullComponent}, {2, rgb[1] / kFullComponent}, {3, rgb[2] / kFullComponent}};
}

std::vector<ChannelLevel> MasterLevel(int component)
{
    return {{kMasterCurve, static_cast<float>(component) / kFullComponent}};
}

int ComponentSum(const OVColor& color)
{
    return color.component[0] + color.component[1] + color.component[2];
}

} // namespace

void ToneCurveModel::ResetChannel(int channel)
{
    for (int i = 0; i < kToneCurveChannels; ++i) {
        if (channel == i || channel == kAllCurves) {
            m_channels[i] = Channel();
            m_channels[i].points = IdentityPoints();
        }
    }
}

void ToneCurveModel::SetPoint(int channel, CurvePoint point)
{
    m_channels[channel].points[point.x] = point.y;
    m_channels[channel].fit.reset();
}

float ToneCurveModel::RemovePoint(int channel, bool keepTwo, float x)
{
    Channel& curve = m_channels[channel];
    const auto point = curve.points.find(x);
    if (point == curve.points.end())
        return 0;

    const float y = point->second;
    // With `keepTwo` and two points left nothing is erased, yet the y is still returned, so the
    // result does not tell whether a point went.
    if (!keepTwo || curve.points.size() > 2) {
        curve.points.erase(point);
        curve.fit.reset();
        if (curve.selectedX == x)
            curve.selectedX = kNoSelection;
    }
    return y;
}

bool ToneCurveModel::SelectPoint(int channel, float x)
{
    if (x != kNoSelection && !Points(channel).contains(x))
        return false;
    m_channels[channel].selectedX = x;
    return true;
}

void ToneCurveModel::SetAdjustments(int channel, const CurveAdjustments& adjustments)
{
    // The fit stays valid, since the adjustments act on the spline's result.
    m_channels[channel].adjuster = CurveAdjuster(adjustments);
}

float ToneCurveModel::CurveValue(int channel, float x) const
{
    const Channel& curve = m_channels[channel];
    if (!curve.fit)
        curve.fit.emplace(ToVector(curve.points));
    return curve.fit->ValueAt(x);
}

bool ToneCurveModel::IsChannelModified(int channel) const
{
    // Points are compared exactly: a model that has no points yet, or one with an extra point at
    // (0.5, 0.5), counts as modified.
    return HasAdjustments(channel) || Points(channel) != IdentityPoints();
}

bool ToneCurveModel::IsIdentity() const
{
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        if (IsChannelModified(channel))
            return false;
    }
    return true;
}

std::pair<CurvePoint, CurvePoint> ToneCurveModel::TakeEndPoints(int channel)
{
    Channel& curve = m_channels[channel];
    // Copied before the clear below. Map keys are unique, so the two ends differ in x, and
    // SetGrayPoint can divide by that difference. The fit is left to the callers, whose SetPoint
    // calls drop it.
    const std::vector<CurvePoint> points = ToVector(curve.points.size() < 2 ? IdentityPoints() : curve.points);
    curve.points.clear();
    curve.selectedX = kNoSelection;
    return {points.front(), points.back()};
}

void ToneCurveModel::SetBlackPoint(const OVColor& color, bool mono)
{
    // Adding 1 rounds the average to the nearest whole number: a sum of 302 gives 101, one of 301
    // gives 100.
    for (const auto& [channel, level] : mono ? MasterLevel((ComponentSum(color) + 1) / 3) : ColorLevels(color)) {
        const float black = std::min(level, 1 - kEyedropperGap);
        CurvePoint last = TakeEndPoints(channel).second;
        // A last point at or left of the new black moves to its right: black at 0.5 with an end at
        // x 0.4 puts that end at 0.55.
        if (black >= last.x)
            last.x = std::min(1.0F, black + kEyedropperGap);
        SetPoint(channel, last);
        SetPoint(channel, {black, 0});
    }
}

void ToneCurveModel::SetGrayPoint(const OVColor& color)
{
    const float average = static_cast<float>(ComponentSum(color)) / 3 / kFullComponent;
    for (const auto& [channel, level] : ColorLevels(color)) {
        const auto [first, last] = TakeEndPoints(channel);
        const float share = std::clamp((level - first.x) / (last.x - first.x), 0.0F, 1.0F);
        // Staying off 0 and 1 keeps the new x between the ends, so the point cannot replace one of
        // them. On an identity curve the colour 100 150 200 gives red the point (0.39, 0.59) and
        // blue (0.78, 0.59), where 0.59 is the average, 150 / 255.
        const float place = std::clamp(first.y + share * (last.y - first.y), kEyedropperGap, 1 - kEyedropperGap);
        SetPoint(channel, first);
        SetPoint(channel, last);
        SetPoint(channel, {first.x + place * (last.x - first.x), first.y + average * (last.y - first.y)});
    }
}

void ToneCurveModel::SetWhitePoint(const OVColor& color, bool mono)
{
    for (const auto& [channel, level] : mono ? MasterLevel(color.component[0]) : ColorLevels(color)) {
        const float white = std::max(level, kEyedropperGap);
        CurvePoint first = TakeEndPoints(channel).first;
        // The mirror of the black case: white at 0.2 with a first point at x 0.3 puts that point
        // at 0.15.
        if (first.x >= white)
            first.x = std::max(0.0F, white - kEyedropperGap);
        SetPoint(channel, first);
        SetPoint(channel, {white, 1});
    }
}

ToneCurveData ToneCurveModel::ToData() const
{
    ToneCurveData data;
    for (int channel = 0; channel < kToneCurveChannels; ++channel)
        data.channels[channel] = {ToVector(Points(channel)), Adjustments(channel)};
    data.Sanitize();
    return data;
}

void ToneCurveModel::FromData(const ToneCurveData& data, int channel)
{
    for (int i = 0; i < kToneCurveChannels; ++i) {
        if (channel != i && channel != kAllCurves)
            continue;
        m_channels[i].points.clear();
        // SetPoint drops the fit too, but it is not called when the data has no points.
        m_channels[i].fit.reset();
        for (const CurvePoint& point : data.channels[i].points)
            SetPoint(i, point);
        SetAdjustments(i, data.channels[i].adjustments);
    }
}
