#pragma once

// Questions about the document that is being filtered.

#include "hostapi/FilterRecord.h"
#include "ovlib/image/PixelOrganization.h"

namespace OVPhotoshopUtil {

bool BackgroundNoSelection();
bool BackgroundLayer();
bool SelectionExists();
bool LayerWithoutSelection();
bool TransparencyIsLocked();

/// True also for a selection that is a plain rectangle.
bool FilteringEntireImage();

/// The planes that the host delivers and takes, transparency included.
int InputChannels(bool withLayerMask = false);
int OutputChannels(bool withLayerMask = false);
int ColorChannels(bool withLayerMask = false);

/// Whether the input, and the output, has a transparency plane.
bool InOpacity();
bool HasOpacity();
bool HasLayerMask();

int BitsPerChannel();

/// 0 for a 1-bit document.
int BytesPerChannel();

ColorModel ImageModeToPixelOrgSpace(HostImageMode mode);
HostImageMode PixelOrgSpaceToImageMode(ColorModel model);

/// The layer as the host delivers it, with the document's profile.
PixelOrganization InputOrganization();
PixelOrganization InputOrganizationWithLayerMask();

/// The application renders RGB and gray at 8 and 16 bits; anything else would come back as garbage.
bool IsSupportedDocument();

std::vector<std::uint8_t> ICCProfile();
double GetInputImageResolutionDPI();

/// Empty when the host will not say.
QString DocumentName();

} // namespace OVPhotoshopUtil
