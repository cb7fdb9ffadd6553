#include "psfilterlib/host/HostPixels.h"

#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"

#include <QScopeGuard>

namespace OVPhotoshopUtil {

namespace {

OVImageBuffer ViewOf(std::uint8_t* data, int rowBytes, const IntRect& area, const PixelOrganization& layout, int depth)
{
    if (depth == 0)
        throw RenderException();
    return {layout, area, depth, data, std::max(area.Width() * depth * layout.Channels(), rowBytes)};
}

} // namespace

OVResult ToOVResult(int hostResult)
{
    switch (hostResult) {
    case HostError::None:
        return OVResult::Success;
    case HostError::Reported:
    case HostError::UserCancelled:
        return OVResult::Aborted;
    case HostError::OutOfMemory:
    case HostError::OutOfScratchSpace:
        return OVResult::OutOfMemory;
    default:
        return OVResult::Failure;
    }
}

HostResult RequestInput(const IntRect& area, double factor)
{
    ClearImageRequests();
    FilterRecord& record = CurrentRecord();
    record.inLoPlane = 0;
    record.inHiPlane = static_cast<std::int16_t>(InputChannels() - 1);
    record.inputRate = static_cast<HostFixed>(std::clamp(factor, 1.0, double{INT16_MAX}) * kHostFixedOne + 0.5);
    SetInRect(area);
    return SafeAdvanceState();
}

HostResult RequestOutput(const IntRect& area)
{
    ClearImageRequests();
    CurrentRecord().outLoPlane = 0;
    CurrentRecord().outHiPlane = static_cast<std::int16_t>(OutputChannels() - 1);
    SetOutRect(area);
    return SafeAdvanceState();
}

OVImageBuffer InputView(const PixelOrganization& layout)
{
    return ViewOf(CurrentRecord().inData, CurrentRecord().inRowBytes, GetInRect(), layout, BytesPerChannel());
}

OVImageBuffer OutputView(const PixelOrganization& layout)
{
    return ViewOf(CurrentRecord().outData, CurrentRecord().outRowBytes, GetOutRect(), layout, BytesPerChannel());
}

OVResult RequestMask(OVImageBuffer& view, const IntRect& area)
{
    const auto clear = qScopeGuard(ClearImageRequests);
    ClearImageRequests();
    SetMaskRect(area);
    const OVResult result = ToOVResult(SafeAdvanceState());
    if (result.Succeeded())
        view = ViewOf(CurrentRecord().maskData, CurrentRecord().maskRowBytes, area, PixelOrganization::Gray(), 1);
    return result;
}

OVResult RequestInputOpacityChannel(OVImageBuffer& view, const IntRect& area)
{
    const auto clear = qScopeGuard(ClearImageRequests);
    ClearImageRequests();
    CurrentRecord().inLoPlane = CurrentRecord().inHiPlane = static_cast<std::int16_t>(InputChannels() - 1);
    SetInRect(area);
    return OVResult::Catching([&] {
        ToOVResult(SafeAdvanceState()).ThrowIfNotSucceeded();
        view = InputView(PixelOrganization::Gray());
    });
}

OVImageBuffer Read_Layer(const IntRect& area, double factor)
{
    ToOVResult(RequestInput(area, factor)).ThrowIfNotSucceeded();
    return InputView(PixelOrganization(ColorModel::Data, InputChannels()));
}

OVResult ReadCurrentLayer(const IntRect& area, OVImageBuffer& image, double factor)
{
    const auto clear = qScopeGuard(ClearImageRequests);
    return OVResult::Catching([&] {
        ToOVResult(RequestInput(area, factor)).ThrowIfNotSucceeded();
        PixelOrganization layout = InputOrganization();
        layout.hasAlpha = InOpacity();
        image = InputView(layout).Clone();
    });
}

OVResult ReadEntireCurrentLayer(OVImageBuffer& image, double factor)
{
    IntRect area = DocumentArea();
    area.ZoomOutSafe(static_cast<int>(std::max(factor, 1.0)));
    return ReadCurrentLayer(area, image, factor);
}

bool ChannelPortsAvailable()
{
    const DocumentInfo* info = CurrentRecord().documentInfo;
    return info && info->targetCompositeChannels && HostCall::Current().channelPorts;
}

bool ChannelPortsSuiteAvailable()
{
    constexpr int kOldestUsableVersion = 2;
    const DocumentInfo* info = CurrentRecord().documentInfo;
    return info && info->targetCompositeChannels && info->mergedCompositeChannels && info->targetTransparency &&
           info->mergedTransparency &&
           AcquiredSuite<ChannelPortsSuite>(CurrentRecord().basicSuite, kOldestUsableVersion);
}

HostResult SafeReadPixels(ReadPixelsParameters& parameters)
{
    return CurrentRecord().readPixels(parameters.port, parameters.scaling, parameters.area, parameters.destination,
                                      parameters.areaRead);
}

HostResult SafeReadPixels2(ReadPixelsParameters& parameters)
{
    parameters.areaRead = parameters.area;
    return HostCall::Current().channelPorts->ReadScaledPixels(parameters.port, parameters.areaRead, parameters.scaling,
                                                              parameters.destination);
}

int CountChannels(const ReadChannelDesc* list)
{
    int count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

} // namespace OVPhotoshopUtil
