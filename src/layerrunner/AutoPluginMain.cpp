#include "layerrunner/LayerRunner.h"

#include <utility>

extern "C" [[gnu::visibility("default")]] AutomationEntryPoint AutoPluginMain;

std::int32_t AutoPluginMain(const char* caller, const char* selector, AutomationMessage* message)
{
    std::int32_t result = 0;
    try {
        if (!message->globals)
            message->globals = static_cast<AutomationPlugin*>(new LayerRunnerPlugin(message->plugIn));
        result = static_cast<AutomationPlugin*>(message->globals)->Message(caller, selector, *message);
    } catch (const SuiteFailure& failure) {
        result = static_cast<std::int32_t>(failure.code);
    } catch (const HostCallFailure& failure) {
        result = AutomationCodeOf(failure.result).Value();
    } catch (const std::bad_alloc&) {
        result = AutomationCode::OutOfMemory.Value();
    } catch (...) {
        result = AutomationCode::BadParameter.Value();
    }

    if (AutomationPlugin::IsUnloadMsg(caller, selector) ||
        (result != 0 && AutomationPlugin::IsReloadMsg(caller, selector)))
        delete static_cast<AutomationPlugin*>(std::exchange(message->globals, nullptr));
    return result;
}
