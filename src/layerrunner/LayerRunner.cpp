/*
 * Listens to the host's events and answers a filter run that asks for a new layer by preparing
 * that layer within one history step. StartupPlugin hands `this` to the host as the context of its
 * notifications, and EventFilter gets it back with each event. Withdraw ends the subscriptions on
 * shutdown, unload or destruction, so that the host does not call into an object that is gone.
 * Registry entries mark that the plug-in is loaded and when it is running.
 */
#include "layerrunner/LayerRunner.h"

#include "hostapi/NewLayerHandshake.h"
#include "layerrunner/HostSuites.h"
#include "layerrunner/LayerPreparation.h"
#include "layerrunner/LayerRunnerTexts.h"

namespace {

constexpr FourCC kIdleEvent{"Idle"};
constexpr FourCC kAllEvents{"All "};

} // namespace

LayerRunnerPlugin::~LayerRunnerPlugin()
{
    Withdraw();
}

std::int32_t LayerRunnerPlugin::DoIt(const AutomationMessage& message)
{
    if (message.playInfo == PlayInfo::ShowDialogs)
        ShowLayerRunnerAlert(LayerRunnerText::InvokedDirectly);
    return 0;
}

std::int32_t LayerRunnerPlugin::StartupPlugin(const AutomationMessage&)
{
    // Without this, a repeated startup would find its own Loaded entry and take itself for a
    // second copy.
    if (m_started)
        return 0;

    // A second copy would make every new layer twice.
    std::optional<ActionDescriptor> otherCopy;
    if (RegistrySuite().Get(LayerRunnerEntry::Loaded, otherCopy) == HostError::None && otherCopy) {
        ShowLayerRunnerAlert(LayerRunnerText::LoadError);
        return HostError::General;
    }

    ActionControl().AddNotify(m_plugIn, kIdleEvent, &EventFilter, this);
    // Set before the remaining steps, since Withdraw does nothing without it and could not undo a
    // startup that fails halfway.
    m_started = true;

    const ActionDescriptor loaded{{FourCC{"NLal"}, true}};
    HostResult result = ActionControl().AddNotify(m_plugIn, kAllEvents, &EventFilter, this);
    if (result == HostError::None)
        result = RegistrySuite().Register(LayerRunnerEntry::Loaded, loaded, false);
    if (result == HostError::None && HostActions().HostIsElements())
        result = RegistrySuite().Register(LayerRunnerEntry::LimitedHost, loaded, false);

    if (result != HostError::None)
        Withdraw();
    return result;
}

std::int32_t LayerRunnerPlugin::ShutdownPlugin(const AutomationMessage&)
{
    Withdraw();
    return 0;
}

std::int32_t LayerRunnerPlugin::UnloadPlugin(const AutomationMessage& message)
{
    Withdraw();
    return AutomationPlugin::UnloadPlugin(message);
}

void LayerRunnerPlugin::EventFilter(FourCC event, const ActionDescriptor* descriptor, void* plugIn) noexcept
{
    try {
        auto& self = *static_cast<LayerRunnerPlugin*>(plugIn);
        // The descriptor may be null, so it is tested before it is read.
        if (self.IsFilterEvent(event) && descriptor && AsksForNewLayer(*descriptor))
            self.RunAsOneHistoryStep(*descriptor);
    } catch (...) {
        // A notification has nobody to report to, and nothing has touched the document yet.
    }
}

bool LayerRunnerPlugin::IsFilterEvent(FourCC event)
{
    QString name;
    // A higher id is turned away without a lookup; the name needs only to begin with
    // kFilterEventId.
    return event <= ActionControlSuite::kLastRuntimeId &&
           ActionControl().TypeIDToStringID(event, name) == HostError::None && name.startsWith(kFilterEventId);
}

void LayerRunnerPlugin::RunAsOneHistoryStep(const ActionDescriptor& event)
{
    const ActionReference document = HostActions::TargetDocument();
    // Must outlive SuspendHistory, which gets the bare string. Without a name the request is
    // dropped before anything changes.
    const HostStringHolder stepName(ConvertToASZString(GetTranslatedString(LayerRunnerText::HistoryStep)));
    if (!stepName)
        return;
    RegistrySuite().Register(LayerRunnerEntry::Running, {{FourCC{"1234"}, true}}, false);
    // The callback holds `event` by reference and lets no exception out, so a failed preparation
    // still reaches the Erase below.
    ActionControl().SuspendHistory(
        document, [&] { return Execute(event); }, stepName.get());
    RegistrySuite().Erase(LayerRunnerEntry::Running);
}

std::int32_t LayerRunnerPlugin::Execute(const ActionDescriptor& event) noexcept
{
    try {
        HostActions host;
        ApplyFilterInNewLayer(host, event);
        return 0;
    } catch (const HostCallFailure& failure) {
        return failure.result;
    } catch (...) {
        return AutomationCode::Unexpected.Value();
    }
}

void LayerRunnerPlugin::Withdraw()
{
    if (!m_started)
        return;
    // Cleared first, so that later calls from unload or the destructor do not repeat the removal.
    m_started = false;
    ActionControl().RemoveNotify(m_plugIn, kIdleEvent);
    ActionControl().RemoveNotify(m_plugIn, kAllEvents);
    RegistrySuite().Erase(LayerRunnerEntry::Loaded);
}
