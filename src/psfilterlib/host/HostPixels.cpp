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

HostFixed InputRateOf(double factor)
{
    return factor < 1 ? kHostFixedOne
                      : static_cast<HostFixed>(std::floor(std::min(factor, double{INT16_MAX}) * kHostFixedOne + 0.5));
}

/// Asks for every input plane of `area` and for nothing else.
void SetLayerRequest(const IntRect& area, double factor)
{
    FilterRecord& record = CurrentRecord();
    SetMaskRect(IntRect::Empty());
    SetOutRect(IntRect::Empty());
    SetInRect(area);
    record.inLoPlane = 0;
    record.inHiPlane = static_cast<std::int16_t>(InputChannels() - 1);
    record.inputRate = InputRateOf(factor);
}

/// The planes that the host delivers hold `layout`'s samples, and they are T.
template <typename T>
bool DeliversAs(const PixelOrganization& layout)
{
    return BytesPerChannel() == int(sizeof(T)) && layout.Channels() == InputChannels();
}

/// The layer as the host delivers it, without the profile.
PixelOrganization DeliveredOrganization()
{
    return PixelOrganization(Space(), ColorChannels(), HasOpacity());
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
    record.inputRate = InputRateOf(factor);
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
    const OVResult result = ToOVResult(SafeAdvanceState());
    if (result.Succeeded())
        view = InputView(PixelOrganization::Gray());
    return result;
}

OVImageBuffer Read_Layer(const IntRect& area, double factor)
{
    SetLayerRequest(area, factor);
    ToOVResult(SafeAdvanceState()).ThrowIfNotSucceeded();
    return InputView(PixelOrganization(ColorModel::Data, InputChannels()));
}

template <typename T>
std::unique_ptr<Image<T>> ReadCurrentLayer(const IntRect& area, double factor)
{
    const PixelOrganization layout = DeliveredOrganization();
    if (!DeliversAs<T>(layout))
        return nullptr;
    std::unique_ptr<Image<T>> image;
    if (!OVResult::Catching([&] { image = std::make_unique<Image<T>>(layout, area); }).Succeeded())
        return nullptr;

    SetLayerRequest(area, factor);
    if (SafeAdvanceState() != HostError::None)
        return nullptr;
    image->CopyFrom(Image<T>(InputView(layout)), area);
    return image;
}

template <typename T>
std::unique_ptr<Image<T>> ReadCurrentLayer()
{
    return ReadCurrentLayer<T>(DocumentArea(), 1);
}

template <typename T>
OVResult ReadCurrentLayer(const IntRect& area, std::shared_ptr<Image<T>>& image, double factor)
{
    FilterRecord& record = CurrentRecord();
    const HostFixed rate = record.inputRate;
    SetLayerRequest(area, factor);
    const HostResult result = SafeAdvanceState();
    record.inputRate = rate;
    if (result != HostError::None)
        return ToOVResult(result);

    const PixelOrganization layout = InputOrganization();
    if (!DeliversAs<T>(layout))
        return OVResult::Failure;
    // A lack of memory leaves by std::bad_alloc, as everywhere but in the pointer form.
    auto copy = std::make_shared<Image<T>>(layout, area);
    copy->CopyFrom(Image<T>(InputView(layout)), area);
    image = std::move(copy);
    return OVResult::Success;
}

template <typename T>
OVResult ReadEntireCurrentLayer(std::shared_ptr<Image<T>>& image, double factor)
{
    IntRect area = DocumentArea();
    area.ZoomOutSafe(static_cast<int>(std::max(factor, 1.0)));
    return ReadCurrentLayer(area, image, factor);
}

template std::unique_ptr<Image<std::uint8_t>> ReadCurrentLayer(const IntRect&, double);
template std::unique_ptr<Image<std::uint8_t>> ReadCurrentLayer();
template OVResult ReadCurrentLayer(const IntRect&, std::shared_ptr<Image<std::uint8_t>>&, double);
template OVResult ReadEntireCurrentLayer(std::shared_ptr<Image<std::uint8_t>>&, double);
template std::unique_ptr<Image<std::uint16_t>> ReadCurrentLayer(const IntRect&, double);
template std::unique_ptr<Image<std::uint16_t>> ReadCurrentLayer();
template OVResult ReadCurrentLayer(const IntRect&, std::shared_ptr<Image<std::uint16_t>>&, double);
template OVResult ReadEntireCurrentLayer(std::shared_ptr<Image<std::uint16_t>>&, double);
template std::unique_ptr<Image<float>> ReadCurrentLayer(const IntRect&, double);
template std::unique_ptr<Image<float>> ReadCurrentLayer();
template OVResult ReadCurrentLayer(const IntRect&, std::shared_ptr<Image<float>>&, double);
template OVResult ReadEntireCurrentLayer(std::shared_ptr<Image<float>>&, double);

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
