#pragma once

#include "hostapi/AutomationMessage.h"
#include "layerrunner/AutomationError.h"

/// The base of an automation plug-in: it dispatches the host's messages. It gives the host's suites back when it is
/// unloaded or destroyed. Every operation answers 0 or an error code.
class AutomationPlugin {
public:
    virtual ~AutomationPlugin();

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
};
