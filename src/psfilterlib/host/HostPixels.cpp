/*
 * Fetches pixels from the host and hands them on as views of its buffers or as images of their
 * own. A fetch writes area, planes and rate into the filter record, advances the host and then
 * reads the data pointer and row size that the host left there. InputView and OutputView take
 * their area from the record, so they must be called after the advance and before the request
 * changes. RequestMask and RequestInputOpacityChannel clear their requests on the way out, while
 * the layer reads leave theirs standing.
 */
#include "psfilterlib/host/HostPixels.h"

#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"

#include <QScopeGuard>

namespace OVPhotoshopUtil {

namespace {

OVImageBuffer ViewOf(std::uint8_t* data, int rowBytes, const IntRect& area, const PixelOrganization& layout, int depth)
{
    // `depth` is in bytes per sample; it is 0 for a 1-bit document, whose packed pixels no view
    // can describe.
    if (depth == 0)
        throw RenderException();
    // The stride is never less than a packed row: 100 pixels of four 1-byte channels need 400, so
    // a reported 0 becomes 400, while a padded 416 is kept.
    return {layout, area, depth, data, std::max(area.Width() * depth * layout.Channels(), rowBytes)};
}

HostFixed InputRateOf(double factor)
{
    // The rate is how many source pixels go into one delivered pixel, in fixed point. Factors
    // below 1 count as 1, since the request never enlarges, and the cap at 32767 keeps the whole
    // part within 16 bits.
    return factor < 1 ? kHostFixedOne
                      : static_cast<HostFixed>(std::floor(std::min(factor, double{INT16_MAX}) * kHostFixedOne + 0.5));
}

/// Asks for every input plane of `area` and for nothing else.
void SetLayerRequest(const HostCall& call, const IntRect& area, double factor)
{
    FilterRecord& record = call.record;
    SetMaskRect(call, IntRect::Empty());
    SetOutRect(call, IntRect::Empty());
    SetInRect(call, area);
    record.inLoPlane = 0;
    // The plane range includes both ends, so four channels are planes 0 to 3.
    record.inHiPlane = static_cast<std::int16_t>(InputChannels(call) - 1);
    record.inputRate = InputRateOf(factor);
}

/// The planes that the host delivers hold `layout`'s samples, and they are T.
template <typename T>
bool DeliversAs(const HostCall& call, const PixelOrganization& layout)
{
    // Both must hold before the buffer is read as an Image<T>; a different sample size or channel
    // count would shift every sample after the first.
    return BytesPerChannel(call) == int(sizeof(T)) && layout.Channels() == InputChannels(call);
}

/// The layer as the host delivers it, without the profile.
PixelOrganization DeliveredOrganization(const HostCall& call)
{
    return PixelOrganization(Space(call), ColorChannels(call), HasOpacity(call));
}

} // namespace

OVResult ToOVResult(int hostResult)
{
    switch (hostResult) {
    case HostError::None:
        return OVResult::Success;
    // Reported is grouped with the user's cancel, not with the failures; a code that is not listed
    // becomes Failure.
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

HostResult RequestInput(const HostCall& call, const IntRect& area, double factor)
{
    // Must precede the lines below, as it resets the rate and empties the input rectangle. The
    // request is left in the record, where InputView finds its area.
    ClearImageRequests(call);
    FilterRecord& record = call.record;
    record.inLoPlane = 0;
    record.inHiPlane = static_cast<std::int16_t>(InputChannels(call) - 1);
    record.inputRate = InputRateOf(factor);
    SetInRect(call, area);
    return SafeAdvanceState(call);
}

HostResult RequestOutput(const HostCall& call, const IntRect& area)
{
    ClearImageRequests(call);
    call.record.outLoPlane = 0;
    call.record.outHiPlane = static_cast<std::int16_t>(OutputChannels(call) - 1);
    SetOutRect(call, area);
    return SafeAdvanceState(call);
}

OVImageBuffer InputView(const HostCall& call, const PixelOrganization& layout)
{
    return ViewOf(call.record.inData, call.record.inRowBytes, GetInRect(call), layout, BytesPerChannel(call));
}

OVImageBuffer OutputView(const HostCall& call, const PixelOrganization& layout)
{
    return ViewOf(call.record.outData, call.record.outRowBytes, GetOutRect(call), layout, BytesPerChannel(call));
}

OVResult RequestMask(const HostCall& call, OVImageBuffer& view, const IntRect& area)
{
    // Empties the request on every way out, also when ViewOf throws.
    const auto clear = qScopeGuard([&] { ClearImageRequests(call); });
    ClearImageRequests(call);
    SetMaskRect(call, area);
    const OVResult result = ToOVResult(SafeAdvanceState(call));
    // A mask has one byte per pixel at every document depth, hence the gray layout and the 1.
    // After a failed advance `view` keeps its old value.
    if (result.Succeeded())
        view = ViewOf(call.record.maskData, call.record.maskRowBytes, area, PixelOrganization::Gray(), 1);
    return result;
}

OVResult RequestInputOpacityChannel(const HostCall& call, OVImageBuffer& view, const IntRect& area)
{
    const auto clear = qScopeGuard([&] { ClearImageRequests(call); });
    ClearImageRequests(call);
    // Asks for the last plane alone: plane 3 of an RGB layer with transparency. Without a
    // transparency plane that would be a colour plane, so callers should ask InOpacity first.
    call.record.inLoPlane = call.record.inHiPlane = static_cast<std::int16_t>(InputChannels(call) - 1);
    SetInRect(call, area);
    const OVResult result = ToOVResult(SafeAdvanceState(call));
    // Runs before the guard clears the request, because InputView takes its area from the record's
    // input rectangle.
    if (result.Succeeded())
        view = InputView(call, PixelOrganization::Gray());
    return result;
}

OVImageBuffer Read_Layer(const HostCall& call, const IntRect& area, double factor)
{
    SetLayerRequest(call, area, factor);
    ToOVResult(SafeAdvanceState(call)).ThrowIfNotSucceeded();
    // Taking all planes as plain data makes the view fit a document of any colour model. Failure
    // leaves this function as an exception, not as a result.
    return InputView(call, PixelOrganization(ColorModel::Data, InputChannels(call)));
}

template <typename T>
std::unique_ptr<Image<T>> ReadCurrentLayer(const HostCall& call, const IntRect& area, double factor)
{
    // Layout and memory are settled before the host is asked, so a mismatch or a failed allocation
    // returns null with the record's request untouched.
    const PixelOrganization layout = DeliveredOrganization(call);
    if (!DeliversAs<T>(call, layout))
        return nullptr;
    std::unique_ptr<Image<T>> image;
    if (!OVResult::Catching([&] { image = std::make_unique<Image<T>>(layout, area); }).Succeeded())
        return nullptr;

    SetLayerRequest(call, area, factor);
    if (SafeAdvanceState(call) != HostError::None)
        return nullptr;
    // The samples are copied into an image of its own, as the host's buffer holds them only until
    // a later advance.
    image->CopyFrom(Image<T>(InputView(call, layout)), area);
    return image;
}

template <typename T>
std::unique_ptr<Image<T>> ReadCurrentLayer(const HostCall& call)
{
    return ReadCurrentLayer<T>(call, DocumentArea(call), 1);
}

template <typename T>
OVResult ReadCurrentLayer(const HostCall& call, const IntRect& area, std::shared_ptr<Image<T>>& image, double factor)
{
    FilterRecord& record = call.record;
    const HostFixed rate = record.inputRate;
    SetLayerRequest(call, area, factor);
    const HostResult result = SafeAdvanceState(call);
    // Put back before the result is looked at, so the caller's rate survives a failure too. The
    // area and planes of this request stay in the record.
    record.inputRate = rate;
    if (result != HostError::None)
        return ToOVResult(result);

    const PixelOrganization layout = InputOrganization(call);
    if (!DeliversAs<T>(call, layout))
        return OVResult::Failure;
    // A lack of memory leaves by std::bad_alloc, as everywhere but in the pointer form.
    auto copy = std::make_shared<Image<T>>(layout, area);
    copy->CopyFrom(Image<T>(InputView(call, layout)), area);
    // `image` is replaced only once the copy is complete; every earlier exit leaves the caller's
    // image in place.
    image = std::move(copy);
    return OVResult::Success;
}

template <typename T>
OVResult ReadEntireCurrentLayer(const HostCall& call, std::shared_ptr<Image<T>>& image, double factor)
{
    IntRect area = DocumentArea(call);
    // The area is given in the reduced image's coordinates, so the document's area shrinks along
    // with it. Factors below 1 count as 1, just as in InputRateOf.
    area.ZoomOutSafe(static_cast<int>(std::max(factor, 1.0)));
    return ReadCurrentLayer(call, area, image, factor);
}

// The definitions are in this source file only, so the four functions are instantiated here for
// each sample type.
template std::unique_ptr<Image<std::uint8_t>> ReadCurrentLayer(const HostCall& call, const IntRect&, double);
template std::unique_ptr<Image<std::uint8_t>> ReadCurrentLayer(const HostCall& call);
template OVResult ReadCurrentLayer(const HostCall& call, const IntRect&, std::shared_ptr<Image<std::uint8_t>>&, double);
template OVResult ReadEntireCurrentLayer(const HostCall& call, std::shared_ptr<Image<std::uint8_t>>&, double);
template std::unique_ptr<Image<std::uint16_t>> ReadCurrentLayer(const HostCall& call, const IntRect&, double);
template std::unique_ptr<Image<std::uint16_t>> ReadCurrentLayer(const HostCall& call);
template OVResult ReadCurrentLayer(const HostCall& call, const IntRect&, std::shared_ptr<Image<std::uint16_t>>&,
                                   double);
template OVResult ReadEntireCurrentLayer(const HostCall& call, std::shared_ptr<Image<std::uint16_t>>&, double);
template std::unique_ptr<Image<float>> ReadCurrentLayer(const HostCall& call, const IntRect&, double);
template std::unique_ptr<Image<float>> ReadCurrentLayer(const HostCall& call);
template OVResult ReadCurrentLayer(const HostCall& call, const IntRect&, std::shared_ptr<Image<float>>&, double);
template OVResult ReadEntireCurrentLayer(const HostCall& call, std::shared_ptr<Image<float>>&, double);

bool ChannelPortsAvailable(const HostCall& call)
{
    const DocumentInfo* info = call.record.documentInfo;
    return info && info->targetCompositeChannels && call.channelPorts;
}

bool ChannelPortsSuiteAvailable(const HostCall& call)
{
    constexpr int kOldestUsableVersion = 2;
    const DocumentInfo* info = call.record.documentInfo;
    // Asks for more than ChannelPortsAvailable: the merged and transparency lists as well, and a
    // suite of at least version 2. The suite is acquired last, and only for this test, once all
    // four lists are known to be there.
    return info && info->targetCompositeChannels && info->mergedCompositeChannels && info->targetTransparency &&
           info->mergedTransparency && AcquiredSuite<ChannelPortsSuite>(call.record.basicSuite, kOldestUsableVersion);
}

HostResult SafeReadPixels(const HostCall& call, ReadPixelsParameters& parameters)
{
    return call.record.readPixels(parameters.port, parameters.scaling, parameters.area, parameters.destination,
                                  parameters.areaRead);
}

HostResult SafeReadPixels2(const HostCall& call, ReadPixelsParameters& parameters)
{
    // The suite is handed `areaRead` as its rectangle, so that becomes a copy first and the
    // requested `area` keeps its value. The caller must have made sure that `call.channelPorts` is
    // there, which ChannelPortsAvailable tests.
    parameters.areaRead = parameters.area;
    return call.channelPorts->ReadScaledPixels(parameters.port, parameters.areaRead, parameters.scaling,
                                               parameters.destination);
}

int CountChannels(const ReadChannelDesc* list)
{
    // Walks the linked list to its null end; a null list counts 0.
    int count = 0;
    for (; list; list = list->next)
        ++count;
    return count;
}

} // namespace OVPhotoshopUtil
