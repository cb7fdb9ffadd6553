#include "layerrunner/HostSuites.h"
#include "layerrunner/LayerRunner.h"

#include <utility>

extern "C" [[gnu::visibility("default")]] AutomationEntryPoint AutoPluginMain;

namespace {

/// Set while the host's cell holds a plug-in object that this load of the code made. A cell that holds an object
/// while it is clear holds one from an earlier load, whose code may be gone: such an object is never called.
bool unloaded = false;

AutomationPlugin* AllocatePlugin(void* plugIn)
{
    return new (std::nothrow) LayerRunnerPlugin(plugIn);
}

/// Destroys our object and empties the cell; an object of an earlier load is only let go.
void Discard(AutomationMessage& message)
{
    auto* plugIn = static_cast<AutomationPlugin*>(std::exchange(message.globals, nullptr));
    if (std::exchange(unloaded, false))
        delete plugIn;
}

} // namespace

std::int32_t AutoPluginMain(const char* caller, const char* selector, AutomationMessage* message)
{
    SetBasicSuite(message->basicSuite);
    std::int32_t result = 0;
    try {
        if (!message->globals) {
            message->globals = AllocatePlugin(message->plugIn);
            if (!message->globals)
                throw SuiteFailure{AutomationCode::OutOfMemory.Value()};
            unloaded = true;
        } else if (!unloaded) {
            throw SuiteFailure{AutomationCode::BadParameter.Value()};
        }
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
        Discard(*message);
    return result;
}
