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

bool FilterCaseIs(std::initializer_list<FilterCase> cases)
{
    return IsAnyOf(CurrentRecord().filterCase, cases);
}

int ColorPlanes(const PlaneCounts& counts, bool withLayerMask)
{
    return counts.layer + counts.nonLayer + (withLayerMask ? counts.layerMasks + counts.invertedLayerMasks : 0);
}

int AllPlanes(const PlaneCounts& counts, bool withLayerMask)
{
    const int sum = ColorPlanes(counts, withLayerMask) + counts.transparency;
    return sum != 0 ? sum : CurrentRecord().planes;
}

int ColorChannelsOrGuess(bool withLayerMask)
{
    const int planes = ColorPlanes(CurrentRecord().inPlanes, withLayerMask);
    return planes != 0 ? planes : Color_Channels_Guess();
}

void HighBytes(const std::array<std::uint16_t, 3>& color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    red = static_cast<std::uint8_t>(color[0] >> 8);
    green = static_cast<std::uint8_t>(color[1] >> 8);
    blue = static_cast<std::uint8_t>(color[2] >> 8);
}

} // namespace

bool BackgroundNoSelection()
{
    return FilterCaseIs({FlatImageNoSelection});
}

bool BackgroundLayer()
{
    return FilterCaseIs({FlatImageNoSelection, FlatImageWithSelection});
}

bool SelectionExists()
{
    return FilterCaseIs(
        {FlatImageWithSelection, EditableTransparencyWithSelection, ProtectedTransparencyWithSelection});
}

bool LayerWithoutSelection()
{
    return FilterCaseIs({EditableTransparencyNoSelection, ProtectedTransparencyNoSelection});
}

bool TransparencyIsLocked()
{
    return FilterCaseIs({ProtectedTransparencyNoSelection, ProtectedTransparencyWithSelection});
}

bool FilteringEntireImage()
{
    return BackgroundNoSelection() || LayerWithoutSelection() || (SelectionExists() && !CurrentRecord().haveMask);
}

int InputChannels()
{
    return AllPlanes(CurrentRecord().inPlanes, false);
}

int OutputChannels()
{
    return AllPlanes(CurrentRecord().outPlanes, false);
}

int InputChannelsWithLayerMask()
{
    return AllPlanes(CurrentRecord().inPlanes, true);
}

int OutputChannelsWithLayerMask()
{
    return AllPlanes(CurrentRecord().outPlanes, true);
}

int ColorChannels()
{
    return ColorChannelsOrGuess(false);
}

int ColorChannelsWithLayerMask()
{
    return ColorChannelsOrGuess(true);
}

int Color_Channels_Guess()
{
    switch (CurrentRecord().imageMode) {
    case HostImageMode::Gray:
    case HostImageMode::Duotone:
        return 1;
    case HostImageMode::CMYK:
        return 4;
    case HostImageMode::Multichannel:
        return CurrentRecord().planes;
    default:
        return 3;
    }
}

bool InOpacity()
{
    return In_Alpha(CurrentRecord());
}

bool HasOpacity()
{
    return Out_Alpha(CurrentRecord());
}

bool In_Alpha(const FilterRecord& record)
{
    return record.inPlanes.transparency == 1;
}

bool Out_Alpha(const FilterRecord& record)
{
    return record.outPlanes.transparency == 1;
}

bool HasLayerMask()
{
    const PlaneCounts& counts = CurrentRecord().inPlanes;
    return counts.layerMasks == 1 || counts.invertedLayerMasks == 1;
}

bool IsLayerMask()
{
    return false;
}

int BitsPerChannel()
{
    return CurrentRecord().depth != 0 ? CurrentRecord().depth : 8;
}

int BytesPerChannel()
{
    return BitsPerChannel() / 8;
}

int MaskBytesPerChannel()
{
    return 1;
}

ColorModel Space()
{
    return ImageModeToPixelOrgSpace(CurrentRecord().imageMode);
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
    return IsAnyOf(mode, {Duotone, Duotone16}) ? ColorModel::Duotone : ColorModel::RGB;
}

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

PixelOrganization InputOrganization()
{
    PixelOrganization organization(Space(), ColorChannels(), HasOpacity());
    // Only a profile that could be read makes the layout an embedded one: colour management opens what it names.
    if (auto profile = ICCProfileSize() != 0 ? ICCProfile() : std::vector<std::uint8_t>(); !profile.empty()) {
        organization.colorSpace = ColorSpaceId::Embedded;
        organization.iccProfile = std::make_shared<const std::vector<std::uint8_t>>(std::move(profile));
    }
    return organization;
}

PixelOrganization InputOrganizationWithLayerMask()
{
    return PixelOrganization(Space(), ColorChannelsWithLayerMask(), HasOpacity());
}

bool IsSupportedDocument()
{
    using enum HostImageMode;
    const HostImageMode mode = CurrentRecord().imageMode;
    const bool isGray = IsAnyOf(mode, {Gray, Gray16}) && ColorChannels() == 1;
    const bool isRgb = IsAnyOf(mode, {RGB, RGB48}) && ColorChannels() == 3;
    return (isGray || isRgb) && IsAnyOf(BitsPerChannel(), {8, 16});
}

std::int32_t ICCProfileSize()
{
    const HostHandle profile = CurrentRecord().iccProfile;
    return profile ? HostGetHandleSize(profile) : 0;
}

std::vector<std::uint8_t> ICCProfile()
{
    return BytesOfHandle(CurrentRecord().iccProfile);
}

double GetInputImageResolutionDPI()
{
    const double resolution = double(CurrentRecord().horizontalResolution) / kHostFixedOne;
    return resolution < 0.01 ? 72.0 : resolution;
}

void GetForegroundColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    HighBytes(CurrentRecord().foreground, red, green, blue);
}

void GetBackgroundColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    HighBytes(CurrentRecord().background, red, green, blue);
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

QString DocumentName()
{
    const FilterRecord& record = CurrentRecord();
    std::intptr_t unused = 0;
    HostHandle handle = nullptr;
    if (!HostHandleProcsAvailable(record.handleProcs) || !record.propertyProcs ||
        record.propertyProcs->Get(HostProperty::Signature, HostProperty::UnicodeName, unused, handle) != 0 || !handle)
        return {};

    const std::vector<std::uint8_t> bytes = BytesOfHandle(handle);
    HostDisposeHandle(handle);

    std::u16string units(bytes.size() / sizeof(char16_t), 0);
    std::copy_n(bytes.begin(), units.size() * sizeof(char16_t), reinterpret_cast<std::uint8_t*>(units.data()));
    return QStringView(units.c_str()).toString();
}

} // namespace OVPhotoshopUtil
