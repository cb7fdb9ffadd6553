#pragma once

#include "ipclib/ServerProxy.h"
#include "psfilterlib/PixelService.h"
#include "psfilterlib/StoredSettings.h"

class HostCall;

/// One run of the filter, as the plug-in's end of the link: what it tells the application and how it answers.
/// A run spans several calls of the host; what reads the document is handed the call that it is in. Failures of the
/// link throw.
class FilterGlobals : public ServerProxy {
public:
    FilterGlobals();

    void SendEnvironment(const HostCall& call);
    void SendApplyingInNewLayer();

    /// Describes the layer, at the size that a script may have put into the settings.
    void SendImageAttributes(const HostCall& call, const SettingsMap& settings, msgBase::enSelector selector);

    void SetParameters(const SettingsMap& settings);

    /// The application's current settings; none when it could not hand them over.
    std::optional<SettingsMap> GetParameters();

    msgGetNewLayerParametersResponse GetNewLayerParams();

    /// Each serves the application's requests within `call` until it is done: 0 for OK, 1 for Cancel; and how the
    /// render ended.
    OVResult ShowUI(const HostCall& call);
    OVResult TriggerRendering(const HostCall& call);

    WholeMask wholeMask;
    RunRequest request;
    HostProgressRange progressRange;

private:
    void MapColorServices();
    void ProcessWriteOutputPixels(const msgWriteOutputPixels& message);
    void ProcessProgressAbort(const msgProgressAndAbort& message);
    void EndServing(OVResult result);
    /// The call within which requests are served: that of `ShowUI` or `TriggerRendering`, the only times they are.
    const HostCall& Serving() const;

    const HostCall* m_serving = nullptr;
    PixelService m_pixels;
    std::optional<IPCMemoryBuffer> m_profileBuffer; ///< Kept until the application has surely read it.
    OVResult m_remoteResult;
    OVResult m_writeResult;
};
