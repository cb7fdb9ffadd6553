#pragma once

#include "FrameworkLib/render/PixelRecycler.h"
#include "FrameworkLib/render/RenderDriver.h"
#include "ovlib/color/ColorManager.h"

/// Converts rendered pixels to the depth and the profile in which they are shown or saved; `region` is the whole image
/// at their scale.
///
/// `maxValue` is 255, 32768 or 65535. When it is 0 or less, a final render keeps its depth at full range and any other
/// kind gets 8 bits. Without `outputProfile` only the format changes. The result takes its memory from `recycler` where
/// one is given. Null after any failure, whose code then goes to `result`. Throws nothing.
std::shared_ptr<OVImageBuffer> RenderOutputImage(const std::shared_ptr<OVImageBuffer>& rendered, const IntRect& region,
                                                 int requestKind, int maxValue,
                                                 const PixelOrganization& outputOrganization,
                                                 const ColorManager::Profile& outputProfile, int partCount,
                                                 OVResult* result = nullptr, PixelRecycler* recycler = nullptr);
