#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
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

    /// The table of a ramp of `kSize` entries that `BuildGrayToneTable` or `BuildColorToneTable` has filled; none for a
    /// ramp that is still the identity. Throws `RenderException` for a ramp of another size.
    static ToneCurveTable FromRamp(const OVImageBuffer& ramp);
};

/// A float image of `count` x 1 pixels with the colour channels of `organization` and no alpha, pixel i holding
/// i / (count - 1) in every channel: the identity, to be run through a curve.
std::shared_ptr<OVImageBuffer> MakeToneRamp(const PixelOrganization& organization, int count);

/// The master curve, with push processing added to its contrast.
ToneCurveTable BuildGrayToneTable(const MediaParams& params);

/// Each colour's own curve, followed by that master curve.
ToneCurveTable BuildColorToneTable(const MediaParams& params);

/// Run a ramp of `ToneCurveTable::kSize` entries, one channel or three, through the curves of the render: as the
/// forms above, which they fill it from. A ramp of the identity curve stays as it is. Asks whether to stop at each row,
/// and reports each row on `progress`.
void BuildGrayToneTable(const RenderBlockContext& context, ProgressUpdateSink& progress, OVImageBuffer& table);
void BuildColorToneTable(const RenderBlockContext& context, ProgressUpdateSink& progress, OVImageBuffer& table);

/// Looks a grey or an RGB image up in the table built for it. A value less than one step of the table below 0 goes on
/// along the table's first step; values further below 0, and above 1, take the end's value.
void ApplyToneCurve(const ToneCurveTable& table, OVImageBuffer& image);
