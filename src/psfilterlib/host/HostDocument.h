#pragma once

// Questions about the document that is being filtered, asked of the record of the host call that each is handed.

#include "hostapi/FilterRecord.h"
#include "ovlib/geometry/IntRect.h"
#include "ovlib/image/PixelOrganization.h"

class Filter;
class HostCall;

namespace OVPhotoshopUtil {

bool BackgroundNoSelection(const HostCall& call);
bool BackgroundLayer(const HostCall& call);
bool SelectionExists(const HostCall& call);
bool LayerWithoutSelection(const HostCall& call);
bool TransparencyIsLocked(const HostCall& call);

/// True also for a selection that is a plain rectangle.
bool FilteringEntireImage(const HostCall& call);

/// The planes that the host delivers and takes, transparency included; the record's plane count when it reports none.
int InputChannels(const HostCall& call);
int OutputChannels(const HostCall& call);
int InputChannelsWithLayerMask(const HostCall& call);
int OutputChannelsWithLayerMask(const HostCall& call);

/// The colour planes, guessed from the image mode when the host reports none.
int ColorChannels(const HostCall& call);
int ColorChannelsWithLayerMask(const HostCall& call);
int Color_Channels_Guess(const HostCall& call);

/// Whether the input, and the output, has a transparency plane: of the call's record, or of `record`.
bool InOpacity(const HostCall& call);
bool HasOpacity(const HostCall& call);
bool In_Alpha(const FilterRecord& record);
bool Out_Alpha(const FilterRecord& record);

bool HasLayerMask(const HostCall& call);

/// The filter never works on a layer mask itself.
bool IsLayerMask();

int BitsPerChannel(const HostCall& call);

/// 0 for a 1-bit document.
int BytesPerChannel(const HostCall& call);

/// The host's selection masks have 8 bits at every depth.
int MaskBytesPerChannel();

/// The colour model of the document's image mode.
ColorModel Space(const HostCall& call);
ColorModel ImageModeToPixelOrgSpace(HostImageMode mode);
HostImageMode PixelOrgSpaceToImageMode(ColorModel model);

/// The layer as the host delivers it, with the document's profile.
PixelOrganization InputOrganization(const HostCall& call);
PixelOrganization InputOrganizationWithLayerMask(const HostCall& call);

/// The application renders RGB and gray at 8 and 16 bits; anything else would come back as garbage.
bool IsSupportedDocument(const HostCall& call);

/// The size of the record's profile handle as the host gives it, in bytes; 0 without one.
std::int32_t ICCProfileSize(const HostCall& call);
std::vector<std::uint8_t> ICCProfile(const HostCall& call);
double GetInputImageResolutionDPI(const HostCall& call);

/// The high byte of each component of the host's foreground and background colours.
void GetForegroundColor(const HostCall& call, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);
void GetBackgroundColor(const HostCall& call, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue);

/// The host's window, for windows of ours to stay above: 0, as the host's windows are not ours to name here.
std::intptr_t GetHostWindowID();

/// The host calls its plug-ins on its main thread only.
bool CurrentThreadIsMainThread();

/// The host shows its own preview of the whole filtered area, and its records need no check of ours: neither does
/// anything.
void Previewable_Area(FilterRecord* record, IntRect* area, Filter* filter);
void Verify_Filter_Record(FilterRecord* record);

/// Empty when the host will not say.
QString DocumentName(const HostCall& call);

} // namespace OVPhotoshopUtil
