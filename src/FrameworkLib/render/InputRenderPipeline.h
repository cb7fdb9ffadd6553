#pragma once

#include "FrameworkLib/render/RenderDriver.h"
#include "ovlib/color/ColorManager.h"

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

/// What the source's colours are converted with on their way into the working space; null when they stay as they are.
ColorManager::Transform TransformToWorkingSpace(const PixelOrganization& source, const MediaParams& params);

/// The layout of the working image made of a source in `source`, `transformed` or not.
PixelOrganization WorkingLayout(const PixelOrganization& source, bool transformed);

/// Whether `params` crop or turn the picture on its way in.
bool CropsOrRotates(const MediaParams& params);

/// The rows that `source` and the 16-bit `destination` share, widened to the working range and converted with
/// `transform` (may be null) a row at a time, while each is in the cache. Pixel by pixel: any cut gives the same.
void ConvertRowsToWorkingSpace(const OVImageBuffer& source, const ColorManager::Transform& transform,
                               OVImageBuffer& destination);

/// Rescales 8-bit or 16-bit samples to the maximum of the 16-bit `destination`, truncating, where the two overlap.
void ConvertToWorkingRange(const OVImageBuffer& source, OVImageBuffer& destination);
