#pragma once

// The host keeps a filter's settings twice: as the filter's own bytes in the parameter block, and as a descriptor,
// which actions record and replay and which automation plug-ins get to see.

#include "hostapi/ActionDescriptor.h"
#include "ipclib/ParameterBlob.h"
#include "ipclib/Protocol.h"

class HostCall;

/// The keys of a settings map that mean something to the plug-in. All others are the application's.
namespace RunKey {
inline constexpr FourCC OutputOnNewLayer{"NLnl"};
inline constexpr FourCC Intensity{"Intn"};
inline constexpr FourCC SuppressFinalRender{"OVsf"};
inline constexpr FourCC OverrideWidth{"SSow"};
inline constexpr FourCC OverrideHeight{"SSoh"};
inline constexpr FourCC ProgressStart{"Ssps"};
inline constexpr FourCC ProgressEnd{"Sspe"};
inline constexpr FourCC WaitingServerName{"NLrt"};
inline constexpr FourCC WaitingServerProcess{"NLri"};
} // namespace RunKey

/// The value under `key`, if any. A value of another type throws std::bad_variant_access.
template <typename T>
std::optional<T> SettingOf(const SettingsMap& settings, FourCC key)
{
    const auto entry = settings.find(key);
    return entry == settings.end() ? std::nullopt : std::optional(std::get<T>(entry->second));
}

/// The part of the host's progress bar that the final render fills.
struct HostProgressRange {
    double start = 0;
    double end = 1;
};

/// What the host's descriptor says about a run, beyond its settings.
struct RunRequest {
    bool hasParameterBlock = false; ///< The settings came from the descriptor.
    bool insideLayerRunner = false; ///< This is the layer automation's second run.
    bool applyingInNewLayer = false;
    bool skipImageTransfer = false;
    bool suppressFinalRender = false;
    std::optional<HostProgressRange> progress;
};

SettingsMap ReadParametersFromHostParameterBlock(const HostCall& call);

/// A descriptor that holds settings replaces `settings`; that of the layer automation's second run leaves them.
RunRequest ReadParametersFromHostScriptingSystem(const HostCall& call, SettingsMap& settings);

/// The keys that ask the layer automation for a new layer.
ActionDescriptor NewLayerKeys(const HostCall& call, const msgGetNewLayerParametersResponse& layer,
                              const SettingsMap& settings);

/// Each leaves what the host had when the host cannot take the new settings.
void WriteParametersToHostScriptingSystem(const HostCall& call, const SettingsMap& settings,
                                          ActionDescriptor descriptor);
void WriteParametersToHostParameterBlock(const HostCall& call, const SettingsMap& settings);
