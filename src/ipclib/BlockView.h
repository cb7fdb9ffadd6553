#pragma once

#include "ipclib/IPCMemoryBuffer.h"
#include "ipclib/WireFields.h"
#include "ovlib/image/OVImageBuffer.h"

#include <optional>

WireLayout ToWireLayout(const PixelOrganization& organization);
PixelOrganization FromWireLayout(const WireLayout& layout);

/// The pixels of `block` in a shared buffer, with rows at least `rowBytes` apart. The numbers may come from the peer:
/// there is no view when they make no sense or the block does not fit the buffer.
std::optional<OVImageBuffer> ViewOfBlock(const IPCMemoryBuffer& buffer, const IntRect& block,
                                         const PixelOrganization& organization, int bytesPerChannel, int rowBytes);
