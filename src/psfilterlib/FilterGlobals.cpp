/*
 * Runs the plug-in's side of the talk with the application. The constructor maps each incoming
 * message to a handler; the Send functions and the parameter calls carry the host's state and the
 * settings across. ShowUI and TriggerRendering send a request and then serve the application's
 * messages until a handler calls EndServing, which leaves the result for them to return. While
 * they wait, m_serving points to the current host call, through which the handlers reach the host.
 * Large data goes through shared memory buffers whose names are sent in the messages.
 */
#include "psfilterlib/FilterGlobals.h"

#include "ipclib/BlockView.h"
#include "psfilterlib/ColorService.h"
#include "psfilterlib/WaitWindow.h"
#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"
#include "psfilterlib/host/HostPixels.h"
#include "psfilterlib/host/HostServices.h"

#include <QScopedValueRollback>

#include <stdexcept>

using namespace OVPhotoshopUtil;

namespace {

/// One of the host's colours, 0..255, as the application takes it.
WireColor ToWireColor(const HostCall& call,
                      void (*get)(const HostCall& call, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue))
{
    std::uint8_t red = 0, green = 0, blue = 0;
    get(call, red, green, blue);
    return {red, green, blue, 255};
}

std::string OwnSuffix()
{
    // The process id in the name keeps buffers of the same kind apart when several processes make
    // them.
    return std::to_string(ProxyBase::processId());
}

} // namespace

// The handlers capture `this`, so the object must stay at its address for as long as messages can
// arrive.
FilterGlobals::FilterGlobals()
{
    mapSelectorToFunction<msgOnOK>([this](auto&) {
        EndServing(OVResult::Success);
        sendMessage(msgHideUI{});
    });
    // Cancelling ends the connection, while OK only hides the window, which leaves the application
    // reachable for rendering.
    mapSelectorToFunction<msgOnCancel>([this](auto&) {
        EndServing(OVResult::Aborted);
        disconnect();
    });
    mapSelectorToFunction<msgFinishedRenderingImage>([this](auto& message) { EndServing(ToOVResult(message.result)); });
    mapSelectorToFunction<msgProgressAndAbort>([this](auto& message) { ProcessProgressAbort(message); });
    mapSelectorToFunction<msgWriteOutputPixels>([this](auto& message) { ProcessWriteOutputPixels(message); });
    mapSelectorToFunction<msgReadScaledInputPixels>([this](auto& message) {
        sendResponse(msgReadScaledInputPixelsResponse(m_pixels.ReadInputPixels(Serving(), message)));
    });
    // Reads from the stored mask and needs no host call, unlike the handler for input pixels.
    mapSelectorToFunction<msgReadScaledMaskPixels>([this](auto& message) {
        msgReadScaledMaskPixelsResponse response;
        response.maskWritten = m_pixels.ReadMaskPixels(message, wholeMask);
        sendResponse(response);
    });
    MapColorServices();
}

// These handlers all need the host, so they work only while ShowUI or TriggerRendering is running
// and throw otherwise.
void FilterGlobals::MapColorServices()
{
    mapSelectorToFunction<msgPickColor>([this](auto& message) { sendResponse(ProcessPickColor(Serving(), message)); });
    mapSelectorToFunction<msgConvertColor>(
        [this](auto& message) { sendResponse(ProcessConvertColor(Serving(), message)); });
    mapSelectorToFunction<msgConvertByteImageColorSpace>([this](auto& message) {
        sendResponse(msgConvertByteImageColorSpaceResponse(ProcessConvertByteImageColorSpace(Serving(), message)));
    });
    mapSelectorToFunction<msgColorCorrect>(
        [this](auto& message) { sendResponse(msgColorCorrectResponse(ProcessColorCorrect(Serving(), message))); });
}

// Reads `wholeMask` and `request`, so both must be filled in before this is sent.
void FilterGlobals::SendEnvironment(const HostCall& call)
{
    msgSendEnvironment message;
    message.newLayerOutputAvailable = OutputOnNewLayerAvailable(call);
    message.maskFromTransparency = wholeMask.fromTransparency;
    message.maskCoversAll = wholeMask.coversAll;
    message.hasStoredParameters = request.hasParameterBlock;
    message.inSmartLayer = inSmartLayer(call);
    // Inside the layer runner the playback is not reported to the application, even when the host
    // says that an action is running.
    message.playedBackInAction = playedBackInAction(call) && !request.insideLayerRunner;
    message.background = ToWireColor(call, GetBackgroundColor);
    message.foreground = ToWireColor(call, GetForegroundColor);
    sendMessage(message);
}

void FilterGlobals::SendApplyingInNewLayer()
{
    msgApplyingInNewLayer message;
    message.applying = request.applyingInNewLayer;
    sendMessage(message);
}

void FilterGlobals::SendImageAttributes(const HostCall& call, const SettingsMap& settings, msgBase::enSelector selector)
{
    msgSendOneImage message;
    message.selector = selector;
    message.bytesPerChannel = static_cast<std::uint8_t>(BytesPerChannel(call));
    message.hasMask = wholeMask.pixels.has_value();
    message.hasSelection = SelectionExists(call);
    // A name too long for the message's fixed field is left out, not cut short.
    if (const QString name = DocumentName(call); name.size() <= message.documentName.kMaxUnits)
        message.documentName.Set(name);

    // Both sizes must be set, or neither counts. On a layer of 4000 x 3000 at the origin, a
    // script's 5000 x 1000 gives an area of 4000 x 1000.
    const auto width = SettingOf<std::int32_t>(settings, RunKey::OverrideWidth);
    const auto height = SettingOf<std::int32_t>(settings, RunKey::OverrideHeight);
    // A script's size can only keep the application to a part of the layer: there are no pixels beyond it.
    const std::optional<IntRect> chosen =
        width && height ? std::optional(IntRect(0, 0, *width, *height).Intersection(LayerArea(call))) : std::nullopt;
    message.layerArea = WireRect::From(chosen.value_or(LayerArea(call)));
    // With a script's size the document shrinks to the same area, so the application sees nothing
    // outside it.
    message.documentArea = chosen ? message.layerArea : WireRect::From(DocumentArea(call));
    message.selectionBounds = WireRect::From(wholeMask.pixels ? wholeMask.pixels->rect : GetFilterRect(call));

    const PixelOrganization layout = InputOrganization(call);
    message.layout = ToWireLayout(layout);
    if (const IccProfileBytes& profile = layout.iccProfile) {
        // A member holds this buffer because the application opens it by name after the message
        // has gone out; a local one would end with this function. The next image with a profile
        // replaces it.
        m_profileBuffer.emplace(LinkBuffer::Profile, OwnSuffix(), static_cast<int>(profile->size()), true);
        std::ranges::copy(*profile, m_profileBuffer->GetAddress());
        message.profileBufferName.Set(m_profileBuffer->FullName());
    }
    sendMessage(message);
}

void FilterGlobals::SetParameters(const SettingsMap& settings)
{
    // Empty settings send nothing, so the application keeps the parameters it has.
    if (settings.empty())
        return;

    const std::vector<std::uint8_t> blob = FlattenParameters(settings);
    const IPCMemoryBuffer buffer(LinkBuffer::SetParameters, OwnSuffix(), static_cast<int>(blob.size()), true);
    std::ranges::copy(blob, buffer.GetAddress());

    msgSetParameters message;
    message.bufferName.Set(buffer.FullName());
    // Waiting for the response keeps the local buffer alive until the application has answered.
    callRemoteFunction<msgSetParametersResponse>(message);
}

std::optional<SettingsMap> FilterGlobals::GetParameters()
{
    // The size is asked for first because this side creates the buffer that the application then
    // fills. A size of 0 or less means that there are no parameters to fetch.
    const int size = callRemoteFunction<msgGetParametersSizeResponse>(msgGetParametersSize{}).size;
    if (size <= 0)
        return std::nullopt;

    const IPCMemoryBuffer buffer(LinkBuffer::GetParameters, OwnSuffix(), size, true);
    msgGetParameters message;
    message.bufferName.Set(buffer.FullName());
    if (callRemoteFunction<msgGetParametersResponse>(message).result != 0)
        return std::nullopt;
    return UnflattenParameters(buffer.Bytes());
}

msgGetNewLayerParametersResponse FilterGlobals::GetNewLayerParams()
{
    return callRemoteFunction<msgGetNewLayerParametersResponse>(msgGetNewLayerParameters{});
}

OVResult FilterGlobals::ShowUI(const HostCall& call)
{
    // Restores the former pointer on every way out, exceptions included, so no handler can reach a
    // host call that has ended.
    const QScopedValueRollback serving(m_serving, &call);
    sendMessage(msgShowUI{});
    ShowWindowAndServeCallbacks(*this);
    // Set by the handler that ended the serving: Success after OK, Aborted after Cancel.
    return m_remoteResult;
}

OVResult FilterGlobals::TriggerRendering(const HostCall& call)
{
    const QScopedValueRollback serving(m_serving, &call);
    sendMessage(msgRenderAll{});
    serveCallbacksUntilDone();
    // A failed write outranks the application's own result, since it may report a finished
    // rendering although pixels did not reach the host.
    return m_writeResult.Succeeded() ? m_remoteResult : m_writeResult;
}

void FilterGlobals::ProcessWriteOutputPixels(const msgWriteOutputPixels& message)
{
    const int result = m_pixels.WriteOutputPixels(Serving(), message);
    // Keeps the first failure, so that a later block written without error cannot hide it. The
    // application still gets the result of each single write.
    if (m_writeResult.Succeeded())
        m_writeResult = ToOVResult(result);
    sendMessage(msgWriteOutputPixelsResponse(result));
}

void FilterGlobals::ProcessProgressAbort(const msgProgressAndAbort& message)
{
    FilterRecord& record = Serving().record;
    // A negative value only asks whether to stop. The reply is posted when the host wants to
    // abort; otherwise nothing is sent.
    if (message.value < 0) {
        if (record.testAbort())
            postMessage(msgProgressAndAbort{});
    } else if (message.total > 0) {
        constexpr int kHostTotal = 10000;
        const auto start = static_cast<std::int64_t>(ClampToUnit(progressRange.start) * kHostTotal);
        const auto end = static_cast<std::int64_t>(ClampToUnit(progressRange.end) * kHostTotal);
        // Maps the step's progress onto its share of the host's bar, multiplying in 64 bits before
        // dividing. With a range of 0.5 to 1, 30 of 40 gives 5000 + 30 * 5000 / 40 = 8750. A value
        // beyond the total stops at the end of the range, and a total of 0 never gets here to
        // divide by.
        const std::int64_t done = start + std::min(message.value, message.total) * (end - start) / message.total;
        record.updateProgress(static_cast<std::int32_t>(done), kHostTotal);
    }
}

const HostCall& FilterGlobals::Serving() const
{
    if (!m_serving)
        throw std::logic_error("A request of the application came outside a call of the host.");
    return *m_serving;
}

void FilterGlobals::EndServing(OVResult result)
{
    // Stored before the serving stops, so the waiting call finds the result when it resumes.
    m_remoteResult = result;
    stopServing();
}
