#include "psfilterlib/PixelService.h"

#include "ipclib/BlockView.h"
#include "ovlib/image/ChannelCopies.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"
#include "psfilterlib/host/HostPixels.h"

using namespace OVPhotoshopUtil;

namespace {

/// The block that a request describes, in the buffer that it names. The last mapping serves again when it can.
template <typename Request>
std::optional<OVImageBuffer> OpenBlock(std::optional<IPCMemoryBuffer>& buffer, const Request& request,
                                       const PixelOrganization& layout)
{
    std::string name = request.bufferName.BufferName();
    if (!buffer || request.reopen || buffer->FullName() != name)
        buffer.emplace(Open_Only{}, std::move(name));
    return ViewOfBlock(*buffer, request.block.ToIntRect(), layout, request.bytesPerChannel, request.rowBytes);
}

/// The layer's layout; the profile is of no use here.
PixelOrganization HostLayout(const HostCall& call)
{
    return PixelOrganization(ColorModel::Data, ColorChannels(call), HasOpacity(call));
}

/// `block` is as deep as `source`, or 8-bit with a 16-bit source.
void CopyToBlock(const OVImageBuffer& source, OVImageBuffer& block)
{
    if (block.bytesPerChannel == source.bytesPerChannel)
        return block.CopyFrom(block.rect, source);
    Image<std::uint8_t> bytes(block);
    OVImageUtils::CopyRegionToByte(Image<std::uint16_t>(source), bytes, block.rect);
}

/// Whether every `step`-th pixel of `block`, in the grid of the sampled layer, lies on the layer. The host is not
/// asked for anything else.
bool InsideTheLayer(const HostCall& call, const IntRect& block, int step)
{
    const IntRect layer = LayerArea(call);
    const auto last = [step](int end) { return std::int64_t{end - 1} * step; };
    return !block.IsEmpty() && block.left >= 0 && block.top >= 0 && last(block.right) < layer.right &&
           last(block.bottom) < layer.bottom;
}

/// Lets the host take back its buffers, and with them what was written.
int FinishRequest(const HostCall& call)
{
    ClearImageRequests(call);
    return SafeAdvanceState(call);
}

} // namespace

int PixelService::ReadInputPixels(const HostCall& call, const msgReadScaledInputPixels& request)
{
    auto block = OpenBlock(m_input, request, FromWireLayout(request.layout));
    const int depth = request.asBytes && BytesPerChannel(call) == 2 ? 1 : BytesPerChannel(call);
    if (!block || request.step < 1 || block->bytesPerChannel != depth ||
        block->organization.colorChannels != ColorChannels(call) || block->organization.hasAlpha != HasOpacity(call))
        return HostError::General;
    if (!InsideTheLayer(call, block->rect, request.step))
        return HostError::BadParameter;

    if (const HostResult result = RequestInput(call, block->rect, request.step); result != HostError::None)
        return result;
    CopyToBlock(InputView(call, HostLayout(call)), *block);
    return FinishRequest(call);
}

int PixelService::WriteOutputPixels(const HostCall& call, const msgWriteOutputPixels& request)
{
    const PixelOrganization layout(ColorModel::Data, request.colorChannels, request.hasAlpha != 0);
    const auto block = OpenBlock(m_output, request, layout);
    if (!block || block->bytesPerChannel != BytesPerChannel(call) || layout.colorChannels != ColorChannels(call) ||
        (layout.hasAlpha && !HasOpacity(call)))
        return HostError::General;
    if (!InsideTheLayer(call, block->rect, 1))
        return HostError::BadParameter;

    if (const HostResult result = RequestOutput(call, block->rect); result != HostError::None)
        return result;

    // A block without alpha leaves the layer's as it is.
    WithSampleType(*block, [&]<typename T>(T) {
        Image<T>(OutputView(call, HostLayout(call))).CopyFrom(Image<T>(*block), block->rect);
    });
    return FinishRequest(call);
}

bool PixelService::ReadMaskPixels(const msgReadScaledMaskPixels& request, const WholeMask& mask)
{
    if (request.scaled || !mask.pixels || request.channels != 1)
        return false;

    auto block = OpenBlock(m_mask, request, PixelOrganization::Gray());
    const int depth = mask.pixels->bytesPerChannel;
    if (!block || (block->bytesPerChannel != depth && !(block->bytesPerChannel == 1 && depth == 2)))
        return false;
    CopyToBlock(*mask.pixels, *block);
    return true;
}
