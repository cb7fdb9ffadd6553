/*
 * Builds the selection mask that a run works with, in the sample type of the document. The depth
 * picks the template instance, and `BuildMask` then picks one of three sources: the layer's
 * transparency, the host's mask, or the plain filter rectangle. Pixels are copied out of the
 * host's views into images of our own, so the result outlasts the host's buffers.
 */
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
WholeMask WholeMaskFromImplicitSelection(const HostCall& call)
{
    // With the whole layer filtered there is no image to keep. A smaller rectangle gets one filled
    // with full samples, so that its bounds are known.
    if (GetFilterRect(call) == LayerArea(call))
        return {std::nullopt, false, true};
    auto mask = NewMask<T>(GetFilterRect(call));
    mask.Fill(kFullSample<T>);
    return {mask, false, true};
}

template <typename T>
WholeMask WholeMaskFromExplicitSelection(const HostCall& call)
{
    OVImageBuffer view;
    RequestMask(call, view, GetFilterRect(call)).ThrowIfNotSucceeded();
    const SingleChannelImage<std::uint8_t> selection(view);

    // The host's mask has 8 bits at any depth of the document. When it spans the whole layer it is
    // trimmed to its nonzero part; a smaller rectangle is kept as it is.
    auto mask = NewMask<T>(view.rect == LayerArea(call) ? OVImageUtils::NonzeroArea(selection) : view.rect);
    OVImageUtils::CopyFromByteImage<T>(selection, mask, mask.rect);
    return {mask, false, mask.IsUniform(kFullSample<T>)};
}

template <typename T>
WholeMask WholeMaskFromOpacityChannel(const HostCall& call)
{
    OVImageBuffer view;
    RequestInputOpacityChannel(call, view, LayerArea(call)).ThrowIfNotSucceeded();
    const SingleChannelImage<T> transparency(view);

    const IntRect area = OVImageUtils::NonzeroArea(transparency);
    // A fully transparent layer would give an empty mask, so it is treated as having no selection.
    if (area.IsEmpty())
        return WholeMaskFromImplicitSelection<T>(call);
    auto mask = NewMask<T>(area);
    mask.CopyFrom(transparency);
    return {mask, true, mask.IsUniform(kFullSample<T>)};
}

template <typename T>
WholeMask BuildMask(const HostCall& call, bool useTransparency)
{
    // Transparency counts only while nothing is selected; a selection wins even if
    // `useTransparency` is set.
    if (useTransparency && LayerWithoutSelection(call))
        return WholeMaskFromOpacityChannel<T>(call);
    return call.record.haveMask ? WholeMaskFromExplicitSelection<T>(call) : WholeMaskFromImplicitSelection<T>(call);
}

} // namespace

OVResult OVCopyMask::CopyWholeMask(const HostCall& call, WholeMask& mask, bool useTransparency)
{
    ClearImageRequests(call);
    // `mask` is assigned after `BuildMask` has returned, so a failed request or an unknown depth
    // leaves its old value.
    return OVResult::Catching([&] {
        switch (BytesPerChannel(call)) {
        case 1:
            return mask = BuildMask<std::uint8_t>(call, useTransparency);
        case 2:
            return mask = BuildMask<std::uint16_t>(call, useTransparency);
        case 4:
            return mask = BuildMask<float>(call, useTransparency);
        default:
            throw RenderException();
        }
    });
}
