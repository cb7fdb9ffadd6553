#pragma once

#include "ipclib/ServerProxy.h"
#include "psfilterlib/PixelService.h"
#include "psfilterlib/StoredSettings.h"

/// One run of the filter, as the plug-in's end of the link: what it tells the application and how it answers.
/// It is used only inside a HostCall. Failures of the link throw.
class FilterGlobals : public ServerProxy {
public:
    FilterGlobals();

    void SendEnvironment();
    void SendApplyingInNewLayer();

    /// Describes the layer, at the size that a script may have put into the settings.
    void SendImageAttributes(const SettingsMap& settings, msgBase::enSelector selector);

    void SetParameters(const SettingsMap& settings);

    /// The application's current settings; none when it could not hand them over.
    std::optional<SettingsMap> GetParameters();

    msgGetNewLayerParametersResponse GetNewLayerParams();

    /// Each serves the application until it is done: 0 for OK, 1 for Cancel; and how the render ended.
    OVResult ShowUI();
    OVResult TriggerRendering();

    WholeMask wholeMask;
    RunRequest request;
    HostProgressRange progressRange;

private:
    void MapColorServices();
    void ProcessWriteOutputPixels(const msgWriteOutputPixels& message);
    void ProcessProgressAbort(const msgProgressAndAbort& message);
    void EndServing(OVResult result);

    PixelService m_pixels;
    std::optional<IPCMemoryBuffer> m_profileBuffer; ///< Kept until the application has surely read it.
    OVResult m_remoteResult;
    OVResult m_writeResult;
};
