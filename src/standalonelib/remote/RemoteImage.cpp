/*
 * Moves the pixels of the editor's layer between the two processes: the samples travel in shared
 * memory, and a message tells the other end which block the buffer holds. A description has to
 * arrive first; the first call for the input or the mask then reads it in blocks and keeps the
 * result for later callers. Renderings go the other way, in one message or in bands, each waiting
 * for an acknowledgement that a handler on the link stores. Code that needs both mutexes holds
 * m_readMutex before m_descriptionMutex or takes the two at once.
 */
#include "standalonelib/remote/RemoteImage.h"

#include "ipclib/BlockView.h"
#include "ovlib/image/ChannelCopies.h"

using namespace std::chrono_literals;

namespace {

constexpr int kBlockSize = 500;
// 2,097,152 bytes to start with; SendOutput enlarges the buffer when a rendering needs more.
constexpr int kInitialOutputSize = 2 << 20;

/// No image editor makes a longer side.
constexpr int kLongestSide = 300'000;

/// The largest band of a rendering too large for one write.
constexpr std::int64_t kLargestBandBytes = 1 << 30;

// Counted anew for each SendOutput, so for each band of a large rendering.
constexpr auto kAcknowledgementTimeout = 10s;
// What the editor answers a read that it refuses with.
constexpr int kCancelledInHost = -128;
constexpr int kOutOfMemoryInHost = -108;
constexpr int kOutOfScratchSpaceInHost = -12100;

/// Rows of the output buffer, one after another, each padded to a multiple of 4 bytes.
int OutputRowBytes(const OVImageBuffer& image)
{
    // 5 pixels of 3 bytes make 15 bytes, and (15 + 3) / 4 * 4 = 16. A width that is already a
    // multiple of 4 stays as it is.
    return (image.Width() * image.bytesPerPixel + 3) / 4 * 4;
}

void FillAllSamples(OVImageBuffer& image)
{
    WithSampleType(image, [&]<typename T>(T) { Image<T>(image).Fill(kFullSample<T>); });
}

/// The rendering in the layer's colour model. Renderings are in colour; a grey layer takes the mean of red, green
/// and blue, as the editor's own conversion does without a profile, so that a neutral grey stays as it is.
OVImageBuffer InLayersModel(const OVImageBuffer& image, const PixelOrganization& layer)
{
    // Only a rendering with three colour channels that goes to a grey layer is converted; any
    // other keeps its model.
    if (layer.colorModel != ColorModel::Gray || image.organization.colorChannels != 3)
        return OVImageBuffer(image, image.rect);

    OVImageBuffer gray(PixelOrganization::Gray(image.organization.hasAlpha), image.rect, image.bytesPerChannel);
    gray.maxValue = image.maxValue;
    WithSampleType(image, [&]<typename T>(T) {
        const Image<T> colour(image);
        Image<T> grey(gray);
        const int first = image.organization.FirstColorIndex();
        ForEachPixel(
            image.rect,
            [&](int, int, const T* in, T* out) {
                // Adding 1 before the division rounds to the nearest: 10, 10, 11 give 32 / 3 = 10,
                // and 10, 11, 11 give 33 / 3 = 11. A neutral g gives (3g + 1) / 3 = g.
                // Floating-point samples need no rounding.
                if constexpr (std::is_integral_v<T>)
                    out[0] = static_cast<T>((in[first] + in[first + 1] + in[first + 2] + 1) / 3);
                else
                    out[0] = (in[first] + in[first + 1] + in[first + 2]) / 3;
                if (image.organization.hasAlpha)
                    out[1] = AlphaOf(colour, in);
            },
            colour, grey);
    });
    return gray;
}

/// What the look renders: colour. A grey layer goes in as equal red, green and blue.
PixelOrganization InColour(PixelOrganization layout)
{
    if (layout.colorModel == ColorModel::Gray)
        layout = PixelOrganization::RGB(layout.hasAlpha, layout.colorSpace);
    return layout;
}

OVImageBuffer GreyInColour(const OVImageBuffer& grey)
{
    OVImageBuffer colour(InColour(grey.organization), grey.rect, grey.bytesPerChannel);
    colour.maxValue = grey.maxValue;
    WithSampleType(grey, [&]<typename T>(T) {
        const Image<T> in(grey);
        Image<T> out(colour);
        ForEachPixel(
            grey.rect,
            [&](int, int, const T* from, T* to) {
                // Alpha follows the colour samples, so it moves from index 1 behind the single
                // grey to index 3 behind the three colours.
                to[0] = to[1] = to[2] = from[0];
                if (grey.organization.hasAlpha)
                    to[3] = from[1];
            },
            in, out);
    });
    return colour;
}

} // namespace

HostImageDescription HostImageDescription::From(const msgSendOneImage& message)
{
    PixelOrganization layout = FromWireLayout(message.layout);
    // Holds unless Describe finds that the message names a profile.
    layout.colorSpace = ColorSpaceId::SRGB;
    const IntRect rect = message.layerArea.ToIntRect();
    const bool isKnownLayout = (layout.colorModel == ColorModel::RGB && layout.colorChannels == 3) ||
                               (layout.colorModel == ColorModel::Gray && layout.colorChannels == 1);
    // A record that fails one of these tests gives the default description, whose 0 bytes per
    // channel make IsValid false. Later code relies on this: the layer starts at the origin, is
    // not empty and has 1 or 2 bytes per channel.
    if (!isKnownLayout || (message.bytesPerChannel != 1 && message.bytesPerChannel != 2) || rect.IsEmpty() ||
        !rect.AtOrigin() || std::max(rect.Width(), rect.Height()) > kLongestSide)
        return {};

    // Clipped to the layer: a selection from x = 50 to 150 on a layer 100 wide leaves 50 to 100.
    // If nothing is left, hasMask is false, although hasSelection may still be true.
    const IntRect mask = message.selectionBounds.ToIntRect().Intersection(rect);
    return {message.bytesPerChannel,
            message.hasMask && !mask.IsEmpty(),
            message.hasSelection != 0,
            message.documentName.Get(),
            rect,
            mask,
            layout};
}

RemoteImage::RemoteImage(ProxyBase& link, std::function<void()> onCancelledInHost)
    : m_link(link), m_onCancelledInHost(std::move(onCancelledInHost)),
      m_outData(LinkBuffer::Output, link.serverName(), kInitialOutputSize, true)
{
    // SendOutput waits for this value while it serves the link. The handler keeps `this`, so the
    // object has to stay alive for as long as the link can deliver such a response.
    link.mapSelectorToFunction<msgWriteOutputPixelsResponse>(
        [this](auto& message) { m_acknowledgement = message.result; });
}

HostImageDescription RemoteImage::Description() const
{
    // Returns a copy made under the lock, because another thread may replace the description at
    // the same time.
    const std::lock_guard lock(m_descriptionMutex);
    return m_description;
}

void RemoteImage::Describe(const msgSendOneImage& message)
{
    HostImageDescription description = HostImageDescription::From(message);
    if (description.IsValid() && !message.profileBufferName.IsEmpty()) {
        // The profile is copied into memory of our own while the buffer is open. This happens
        // before the lock is taken, so readers of the description do not wait for it.
        const IPCMemoryBuffer profile(Open_Only{}, message.profileBufferName.BufferName());
        description.organization.colorSpace = ColorSpaceId::Embedded;
        description.organization.iccProfile =
            std::make_shared<std::vector<unsigned char>>(profile.Bytes().begin(), profile.Bytes().end());
    }
    const std::lock_guard lock(m_descriptionMutex);
    m_description = description;
}

void RemoteImage::DescribeEmptyLayer(const msgSendOneImage& message)
{
    // Input, mask and description change together, so both mutexes are needed; scoped_lock takes
    // them without a deadlock against a reader that holds the first and wants the second.
    const std::scoped_lock lock(m_readMutex, m_descriptionMutex);
    HostImageDescription description = HostImageDescription::From(message);
    // The colour space and profile of the earlier description are carried over; the profile buffer
    // of this message is not opened.
    description.organization.colorSpace = m_description.organization.colorSpace;
    description.organization.iccProfile = m_description.organization.iccProfile;
    if (m_mask) {
        // Callers may still hold the old mask, so a new object is moved instead. With the mask's
        // corner at (10, 20) before and (0, 0) now, it shifts by (-10, -20). This needs the old
        // description, which is replaced only afterwards.
        m_mask = std::make_shared<OVImageBuffer>(*m_mask);
        m_mask->rect.Offset(description.maskRect.UpperLeft() - m_description.maskRect.UpperLeft());
    }
    m_description = description;

    m_input = nullptr;
    if (description.IsValid()) {
        m_input = std::make_shared<OVImageBuffer>(InColour(description.organization), description.imageRect,
                                                  description.bytesPerChannel);
        // The fill comes first because it also sets alpha; the opacity is then put back to zero,
        // which leaves transparent white.
        FillAllSamples(*m_input);
        WithSampleType(*m_input, [&]<typename T>(T) {
            Image<T> pixels(*m_input);
            OVImageUtils::FillOpacity(pixels, T{});
        });
    }
}

std::shared_ptr<OVImageBuffer> RemoteImage::GetInputImage()
{
    // Held until the read is over, so a second thread waits here and then gets the image that the
    // first one read.
    const std::lock_guard lock(m_readMutex);
    const HostImageDescription description = Description();
    if (m_input || !description.IsValid() || !InputResult().Succeeded())
        return m_input;

    m_inputResult =
        OVResult::Catching([&] {
            OVImageBuffer image(description.organization, description.imageRect, description.bytesPerChannel);
            ReadInputPixels(image).ThrowIfNotSucceeded();
            // Reached only when every block has arrived. After a failure m_input stays null, and
            // the stored result keeps later calls from asking the plug-in again.
            m_input = std::make_shared<OVImageBuffer>(
                image.organization.colorModel == ColorModel::Gray ? GreyInColour(image) : std::move(image));
        }).code;
    // Runs with m_readMutex still held, so the callback must not ask for the input or the mask,
    // nor describe an empty layer, on this thread.
    if (InputResult() == OVResult::Aborted)
        m_onCancelledInHost();
    return m_input;
}

std::shared_ptr<OVImageBuffer> RemoteImage::GetMaskImage()
{
    const std::lock_guard lock(m_readMutex);
    const HostImageDescription description = Description();
    if (m_mask || !description.hasMask)
        return m_mask;

    m_mask =
        std::make_shared<OVImageBuffer>(PixelOrganization::Gray(), description.maskRect, description.bytesPerChannel);
    const auto ask = [this](const msgReadScaledMaskPixels& request) -> OVResult {
        return m_link.callRemoteFunction<msgReadScaledMaskPixelsResponse>(request).maskWritten ? OVResult::Success
                                                                                               : OVResult::Failure;
    };
    // A failure at any block selects the whole mask, including blocks already copied. The result
    // is kept, so the plug-in is asked once only.
    if (!ReadInBlocks(*m_mask, LinkBuffer::Mask, msgReadScaledMaskPixels{}, ask).Succeeded())
        FillAllSamples(*m_mask);
    return m_mask;
}

/// Has `ask` get each block into a shared buffer, and copies it out.
template <typename Request, typename Ask>
OVResult RemoteImage::ReadInBlocks(OVImageBuffer& image, const char* bufferName, Request request, Ask ask)
{
    return OVResult::Catching([&] {
        // Blocks are laid out in the buffer at the image's own row stride, which is never less than a block's row.
        request.rowBytes = image.rowBytes;
        request.bytesPerChannel = image.bytesPerChannel;
        request.channels = image.pixelStep;
        // Each read makes a buffer of its own, so the other end has to open it with the first
        // block; after that the flag is cleared.
        request.reopen = true;
        // Room for kBlockSize full rows. The product fits an int: 300,000 pixels of 4 channels of
        // 2 bytes are 2,400,000 bytes a row, and 500 such rows 1,200,000,000 bytes.
        const IPCMemoryBuffer buffer(bufferName, m_link.serverName(), std::max(request.rowBytes, 1) * kBlockSize, true);
        request.bufferName.Set(buffer.FullName());

        for (const IntRect& block : image.rect.DivideIntoBlocks(kBlockSize)) {
            request.block = WireRect::From(block);
            // The answer has to be in before the copy, and the copy done before the next request,
            // since all blocks share one buffer. The first failure throws and ends the read.
            ask(request).ThrowIfNotSucceeded();
            image.CopyFrom(
                block, ViewOfBlock(buffer, block, image.organization, image.bytesPerChannel, request.rowBytes).value());
            request.reopen = false;
        }
    });
}

OVResult RemoteImage::ReadInputPixels(OVImageBuffer& image)
{
    msgReadScaledInputPixels request;
    request.layout = ToWireLayout(image.organization);
    return ReadInBlocks(image, LinkBuffer::Input, request, [this](const msgReadScaledInputPixels& block) -> OVResult {
        // Aborted is kept apart from the failures because GetInputImage reports only that one
        // through its callback.
        switch (m_link.callRemoteFunction<msgReadScaledInputPixelsResponse>(block).result) {
        case 0:
            return OVResult::Success;
        case kCancelledInHost:
            return OVResult::Aborted;
        case kOutOfMemoryInHost:
        case kOutOfScratchSpaceInHost:
            return OVResult::OutOfMemory;
        default:
            return OVResult::Failure;
        }
    });
}

OVResult RemoteImage::WriteOutputPixels(const OVImageBuffer& rendering, const AbortTester& abort)
{
    // The whole rendering in one message, which the plug-in writes into the layer at once; only a rendering beyond
    // what one buffer of the link can count in bytes goes in bands.
    return OVResult::Catching([&] {
        const OVImageBuffer image = InLayersModel(rendering, Description().organization);
        const std::int64_t rowBytes = OutputRowBytes(image);
        // Worked out in 64 bits. Rows of 400,000 bytes times 6,000 are 2,400,000,000, more than an
        // int holds, so a band gets 1,073,741,824 / 400,000 = 2,684 rows. The division is reached
        // only with a product above zero, so rowBytes is not zero there.
        const int bandHeight = rowBytes * image.Height() <= std::numeric_limits<int>::max()
                                   ? image.Height()
                                   : static_cast<int>(kLargestBandBytes / rowBytes);
        for (int top = image.rect.top; top < image.rect.bottom; top += std::max(bandHeight, 1)) {
            // Tested before each band; an abort does not take back the bands already sent.
            abort.ThrowIfAborted();
            SendOutput({image, {image.rect.left, top, image.rect.right, top + std::max(bandHeight, 1)}})
                .ThrowIfNotSucceeded();
        }
    });
}

OVResult RemoteImage::SendOutput(const OVImageBuffer& image)
{
    msgWriteOutputPixels request;
    request.block = WireRect::From(image.rect);
    request.rowBytes = OutputRowBytes(image);
    request.bytesPerChannel = image.bytesPerChannel;
    request.channels = image.pixelStep;
    request.colorMode = static_cast<std::int32_t>(image.organization.colorModel);
    request.colorChannels = image.organization.colorChannels;
    request.hasAlpha = image.organization.hasAlpha;
    // Comes before the name and the view are taken, so that both belong to the buffer at its final
    // size. The product fits an int because the caller has cut the rendering into bands.
    request.reopen = m_outData.ResizeIfNeeded(request.rowBytes * image.Height());
    request.bufferName.Set(m_outData.FullName());
    ViewOfBlock(m_outData, image.rect, image.organization, image.bytesPerChannel, request.rowBytes)
        .value()
        .CopyFrom(image.rect, image);

    // Cleared before sending, or the answer to the previous write would end the wait at once.
    m_acknowledgement.reset();
    m_link.sendMessage(request);
    const auto deadline = std::chrono::steady_clock::now() + kAcknowledgementTimeout;
    // Serves the link in slices of 100 ms, which lets the acknowledgement arrive and notices
    // within a slice or so that the plug-in's process has ended.
    while (!m_acknowledgement && std::chrono::steady_clock::now() < deadline && m_link.isRemoteProcessRunning())
        m_link.CheckAndServeOneRequest(100ms);
    // An empty optional is not equal to 0, so a timeout and a vanished process count as failures,
    // just like a non-zero answer.
    return m_acknowledgement == 0 ? OVResult::Success : OVResult::Failure;
}
