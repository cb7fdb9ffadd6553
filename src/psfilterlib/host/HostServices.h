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

/// Whether the host offers its handle procedures; a table that is there has all of them.
bool HostHandleProcsAvailable(const HandleSuite* procs);

/// The record's handle procedures. Without them a new handle is null, a lock gives null, a size is 0 and the others do
/// nothing.
HostHandle HostNewHandle(std::int32_t size);
std::uint8_t* HostLockHandle(HostHandle handle);
void HostUnlockHandle(HostHandle handle);
std::int32_t HostGetHandleSize(HostHandle handle);
void HostDisposeHandle(HostHandle handle);

/// Empty for a null handle, or one that cannot be locked.
std::vector<std::uint8_t> BytesOfHandle(HostHandle handle);

/// A new handle that holds the bytes; null when the host has no memory.
HostHandle HandleOfBytes(std::span<const std::uint8_t> bytes);

/// A new handle with the text and its terminating zero; one that cannot be locked comes back without the text. Null
/// when the host gives no handle.
HostHandle HostCString2Handle(const char* text);

struct AllocateMemoryParameters {
    std::int32_t size = 0;
    void* buffer = nullptr;         ///< Out: for SafeHostFreeMemory.
    std::uint8_t* memory = nullptr; ///< Out.
};

HostResult SafeHostAllocateMemory(AllocateMemoryParameters& parameters);
void SafeHostFreeMemory(void* buffer);

} // namespace OVPhotoshopUtil
