#include "psfilterlib/OVCopyMask.h"

#include "ovlib/image/ChannelCopies.h"
#include "ovlib/image/ImageStatistics.h"
#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"
#include "psfilterlib/host/HostPixels.h"

using namespace OVPhotoshopUtil;

namespace {

template <typename T>
SingleChannelImage<T> NewMask(const IntRect& area)
{
    return SingleChannelImage<T>(Image<T>(PixelOrganization::Gray(), area));
}

/// No selection, or a rectangular one.
template <typename T>
WholeMask WholeMaskFromImplicitSelection()
{
    if (GetFilterRect() == LayerArea())
        return {std::nullopt, false, true};
    auto mask = NewMask<T>(GetFilterRect());
    mask.Fill(kFullSample<T>);
    return {mask, false, true};
}

template <typename T>
WholeMask WholeMaskFromExplicitSelection()
{
    OVImageBuffer view;
    RequestMask(view, GetFilterRect()).ThrowIfNotSucceeded();
    const SingleChannelImage<std::uint8_t> selection(view);

    auto mask = NewMask<T>(view.rect == LayerArea() ? OVImageUtils::NonzeroArea(selection) : view.rect);
    OVImageUtils::CopyFromByteImage<T>(selection, mask, mask.rect);
    return {mask, false, mask.IsUniform(kFullSample<T>)};
}

template <typename T>
WholeMask WholeMaskFromOpacityChannel()
{
    OVImageBuffer view;
    RequestInputOpacityChannel(view, LayerArea()).ThrowIfNotSucceeded();
    const SingleChannelImage<T> transparency(view);

    const IntRect area = OVImageUtils::NonzeroArea(transparency);
    if (area.IsEmpty())
        return WholeMaskFromImplicitSelection<T>();
    auto mask = NewMask<T>(area);
    mask.CopyFrom(transparency);
    return {mask, true, mask.IsUniform(kFullSample<T>)};
}

template <typename T>
WholeMask BuildMask(bool useTransparency)
{
    if (useTransparency && LayerWithoutSelection())
        return WholeMaskFromOpacityChannel<T>();
    return CurrentRecord().haveMask ? WholeMaskFromExplicitSelection<T>() : WholeMaskFromImplicitSelection<T>();
}

} // namespace

OVResult OVCopyMask::CopyWholeMask(WholeMask& mask, bool useTransparency)
{
    ClearImageRequests();
    return OVResult::Catching([&] {
        switch (BytesPerChannel()) {
        case 1:
            return mask = BuildMask<std::uint8_t>(useTransparency);
        case 2:
            return mask = BuildMask<std::uint16_t>(useTransparency);
        case 4:
            return mask = BuildMask<float>(useTransparency);
        default:
            throw RenderException();
        }
    });
}
