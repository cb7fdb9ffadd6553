#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <memory>

/// What a view receives when its image could not be made although the file was read: 64 x 64 black pixels, 8-bit
/// RGB of no particular colour space. An export receives nothing instead, so that it never writes this.
///
/// Every failed job gets the same buffer: read it, never write to it.
std::shared_ptr<OVImageBuffer> FailurePlaceholder();

/// Whether a result stands in for a failed image rather than showing the item.
bool IsFailurePlaceholder(const std::shared_ptr<OVImageBuffer>& image);
