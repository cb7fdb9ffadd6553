/*
 * Answers the application's colour requests by calling the host's colour services and its
 * displayPixels callback. Single colours travel inside the messages, while pixels lie in shared
 * memory buffers that the application names and that are opened here for the length of one
 * request. Each function needs a HostCall, so it can run only while the host is waiting in a call
 * to the plug-in.
 */
#include "psfilterlib/ColorService.h"

#include "ipclib/BlockView.h"
#include "psfilterlib/WaitWindow.h"
#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostColor.h"

using namespace OVPhotoshopUtil;

namespace {

HostColorSpace SpaceOfMode(int colorMode)
{
    return PixelOrgSpaceToColorServicesSpace(static_cast<ColorModel>(colorMode));
}

} // namespace

msgPickColor ProcessPickColor(const HostCall& call, const msgPickColor& request)
{
    using enum HostColorSpace;
    // The record serves both ways: the host replaces the components with the chosen colour and
    // `Chosen` with the space it was chosen in.
    ColorServicesInfo info{ColorServicesInfo::Selector::Choose, SpaceOfMode(request.colorMode), Chosen,
                           std::bit_cast<HostColor>(request.components)};
    // The host's picker is a window of its own, which ours would cover.
    HideWindow();
    HostResult result = SafeColorServices(call, info);
    // Comes before the result is looked at, so the window returns after a failed pick too.
    ShowWindow();

    const std::array needsRgb{HSB, Lab, HSL, XYZ};
    if (result == HostError::None && std::ranges::count(needsRgb, info.resultSpace) > 0) {
        // The first answer becomes the input of a second call. A colour picked in Lab is converted
        // from Lab to RGB, while one picked in RGB skips this step.
        info = {ColorServicesInfo::Selector::Convert, info.resultSpace, RGB, info.components};
        result = SafeColorServices(call, info);
    }

    msgPickColor reply;
    reply.failed = result != HostError::None;
    // After a failure the colour fields keep their defaults, so the receiver must look at `failed`
    // first.
    if (!reply.failed) {
        reply.colorMode = static_cast<std::uint16_t>(ColorServicesSpaceToPixelOrgSpace(info.resultSpace));
        reply.components = std::bit_cast<WireColor>(info.components);
    }
    return reply;
}

msgConvertColor ProcessConvertColor(const HostCall& call, const msgConvertColor& request)
{
    const HostColorSpace target = SpaceOfMode(request.targetMode);
    HostColor converted{};
    Convert_Color(call, SpaceOfMode(request.colorMode), std::bit_cast<HostColor>(request.components), target,
                  converted);
    msgConvertColor reply;
    reply.components = std::bit_cast<WireColor>(converted);
    reply.targetMode = static_cast<std::int32_t>(target);
    return reply;
}

int ProcessConvertByteImageColorSpace(const HostCall& call, const msgConvertByteImageColorSpace& request)
{
    const IPCMemoryBuffer buffer(Open_Only{}, request.bufferName.BufferName());
    const auto block =
        ViewOfBlock(buffer, request.block.ToIntRect(), FromWireLayout(request.layout), 1, request.rowBytes);
    // The conversion works on 8-bit channels only, so deeper images are refused before anything is
    // converted.
    if (!block || request.bytesPerChannel != 1)
        return OVResult::Failure;

    Image<std::uint8_t> image(*block);
    if (const OVResult result = ConvertByteImageColorSpace(call, image, FromWireLayout(request.targetLayout));
        !result.Succeeded())
        return result.code;

    // The target layout can differ in channels and row length, so the buffer is viewed anew with
    // the values the image has after the conversion.
    auto converted = ViewOfBlock(buffer, image.rect, image.organization, 1, image.rowBytes);
    if (!converted)
        return OVResult::Failure;
    converted->CopyFrom(image.rect, image);
    return OVResult::Success;
}

int ProcessColorCorrect(const HostCall& call, const msgColorCorrect& request)
{
    // An empty result name asks for correction in place: both views then lie on the same buffer.
    const auto& resultName = request.resultBufferName.IsEmpty() ? request.sourceBufferName : request.resultBufferName;
    const IPCMemoryBuffer sourceBuffer(Open_Only{}, request.sourceBufferName.BufferName());
    const IPCMemoryBuffer resultBuffer(Open_Only{}, resultName.BufferName());

    const IntRect area = request.block.ToIntRect();
    const auto source = ViewOfBlock(sourceBuffer, area, PixelOrganization::RGB(), 1, request.rowBytes);
    const auto result = ViewOfBlock(resultBuffer, area, PixelOrganization::RGB(), 1, request.rowBytes);
    if (!source || !result)
        return HostError::General;

    // The host draws into a canvas of its own with alpha in front, not into the result, whose
    // layout is plain RGB.
    PixelOrganization alphaFirst = PixelOrganization::RGB(true);
    alphaFirst.alphaLast = false;
    Image<std::uint8_t> canvas(alphaFirst, area);
    // Pixels that the host leaves undrawn then have a defined value.
    canvas.Clear();

    const HostResult drawn =
        call.record.displayPixels({source->data, source->rowBytes, source->bytesPerPixel},
                                  {area.Height(), area.Width()}, {canvas.data, canvas.rowBytes, canvas.bytesPerPixel});
    // Copying only after success keeps the result buffer as it was when the host fails, even when
    // it is also the source.
    if (drawn == HostError::None)
        Image<std::uint8_t>(*result).CopyFrom(canvas, area);
    return drawn;
}
