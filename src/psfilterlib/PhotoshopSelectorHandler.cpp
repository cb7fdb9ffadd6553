/*
 * Carries a filter run through the host's separate calls. Start copies the mask, reads the stored
 * settings, links to the application and may show its dialog; Continue renders; Finish writes the
 * settings back. Between these calls the run lives in `currentRun`, whose `m_result` and flags
 * tell Finish what is worth storing. With output on a new layer, Continue renders nothing, and
 * Finish stores keys that ask for a second run instead. Exceptions of all steps end in
 * `FilterHandleSelector`, which turns them into a result for the host.
 */
#include "psfilterlib/PhotoshopSelectorHandler.h"

#include "hostapi/NewLayerHandshake.h"
#include "hostapi/ui/PlugInAlert.h"
#include "psfilterlib/ApplicationLauncher.h"
#include "psfilterlib/FilterGlobals.h"
#include "psfilterlib/SystemVersion.h"
#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostColor.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"
#include "psfilterlib/host/HostServices.h"

#include <QCoreApplication>

using namespace OVPhotoshopUtil;

namespace {

/// The pixels are rendered in another process, so the host may keep nearly all its memory.
constexpr std::int32_t kMemoryBudget = 50 << 20;

/// The steps of one run, from Start to Finish.
class PhotoshopSelectorHandler {
    Q_DECLARE_TR_FUNCTIONS(PhotoshopSelectorHandler)

public:
    static HostResult DoPrepare(const HostCall& call);
    HostResult DoStart(const HostCall& call);
    HostResult DoContinue(const HostCall& call);
    HostResult DoFinish(const HostCall& call);

private:
    static void DisplayErrorMessage(const QString& text) { ShowPlugInAlert(tr("Error"), text); }
    static bool CanProcess(const HostCall& call, bool quiet);

    HostResult Start(const HostCall& call);
    void OpenLink(const HostCall& call, SettingsMap settings);
    void StoreSettings(const HostCall& call, bool leaveWaiting);

    FilterGlobals m_run;
    // The outcome of the latest step, which `DoFinish` consults and passes on.
    HostResult m_result = HostError::None;
    // Starts as true so that a run without dialogs stores its settings; only an unsuccessful
    // `ShowUI` clears it.
    bool m_settingsConfirmed = true;
    bool m_newLayerOutput = false;
};

// Made by `StartRun`. Finish, a failed Start or an exception ends it.
std::unique_ptr<PhotoshopSelectorHandler> currentRun;

/// A script sets this once for a series of runs.
HostProgressRange progressRange;

HostResult PhotoshopSelectorHandler::DoPrepare(const HostCall& call)
{
    if (!SystemVersionNumberAtLeast(QVersionNumber(3, 2, 0))) {
        DisplayErrorMessage(
            tr("This program only works with Linux 3.2 and later.  Please check the published system requirements."));
        return HostError::Reported;
    }
    // Only ever lowers the value: an offer of 2,000,000,000 becomes 52,428,800, while one of
    // 30,000,000 stays.
    call.record.maxSpace = std::min(call.record.maxSpace, kMemoryBudget);
    return HostError::None;
}

HostResult PhotoshopSelectorHandler::DoStart(const HostCall& call)
{
    m_result = Start(call);
    if (m_result == HostError::None)
        StillWorking(call);
    else
        ClearImageRequests(call);
    return m_result;
}

HostResult PhotoshopSelectorHandler::Start(const HostCall& call)
{
    if (!Verify_Host_Capabilities(call))
        return HostError::Reported;
    if (!IsSupportedDocument(call))
        return HostError::General;
    if (const OVResult result = OVCopyMask::CopyWholeMask(call, m_run.wholeMask, false); !result.Succeeded())
        return static_cast<HostResult>(result.code);

    // The selection only steers the lens blur; the whole layer is written.
    call.record.autoMask = false;

    // The parameter block comes first, because a descriptor with settings of its own must be able
    // to replace what was read here.
    SettingsMap settings = ReadParametersFromHostParameterBlock(call);
    m_run.request = ReadParametersFromHostScriptingSystem(call, settings);
    // A run without a range takes over the last one. If a script passes 0.5 to 1 once, later runs
    // without these keys use 0.5 to 1 as well.
    m_run.progressRange = progressRange = m_run.request.progress.value_or(progressRange);
    OpenLink(call, std::move(settings));

    const bool showDialogs = ShowUserInterface(call) && !m_run.request.insideLayerRunner;
    if (!CanProcess(call, !showDialogs))
        return HostError::Reported;
    if (showDialogs) {
        Watch_Cursor_Active(call, false);
        const OVResult answer = m_run.ShowUI(call);
        m_settingsConfirmed = answer.Succeeded();
        if (!m_settingsConfirmed)
            return static_cast<HostResult>(answer.code);
    }

    // Asked for after the dialog, so that the user's choice of output counts. A missing map or key
    // gives an empty optional, which is not greater than 0 and so means no new layer.
    const SettingsMap chosen = m_run.GetParameters().value_or(SettingsMap{});
    m_newLayerOutput = SettingOf<std::int32_t>(chosen, RunKey::OutputOnNewLayer) > 0 && OutputOnNewLayerAvailable(call);
    return HostError::None;
}

// Attaches to the application that an earlier run left waiting, or launches a new one. `settings`
// is a copy, since the keys of the handover are taken out of it.
void PhotoshopSelectorHandler::OpenLink(const HostCall& call, SettingsMap settings)
{
    const RunRequest& request = m_run.request;
    QString waitingServer;
    int waitingProcess = 0;
    // Only the layer automation's second run may use the waiting server. In other runs a name that
    // was stored earlier is ignored and erased below.
    if (request.insideLayerRunner) {
        waitingServer = SettingOf<QString>(settings, RunKey::WaitingServerName).value_or(QString());
        waitingProcess = SettingOf<std::int32_t>(settings, RunKey::WaitingServerProcess).value_or(0);
    }
    for (const FourCC key : {RunKey::WaitingServerName, RunKey::WaitingServerProcess, NewLayerKey::LayerName})
        settings.erase(key);

    // Both the name and the process are needed; with either missing, a new application is
    // launched. No `SetParameters` follows on this path.
    if (waitingProcess != 0 && !waitingServer.isEmpty()) {
        m_run.attach(waitingServer.toStdString(), waitingProcess);
        m_run.SendEnvironment(call);
        if (!request.skipImageTransfer)
            m_run.SendImageAttributes(call, settings, msgBase::SendOneImageAttached);
        m_run.SendApplyingInNewLayer();
        return;
    }

    m_run.connect(LaunchApplication);
    m_run.SendEnvironment(call);
    if (request.insideLayerRunner)
        m_run.SendApplyingInNewLayer();
    m_run.SendImageAttributes(call, settings, msgBase::SendOneImage);
    m_run.SetParameters(settings);
}

// `quiet` only suppresses the alert; the answer is the same. A layer with neither kind of opacity
// passes, whereas one that has opacity without `InOpacity` is refused.
bool PhotoshopSelectorHandler::CanProcess(const HostCall& call, bool quiet)
{
    const bool editable = !TransparencyIsLocked(call) && InOpacity(call) == HasOpacity(call);
    if (!editable && !quiet) {
        DisplayErrorMessage(
            tr("This filter requires editable transparency.  Please turn off Lock Transparent Pixels in "
               "the Layers palette."));
    }
    return editable;
}

HostResult PhotoshopSelectorHandler::DoContinue(const HostCall& call)
{
    ClearImageRequests(call);
    // For a new layer the rendering is left to the second run, which Finish asks for through the
    // descriptor.
    if (m_newLayerOutput || m_run.request.suppressFinalRender)
        return m_result = HostError::None;

    // `TriggerRendering` can report a failure or throw; throwing in both cases lets `Catching`
    // reduce them to one code.
    m_result =
        static_cast<HostResult>(OVResult::Catching([&] { m_run.TriggerRendering(call).ThrowIfNotSucceeded(); }).code);
    ClearImageRequests(call);

    // The layer automation plays the filter without dialogs, so the host would keep quiet about an error.
    if (m_run.request.insideLayerRunner && m_result == HostError::General)
        DisplayErrorMessage(tr("A general error occurred while rendering the effect."));
    if (m_run.request.insideLayerRunner && m_result == HostError::OutOfMemory) {
        DisplayErrorMessage(tr("The filter ran out of available memory while rendering the effect."));
        // Besides marking the error as shown, this lets `DoFinish` go on to store the settings, as
        // it gives up only on a general error.
        m_result = HostError::Reported;
    }
    return m_result;
}

HostResult PhotoshopSelectorHandler::DoFinish(const HostCall& call)
{
    // A cancelled dialog stores nothing, but a cancelled render does, since its settings had been
    // confirmed.
    if (m_result == HostError::General || !m_run.isLinked() || !m_settingsConfirmed)
        return m_result;

    const bool leaveWaiting = m_newLayerOutput && ShowUserInterface(call);
    StoreSettings(call, leaveWaiting);
    // Must come after `StoreSettings`, which still queries the application over the link.
    if (leaveWaiting)
        m_run.detach();
    return m_result;
}

void PhotoshopSelectorHandler::StoreSettings(const HostCall& call, bool leaveWaiting)
{
    std::optional<SettingsMap> settings = m_run.GetParameters();
    // Continue skipped the rendering in this case, so ending quietly would leave the user without
    // any effect.
    if (!settings && m_newLayerOutput)
        throw std::runtime_error("Nothing was rendered, and there are no settings to run the filter again with.");
    if (!settings)
        return;

    // The second run finds these in the parameter block, because its descriptor leaves the
    // settings alone; `OpenLink` then attaches with them.
    if (leaveWaiting) {
        (*settings)[RunKey::WaitingServerName] = QString::fromStdString(m_run.serverName());
        (*settings)[RunKey::WaitingServerProcess] = m_run.remoteProcessId();
    }
    WriteParametersToHostScriptingSystem(call, *settings,
                                         m_newLayerOutput ? NewLayerKeys(call, m_run.GetNewLayerParams(), *settings)
                                                          : ActionDescriptor{});
    WriteParametersToHostParameterBlock(call, *settings);
}

// Taking the run out of `currentRun` first destroys it on return, even when `DoFinish` throws.
// Without a run there is nothing to finish, which is no error.
HostResult FinishRun(const HostCall& call)
{
    const auto run = std::move(currentRun);
    return run ? run->DoFinish(call) : HostError::None;
}

HostResult StartRun(const HostCall& call)
{
    currentRun = std::make_unique<PhotoshopSelectorHandler>();
    const HostResult result = currentRun->DoStart(call);
    // Its result and exceptions are dropped, so the host gets the reason why Start failed.
    if (result != HostError::None)
        OVResult::Catching([&] { FinishRun(call); }); // The host will not call again.
    return result;
}

HostResult Perform(const HostCall& call, FilterSelector selector)
{
    switch (selector) {
    case FilterSelector::Prepare:
        return PhotoshopSelectorHandler::DoPrepare(call);
    case FilterSelector::Start:
        return StartRun(call);
    case FilterSelector::Continue:
        return currentRun ? currentRun->DoContinue(call) : HostError::General;
    case FilterSelector::Finish:
        return FinishRun(call);
    default:
        return HostError::None;
    }
}

} // namespace

void FilterHandleSelector(FilterSelector selector, FilterRecord* record, HostResult* result) noexcept
{
    // Has to come before `record` is dereferenced, as the next step builds a `HostCall` on it.
    if (selector == FilterSelector::About)
        return;

    const HostCall call(*record);
    // The first call finds out once which conversions the host can do.
    Host_Can_Convert_Colors(call, HostColorSpace::RGB, HostColorSpace::RGB);
    if (selector < FilterSelector::About || selector > FilterSelector::Finish)
        return;
    if (const OVResult failure = OVResult::Catching([&] { *result = Perform(call, selector); }); !failure.Succeeded()) {
        // After this, a further Continue answers with a general error and a Finish with none,
        // until Start makes a new run.
        currentRun.reset();
        ClearImageRequests(call);
        *result = static_cast<HostResult>(failure.code);
    }
}
