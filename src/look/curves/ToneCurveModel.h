#pragma once

#include "look/curves/CubicSpline.h"
#include "look/curves/CurveAdjuster.h"
#include "look/curves/ToneCurveData.h"

#include <array>
#include <map>
#include <optional>

struct OVColor;

/// The look's tone curve: per channel a spline through control points in the unit square, bent further by four
/// adjustments. A new model has no points.
///
/// A channel is fitted when it is first evaluated after a change, so threads do not share a model: they copy it.
class ToneCurveModel {
public:
    /// From input to output.
    using PointMap = std::map<float, float>;

    static constexpr float kNoSelection = -1;

    /// Makes a channel, or `kAllCurves`, the identity, with nothing selected.
    void ResetChannel(int channel);

    const PointMap& Points(int channel) const { return m_channels[channel].points; }

    /// Adds a point, or moves the one at exactly its x.
    void SetPoint(int channel, CurvePoint point);

    /// Removes the point at `x`, unless `keepTwo` and the channel has no more than two. Returns that point's y, or 0.
    float RemovePoint(int channel, bool keepTwo, float x);

    /// Selects the point at `x`, or none for `kNoSelection`. False, changing nothing, when there is no such point.
    bool SelectPoint(int channel, float x);
    float SelectedX(int channel) const { return m_channels[channel].selectedX; }
    bool IsSelected(int channel, float x) const { return x == SelectedX(channel); }

    const CurveAdjustments& Adjustments(int channel) const { return m_channels[channel].adjuster.Adjustments(); }
    void SetAdjustments(int channel, const CurveAdjustments& adjustments);
    bool HasAdjustments(int channel) const { return Adjustments(channel) != CurveAdjustments(); }

    /// The spline alone.
    float CurveValue(int channel, float x) const;

    /// The spline and then the adjustments: what a render applies.
    float Evaluate(int channel, float x) const { return m_channels[channel].adjuster.Apply(CurveValue(channel, x)); }

    bool IsChannelModified(int channel) const;
    bool IsIdentity() const;

    /// The eyedroppers: map a picked RGB colour to black, to the grey of its average, or to white. `mono` edits the
    /// master curve in place of the three colour curves.
    void SetBlackPoint(const OVColor& color, bool mono);
    void SetGrayPoint(const OVColor& color);
    void SetWhitePoint(const OVColor& color, bool mono);

    /// The points and adjustments, sanitised.
    ToneCurveData ToData() const;

    /// Takes the points and adjustments of one channel, or of all. The selection stays.
    void FromData(const ToneCurveData& data, int channel = kAllCurves);

private:
    struct Channel {
        PointMap points;
        float selectedX = kNoSelection;
        CurveAdjuster adjuster;
        mutable std::optional<CubicSpline> fit; ///< Empty while stale.
    };

    /// Empties the channel, drops its selection, and gives what were its first and last point.
    std::pair<CurvePoint, CurvePoint> TakeEndPoints(int channel);

    std::array<Channel, kToneCurveChannels> m_channels;
};
