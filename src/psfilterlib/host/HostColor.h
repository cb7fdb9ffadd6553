#pragma once

// Colour conversion through the host, with plain formulas for what it cannot do.

#include "hostapi/FilterRecord.h"
#include "ovlib/image/Image.h"
#include "ovlib/system/OVResult.h"

namespace OVPhotoshopUtil {

using HostColor = std::array<std::int16_t, 4>;

ColorModel ColorServicesSpaceToPixelOrgSpace(HostColorSpace space);
HostColorSpace PixelOrgSpaceToColorServicesSpace(ColorModel model);
int Color_Space_Channels(HostColorSpace space);

HostResult SafeColorServices(ColorServicesInfo& info);

/// The host is asked once, and only about RGB, gray and CMYK.
bool Host_Can_Convert_Colors(HostColorSpace source = HostColorSpace::RGB, HostColorSpace result = HostColorSpace::CMYK);

HostColor Convert_Color(HostColorSpace source, const HostColor& color, HostColorSpace result);

/// Replaces an RGB, gray or CMYK image by one in the target's colour model, without alpha. It stays on failure.
OVResult ConvertByteImageColorSpace(Image<std::uint8_t>& image, const PixelOrganization& target);

/// Sets the colour samples of one pixel to a gray.
template <typename T>
void GrayFramebuffer(T* pixel, const PixelOrganization& layout, T gray);

} // namespace OVPhotoshopUtil
