#pragma once

#include "hostapi/AutomationMessage.h"
#include "layerrunner/AutomationError.h"

/// The base of an automation plug-in: it dispatches the host's messages and holds the host's suites.
/// Every operation answers 0 or an error code.
class AutomationPlugin {
public:
    virtual ~AutomationPlugin() = default;

    std::int32_t Message(const char* caller, const char* selector, AutomationMessage& message);

    static bool IsUnloadMsg(const char* caller, const char* selector);
    static bool IsReloadMsg(const char* caller, const char* selector);

protected:
    virtual std::int32_t DoIt(const AutomationMessage&) { return 0; }
    virtual std::int32_t StartupPlugin(const AutomationMessage&) { return 0; }
    virtual std::int32_t ShutdownPlugin(const AutomationMessage&) { return 0; }
    virtual std::int32_t ReloadPlugin(const AutomationMessage&) { return 0; }
    virtual std::int32_t About(const AutomationMessage&) { return 0; }

    /// Gives the suites back.
    virtual std::int32_t UnloadPlugin(const AutomationMessage&);

    /// Each is acquired on first use; a host that lacks it throws SuiteFailure.
    ActionControlSuite& Actions();
    DescriptorRegistrySuite& Registry();

private:
    BasicSuite* m_basic = nullptr;
    std::optional<AcquiredSuite<ActionControlSuite>> m_actions;
    std::optional<AcquiredSuite<DescriptorRegistrySuite>> m_registry;
};
