#pragma once

// Colour conversion through the host of the call that each is handed, with plain formulas for what it cannot do.

#include "hostapi/FilterRecord.h"
#include "ovlib/image/Image.h"
#include "ovlib/system/OVResult.h"

class HostCall;

namespace OVPhotoshopUtil {

using HostColor = std::array<std::int16_t, 4>;

ColorModel ColorServicesSpaceToPixelOrgSpace(HostColorSpace space);
HostColorSpace PixelOrgSpaceToColorServicesSpace(ColorModel model);
int Color_Space_Channels(HostColorSpace space);

/// Calls the host's colour services; a host without them answers a general error.
HostResult SafeColorServices(const HostCall& call, ColorServicesInfo& info);

/// True while the host's colour picker is open. Only tests call it.
bool IsHostColorPickerUp();

/// Whether the host converts RGB to CMYK; it is asked on the first call only.
bool Host_Can_Convert_Colors(const HostCall& call);

/// Whether the host converts between the two spaces. The first call asks it about every pair of RGB, gray and CMYK;
/// other spaces are never converted by the host.
bool Host_Can_Convert_Colors(const HostCall& call, HostColorSpace source, HostColorSpace result);

/// Writes the converted colour into `out`, through the host where it can, else by plain formulas. A formula writes only
/// the components that the result space has in it, and leaves the others of `out` as they were.
void Convert_Color(const HostCall& call, HostColorSpace source, const HostColor& in, HostColorSpace result,
                   HostColor& out);

/// Replaces an RGB, gray or CMYK image by one in the target's colour model, without alpha. It stays on failure.
OVResult ConvertByteImageColorSpace(const HostCall& call, Image<std::uint8_t>& image, const PixelOrganization& target);

/// Sets the colour samples of one pixel to a gray. For CMYK the host is asked, on the first call for each T, whether it
/// converts gray to CMYK.
template <typename T>
void GrayFramebuffer(const HostCall& call, T* pixel, const PixelOrganization& layout, T gray);

} // namespace OVPhotoshopUtil
