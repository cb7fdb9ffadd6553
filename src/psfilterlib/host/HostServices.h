#pragma once

// The host's memory and properties, and what it says about the run.

#include "hostapi/FilterRecord.h"

namespace OVPhotoshopUtil {

/// Whether the record has every procedure that a run needs.
bool Verify_Host_Capabilities();

bool ShowUserInterface();
bool playedBackInAction();
bool inSmartLayer();

/// Needs the layer automation plug-in, and a run that the user started on an ordinary layer.
bool OutputOnNewLayerAvailable();

/// Suspends or resumes the host's busy cursor.
void Watch_Cursor_Active(bool active);

/// Empty for a null handle, or one that cannot be locked.
std::vector<std::uint8_t> BytesOfHandle(HostHandle handle);

/// A new handle that holds the bytes; null when the host has no memory.
HostHandle HandleOfBytes(std::span<const std::uint8_t> bytes);
HostHandle HostCString2Handle(const char* text);

struct AllocateMemoryParameters {
    std::int32_t size = 0;
    void* buffer = nullptr;         ///< Out: for SafeHostFreeMemory.
    std::uint8_t* memory = nullptr; ///< Out.
};

HostResult SafeHostAllocateMemory(AllocateMemoryParameters& parameters);
void SafeHostFreeMemory(void* buffer);

} // namespace OVPhotoshopUtil
