#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <memory>

class MediaParams;

/// The tone curve sampled at equal steps: one table for grey, or one for each of red, green and blue. None for the
/// identity.
struct ToneCurveTable {
    static constexpr int kSize = 10000;
    std::vector<std::vector<float>> channels;
    /// For each channel, every interval between two samples as its first sample and its rise, side by side, so that
    /// a look-up reads both at once. Shared by the copies of a table.
    std::shared_ptr<const std::vector<std::vector<float>>> intervals;
};

/// The master curve, with push processing added to its contrast.
ToneCurveTable BuildGrayToneTable(const MediaParams& params);

/// Each colour's own curve, followed by that master curve.
ToneCurveTable BuildColorToneTable(const MediaParams& params);

/// Looks a grey or an RGB image up in the table built for it. A value less than one step of the table below 0 goes on
/// along the table's first step; values further below 0, and above 1, take the end's value.
void ApplyToneCurve(const ToneCurveTable& table, OVImageBuffer& image);
