#include "layerrunner/AutomationPlugin.h"

#include <string_view>

namespace {

constexpr std::string_view kAccess = "SP Access";
constexpr std::string_view kInterface = "SP Interface";
constexpr std::string_view kHost = "PS Photoshop";
constexpr std::string_view kUnload = "Unload";
constexpr std::string_view kReload = "Reload";

template <typename Suite>
Suite& Require(std::optional<AcquiredSuite<Suite>>& held, BasicSuite* basic)
{
    if (!held || !*held)
        held.emplace(basic);
    if (!*held)
        throw SuiteFailure{held->Error()};
    return **held;
}

} // namespace

std::int32_t AutomationPlugin::Message(const char* caller, const char* selector, AutomationMessage& message)
{
    static constexpr struct {
        std::string_view caller, selector;
        std::int32_t (AutomationPlugin::*operation)(const AutomationMessage&);
    } kRoutes[] = {
        {kAccess, kUnload, &AutomationPlugin::UnloadPlugin},
        {kAccess, kReload, &AutomationPlugin::ReloadPlugin},
        {kInterface, "About", &AutomationPlugin::About},
        {kInterface, "Startup", &AutomationPlugin::StartupPlugin},
        {kInterface, "Shutdown", &AutomationPlugin::ShutdownPlugin},
        {kHost, "Do It", &AutomationPlugin::DoIt},
    };

    m_basic = message.basicSuite;
    for (const auto& route : kRoutes) {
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
    m_actions.reset();
    m_registry.reset();
    return 0;
}

ActionControlSuite& AutomationPlugin::Actions()
{
    return Require(m_actions, m_basic);
}

DescriptorRegistrySuite& AutomationPlugin::Registry()
{
    return Require(m_registry, m_basic);
}
