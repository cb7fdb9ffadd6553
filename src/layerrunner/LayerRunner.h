#pragma once

#include "layerrunner/AutomationPlugin.h"

/// Announces itself to the filter plug-in, then listens for filter runs that ask for their result on a new layer.
class LayerRunnerPlugin : public AutomationPlugin {
public:
    explicit LayerRunnerPlugin(void* plugIn) : m_plugIn(plugIn) {}
    ~LayerRunnerPlugin() override;

private:
    std::int32_t DoIt(const AutomationMessage& message) override;
    std::int32_t StartupPlugin(const AutomationMessage&) override;
    std::int32_t ShutdownPlugin(const AutomationMessage&) override;
    std::int32_t UnloadPlugin(const AutomationMessage& message) override;

    static void EventFilter(FourCC event, const ActionDescriptor* descriptor, void* plugIn) noexcept;
    bool IsFilterEvent(FourCC event);
    void RunAsOneHistoryStep(const ActionDescriptor& event);
    std::int32_t Execute(const ActionDescriptor& event) noexcept;
    void Withdraw();

    void* m_plugIn;
    bool m_started = false;
};
