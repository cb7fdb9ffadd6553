/*
 * Routes a host message, named by caller and selector, through a table to one virtual operation
 * and hands its result back. The entry point then uses IsUnloadMsg and IsReloadMsg to decide
 * whether the object is destroyed, so the table and these tests share their strings.
 */
#include "layerrunner/AutomationPlugin.h"

#include "layerrunner/HostSuites.h"

#include <string_view>

namespace {

constexpr std::string_view kAccess = "SP Access";
constexpr std::string_view kInterface = "SP Interface";
constexpr std::string_view kHost = "PS Photoshop";
constexpr std::string_view kUnload = "Unload";
constexpr std::string_view kReload = "Reload";

} // namespace

AutomationPlugin::~AutomationPlugin()
{
    // After UnloadPlugin this is a second release, so PIUSuitesRelease must bear repeating.
    PIUSuitesRelease();
}

std::int32_t AutomationPlugin::Message(const char* caller, const char* selector, AutomationMessage& message)
{
    static constexpr struct {
        std::string_view caller, selector;
        // Calls through these pointers stay virtual, so a derived class's override runs.
        std::int32_t (AutomationPlugin::*operation)(const AutomationMessage&);
    } kRoutes[] = {
        {kAccess, kUnload, &AutomationPlugin::UnloadPlugin},
        {kAccess, kReload, &AutomationPlugin::ReloadPlugin},
        {kInterface, "About", &AutomationPlugin::About},
        {kInterface, "Startup", &AutomationPlugin::StartupPlugin},
        {kInterface, "Shutdown", &AutomationPlugin::ShutdownPlugin},
        {kHost, "Do It", &AutomationPlugin::DoIt},
    };

    for (const auto& route : kRoutes) {
        // Compares text, not addresses: both must match exactly, and neither may be null.
        if (route.caller == caller && route.selector == selector)
            return (this->*route.operation)(message);
    }
    return AutomationCode::UnknownMessage.Value();
}

bool AutomationPlugin::IsUnloadMsg(const char* caller, const char* selector)
{
    return caller == kAccess && selector == kUnload;
}

bool AutomationPlugin::IsReloadMsg(const char* caller, const char* selector)
{
    return caller == kAccess && selector == kReload;
}

std::int32_t AutomationPlugin::UnloadPlugin(const AutomationMessage&)
{
    PIUSuitesRelease();
    return 0;
}
