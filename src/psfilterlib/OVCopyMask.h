#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/OVResult.h"

#include <optional>

class HostCall;

/// How strongly each pixel of the filtered area is selected.
struct WholeMask {
    std::optional<OVImageBuffer> pixels; ///< Gray, at the document's depth; none when the whole layer is selected.
    bool fromTransparency = false;
    bool coversAll = false; ///< No pixel of the mask is less than fully selected.
};

namespace OVCopyMask {

/// Builds the mask from the host's selection or, if `useTransparency` and there is none, the layer's transparency.
OVResult CopyWholeMask(const HostCall& call, WholeMask& mask, bool useTransparency);

} // namespace OVCopyMask
