/*
 * Answers questions about the document being filtered from the fields of the host's record:
 * selection state from the filter case, channel counts from the plane counts, colour model from
 * the image mode. Nothing is cached, so an answer follows whatever the record holds at that
 * moment. Model, channel count and profile come together in InputOrganization, while
 * IsSupportedDocument weighs mode, colour planes and depth. DocumentName differs from the rest in
 * that it obtains a handle from the host and has to give it back.
 */
#include "psfilterlib/host/HostDocument.h"

#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostServices.h"

#include <algorithm>
#include <cstring>

namespace OVPhotoshopUtil {

namespace {

using enum FilterCase;

template <typename T>
bool IsAnyOf(T value, std::initializer_list<T> candidates)
{
    return std::ranges::count(candidates, value) > 0;
}

bool FilterCaseIs(const HostCall& call, std::initializer_list<FilterCase> cases)
{
    return IsAnyOf(call.record.filterCase, cases);
}

// Leaves transparency out; AllPlanes adds it for the functions that count every plane.
int ColorPlanes(const PlaneCounts& counts, bool withLayerMask)
{
    return counts.layer + counts.nonLayer + (withLayerMask ? counts.layerMasks + counts.invertedLayerMasks : 0);
}

int AllPlanes(const HostCall& call, const PlaneCounts& counts, bool withLayerMask)
{
    const int sum = ColorPlanes(counts, withLayerMask) + counts.transparency;
    // The record's own count matters only when the whole sum is 0: three layer planes and one of
    // transparency give 4, whatever `planes` says.
    return sum != 0 ? sum : call.record.planes;
}

int ColorChannelsOrGuess(const HostCall& call, bool withLayerMask)
{
    const int planes = ColorPlanes(call.record.inPlanes, withLayerMask);
    // The guess knows nothing of layer masks, so with no planes reported both forms give the same
    // number.
    return planes != 0 ? planes : Color_Channels_Guess(call);
}

void HighBytes(const std::array<std::uint16_t, 3>& color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    // Truncates instead of rounding: 0x80FF gives 0x80.
    red = static_cast<std::uint8_t>(color[0] >> 8);
    green = static_cast<std::uint8_t>(color[1] >> 8);
    blue = static_cast<std::uint8_t>(color[2] >> 8);
}

} // namespace

bool BackgroundNoSelection(const HostCall& call)
{
    return FilterCaseIs(call, {FlatImageNoSelection});
}

bool BackgroundLayer(const HostCall& call)
{
    return FilterCaseIs(call, {FlatImageNoSelection, FlatImageWithSelection});
}

bool SelectionExists(const HostCall& call)
{
    return FilterCaseIs(
        call, {FlatImageWithSelection, EditableTransparencyWithSelection, ProtectedTransparencyWithSelection});
}

// Not the opposite of SelectionExists: for a flat image without a selection both are false.
bool LayerWithoutSelection(const HostCall& call)
{
    return FilterCaseIs(call, {EditableTransparencyNoSelection, ProtectedTransparencyNoSelection});
}

bool TransparencyIsLocked(const HostCall& call)
{
    return FilterCaseIs(call, {ProtectedTransparencyNoSelection, ProtectedTransparencyWithSelection});
}

bool FilteringEntireImage(const HostCall& call)
{
    // `haveMask` is consulted only when there is a selection; the cases without one count whatever
    // it says.
    return BackgroundNoSelection(call) || LayerWithoutSelection(call) ||
           (SelectionExists(call) && !call.record.haveMask);
}

int InputChannels(const HostCall& call)
{
    return AllPlanes(call, call.record.inPlanes, false);
}

int OutputChannels(const HostCall& call)
{
    return AllPlanes(call, call.record.outPlanes, false);
}

int InputChannelsWithLayerMask(const HostCall& call)
{
    return AllPlanes(call, call.record.inPlanes, true);
}

int OutputChannelsWithLayerMask(const HostCall& call)
{
    return AllPlanes(call, call.record.outPlanes, true);
}

int ColorChannels(const HostCall& call)
{
    return ColorChannelsOrGuess(call, false);
}

int ColorChannelsWithLayerMask(const HostCall& call)
{
    return ColorChannelsOrGuess(call, true);
}

int Color_Channels_Guess(const HostCall& call)
{
    switch (call.record.imageMode) {
    case HostImageMode::Gray:
    case HostImageMode::Duotone:
        return 1;
    case HostImageMode::CMYK:
        return 4;
    // Multichannel documents have no fixed number of channels, so the record's plane count stands
    // in.
    case HostImageMode::Multichannel:
        return call.record.planes;
    default:
        return 3;
    }
}

bool InOpacity(const HostCall& call)
{
    return In_Alpha(call.record);
}

// Reads the output planes, whereas InOpacity reads the input planes; the two can differ for the
// same call.
bool HasOpacity(const HostCall& call)
{
    return Out_Alpha(call.record);
}

bool In_Alpha(const FilterRecord& record)
{
    return record.inPlanes.transparency == 1;
}

bool Out_Alpha(const FilterRecord& record)
{
    return record.outPlanes.transparency == 1;
}

bool HasLayerMask(const HostCall& call)
{
    const PlaneCounts& counts = call.record.inPlanes;
    return counts.layerMasks == 1 || counts.invertedLayerMasks == 1;
}

bool IsLayerMask()
{
    return false;
}

int BitsPerChannel(const HostCall& call)
{
    // A record with a depth of 0 counts as 8 bits, so BytesPerChannel gives 1 for it.
    return call.record.depth != 0 ? call.record.depth : 8;
}

int BytesPerChannel(const HostCall& call)
{
    // Whole-number division makes 1 bit into 0 bytes, which ViewOf in HostPixels.cpp answers with
    // an exception.
    return BitsPerChannel(call) / 8;
}

int MaskBytesPerChannel()
{
    return 1;
}

ColorModel Space(const HostCall& call)
{
    return ImageModeToPixelOrgSpace(call.record.imageMode);
}

ColorModel ImageModeToPixelOrgSpace(HostImageMode mode)
{
    using enum HostImageMode;
    if (IsAnyOf(mode, {Gray, Gray16, Gray32}))
        return ColorModel::Gray;
    if (IsAnyOf(mode, {CMYK, CMYK64}))
        return ColorModel::CMYK;
    if (IsAnyOf(mode, {Lab, Lab48}))
        return ColorModel::Lab;
    // Modes that match no list, Multichannel among them, end up as RGB.
    return IsAnyOf(mode, {Duotone, Duotone16}) ? ColorModel::Duotone : ColorModel::RGB;
}

// Gives a mode without regard to depth: Gray16 taken to a colour model and back becomes Gray.
HostImageMode PixelOrgSpaceToImageMode(ColorModel model)
{
    switch (model) {
    case ColorModel::CMYK:
        return HostImageMode::CMYK;
    case ColorModel::Lab:
        return HostImageMode::Lab;
    case ColorModel::Gray:
        return HostImageMode::Gray;
    case ColorModel::Duotone:
        return HostImageMode::Duotone;
    default:
        return HostImageMode::RGB;
    }
}

PixelOrganization InputOrganization(const HostCall& call)
{
    PixelOrganization organization(Space(call), ColorChannels(call), HasOpacity(call));
    // Only a profile that could be read makes the layout an embedded one: colour management opens what it names.
    if (auto profile = ICCProfileSize(call) != 0 ? ICCProfile(call) : std::vector<std::uint8_t>(); !profile.empty()) {
        organization.colorSpace = ColorSpaceId::Embedded;
        // The bytes are moved, not copied, into a shared buffer that nobody can change through the
        // layout.
        organization.iccProfile = std::make_shared<const std::vector<std::uint8_t>>(std::move(profile));
    }
    return organization;
}

// Attaches no profile, unlike InputOrganization.
PixelOrganization InputOrganizationWithLayerMask(const HostCall& call)
{
    return PixelOrganization(Space(call), ColorChannelsWithLayerMask(call), HasOpacity(call));
}

bool IsSupportedDocument(const HostCall& call)
{
    using enum HostImageMode;
    const HostImageMode mode = call.record.imageMode;
    // ColorChannels leaves transparency and layer masks out, so an RGB layer with a transparency
    // plane still counts 3 and passes.
    const bool isGray = IsAnyOf(mode, {Gray, Gray16}) && ColorChannels(call) == 1;
    const bool isRgb = IsAnyOf(mode, {RGB, RGB48}) && ColorChannels(call) == 3;
    return (isGray || isRgb) && IsAnyOf(BitsPerChannel(call), {8, 16});
}

std::int32_t ICCProfileSize(const HostCall& call)
{
    const HostHandle profile = call.record.iccProfile;
    return profile ? HostGetHandleSize(call, profile) : 0;
}

std::vector<std::uint8_t> ICCProfile(const HostCall& call)
{
    // InputOrganization calls this only after ICCProfileSize gave something other than 0, which
    // rules out a null handle.
    return BytesOfHandle(call, call.record.iccProfile);
}

double GetInputImageResolutionDPI(const HostCall& call)
{
    // The record holds a fixed-point number, so 300 times kHostFixedOne reads as 300.0. Anything
    // below 0.01, zero and negative values included, is taken as not set and gives 72.
    const double resolution = double(call.record.horizontalResolution) / kHostFixedOne;
    return resolution < 0.01 ? 72.0 : resolution;
}

void GetForegroundColor(const HostCall& call, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    HighBytes(call.record.foreground, red, green, blue);
}

void GetBackgroundColor(const HostCall& call, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    HighBytes(call.record.background, red, green, blue);
}

std::intptr_t GetHostWindowID()
{
    return 0;
}

bool CurrentThreadIsMainThread()
{
    return true;
}

void Previewable_Area(FilterRecord*, IntRect*, Filter*) {}

void Verify_Filter_Record(FilterRecord*) {}

QString DocumentName(const HostCall& call)
{
    const FilterRecord& record = call.record;
    std::intptr_t unused = 0;
    HostHandle handle = nullptr;
    // The handle procedures are tested before the property is fetched, because the handle that
    // comes back must be read and disposed of through the host. Evaluation stops at the first
    // failure, so nothing is fetched that could not be released.
    if (!HostHandleProcsAvailable(record.handleProcs) || !record.propertyProcs ||
        record.propertyProcs->Get(HostProperty::Signature, HostProperty::UnicodeName, unused, handle) != 0 || !handle)
        return {};

    // The bytes must be copied out before the handle is disposed of; from then on only the copy is
    // used.
    const std::vector<std::uint8_t> bytes = BytesOfHandle(call, handle);
    HostDisposeHandle(call, handle);

    // Only whole UTF-16 units are kept: 7 bytes give 3 units and the last byte is dropped. Copying
    // bytewise into the string also avoids reading char16_t from a byte buffer through a cast
    // pointer.
    std::u16string units(bytes.size() / sizeof(char16_t), 0);
    std::copy_n(bytes.begin(), units.size() * sizeof(char16_t), reinterpret_cast<std::uint8_t*>(units.data()));
    // Built from the bare pointer, the view ends at the first null, so a terminator sent by the
    // host does not get into the name. Without one, the string's own terminator ends it.
    return QStringView(units.c_str()).toString();
}

} // namespace OVPhotoshopUtil
