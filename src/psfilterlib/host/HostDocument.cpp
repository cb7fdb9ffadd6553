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

/// For a host that reports no plane counts.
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

int InputChannels(bool withLayerMask)
{
    return AllPlanes(CurrentRecord().inPlanes, withLayerMask);
}

int OutputChannels(bool withLayerMask)
{
    return AllPlanes(CurrentRecord().outPlanes, withLayerMask);
}

int ColorChannels(bool withLayerMask)
{
    const int planes = ColorPlanes(CurrentRecord().inPlanes, withLayerMask);
    return planes != 0 ? planes : Color_Channels_Guess();
}

bool InOpacity()
{
    return CurrentRecord().inPlanes.transparency == 1;
}

bool HasOpacity()
{
    return CurrentRecord().outPlanes.transparency == 1;
}

bool HasLayerMask()
{
    const PlaneCounts& counts = CurrentRecord().inPlanes;
    return counts.layerMasks == 1 || counts.invertedLayerMasks == 1;
}

int BitsPerChannel()
{
    return CurrentRecord().depth != 0 ? CurrentRecord().depth : 8;
}

int BytesPerChannel()
{
    return BitsPerChannel() / 8;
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
    PixelOrganization organization(ImageModeToPixelOrgSpace(CurrentRecord().imageMode), ColorChannels(), HasOpacity());
    if (auto profile = ICCProfile(); !profile.empty()) {
        organization.colorSpace = ColorSpaceId::Embedded;
        organization.iccProfile = std::make_shared<const std::vector<std::uint8_t>>(std::move(profile));
    }
    return organization;
}

PixelOrganization InputOrganizationWithLayerMask()
{
    return PixelOrganization(ImageModeToPixelOrgSpace(CurrentRecord().imageMode), ColorChannels(true), HasOpacity());
}

bool IsSupportedDocument()
{
    using enum HostImageMode;
    const HostImageMode mode = CurrentRecord().imageMode;
    const bool isGray = IsAnyOf(mode, {Gray, Gray16}) && ColorChannels() == 1;
    const bool isRgb = IsAnyOf(mode, {RGB, RGB48}) && ColorChannels() == 3;
    return (isGray || isRgb) && IsAnyOf(BitsPerChannel(), {8, 16});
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

QString DocumentName()
{
    const FilterRecord& record = CurrentRecord();
    std::intptr_t unused = 0;
    HostHandle handle = nullptr;
    if (!record.handleProcs || !record.propertyProcs ||
        record.propertyProcs->Get(HostProperty::Signature, HostProperty::UnicodeName, unused, handle) != 0 || !handle)
        return {};

    const std::vector<std::uint8_t> bytes = BytesOfHandle(handle);
    record.handleProcs->Dispose(handle);

    std::u16string units(bytes.size() / sizeof(char16_t), 0);
    std::copy_n(bytes.begin(), units.size() * sizeof(char16_t), reinterpret_cast<std::uint8_t*>(units.data()));
    return QStringView(units.c_str()).toString();
}

} // namespace OVPhotoshopUtil
