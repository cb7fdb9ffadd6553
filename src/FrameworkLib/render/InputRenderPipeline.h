#pragma once

#include "FrameworkLib/render/RenderDriver.h"

/// Turns a decoded image into the look's working image: cropped as `params` say, scaled, upright, 16-bit (0..32768),
/// and in ProPhoto RGB unless the source has no colour space or the process version is older than that rule.
///
/// `sourceRegion` of the source is scaled to the upright size of `targetSize`, and `outputRect` of that is produced,
/// always in a new buffer. Null after any failure, whose code then goes to `result`. Throws nothing.
std::shared_ptr<OVImageBuffer> RenderInputImage(const std::shared_ptr<OVImageBuffer>& source,
                                                const IntRect& sourceRegion, const IntRect& targetSize,
                                                const IntRect& outputRect, const MediaParams& params, int partCount,
                                                const std::shared_ptr<ProgressAbortDelegate>& delegate,
                                                OVResult* result = nullptr);

/// Rescales 8-bit or 16-bit samples to the maximum of the 16-bit `destination`, truncating, where the two overlap.
void ConvertToWorkingRange(const OVImageBuffer& source, OVImageBuffer& destination);
