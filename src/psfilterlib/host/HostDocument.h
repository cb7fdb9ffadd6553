#pragma once

// Questions about the document that is being filtered.

#include "hostapi/FilterRecord.h"
#include "ovlib/geometry/IntRect.h"
#include "ovlib/image/PixelOrganization.h"

class Filter;

namespace OVPhotoshopUtil {

bool BackgroundNoSelection();
bool BackgroundLayer();
bool SelectionExists();
bool LayerWithoutSelection();
bool TransparencyIsLocked();

/// True also for a selection that is a plain rectangle.
bool FilteringEntireImage();

/// The planes that the host delivers and takes, transparency included; the record's plane count when it reports none.
int InputChannels();
int OutputChannels();
int InputChannelsWithLayerMask();
int OutputChannelsWithLayerMask();

/// The colour planes, guessed from the image mode when the host reports none.
int ColorChannels();
int ColorChannelsWithLayerMask();
int Color_Channels_Guess();

/// Whether the input, and the output, has a transparency plane: of the current record, or of `record`.
bool InOpacity();
bool HasOpacity();
bool In_Alpha(const FilterRecord& record);
bool Out_Alpha(const FilterRecord& record);

bool HasLayerMask();

/// The filter never works on a layer mask itself.
bool IsLayerMask();

int BitsPerChannel();

/// 0 for a 1-bit document.
int BytesPerChannel();

/// The host's selection masks have 8 bits at every depth.
int MaskBytesPerChannel();

/// The colour model of the document's image mode.
ColorModel Space();
ColorModel ImageModeToPixelOrgSpace(HostImageMode mode);
HostImageMode PixelOrgSpaceToImageMode(ColorModel model);

/// The layer as the host delivers it, with the document's profile.
PixelOrganization InputOrganization();
PixelOrganization InputOrganizationWithLayerMask();

/// The application renders RGB and gray at 8 and 16 bits; anything else would come back as garbage.
bool IsSupportedDocument();

/// The size of the record's profile handle as the host gives it, in bytes; 0 without one.
std::int32_t ICCProfileSize();
std::vector<std::uint8_t> ICCProfile();
double GetInputImageResolutionDPI();

/// The high byte of each component of the host's foreground and background colours.
void GetForegroundColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
void GetBackgroundColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

/// The host's window, for windows of ours to stay above: 0, as the host's windows are not ours to name here.
std::intptr_t GetHostWindowID();

/// The host calls its plug-ins on its main thread only.
bool CurrentThreadIsMainThread();

/// The host shows its own preview of the whole filtered area, and its records need no check of ours: neither does
/// anything.
void Previewable_Area(FilterRecord* record, IntRect* area, Filter* filter);
void Verify_Filter_Record(FilterRecord* record);

/// Empty when the host will not say.
QString DocumentName();

} // namespace OVPhotoshopUtil
