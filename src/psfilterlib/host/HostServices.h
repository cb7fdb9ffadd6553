#pragma once

// The host's memory and properties, and what it says about the run, through the call that each is handed.

#include "hostapi/FilterRecord.h"

class HostCall;

namespace OVPhotoshopUtil {

/// Whether the record has every procedure that a run needs.
bool Verify_Host_Capabilities(const HostCall& call);

bool ShowUserInterface(const HostCall& call);
bool playedBackInAction(const HostCall& call);
bool inSmartLayer(const HostCall& call);

/// Needs the layer automation plug-in, and a run that the user started on an ordinary layer.
bool OutputOnNewLayerAvailable(const HostCall& call);

/// Suspends or resumes the host's busy cursor.
void Watch_Cursor_Active(const HostCall& call, bool active);

/// Whether the host offers its handle procedures; a table that is there has all of them.
bool HostHandleProcsAvailable(const HandleSuite* procs);

/// The record's handle procedures. Without them a new handle is null, a lock gives null, a size is 0 and the others do
/// nothing.
HostHandle HostNewHandle(const HostCall& call, std::int32_t size);
std::uint8_t* HostLockHandle(const HostCall& call, HostHandle handle);
void HostUnlockHandle(const HostCall& call, HostHandle handle);
std::int32_t HostGetHandleSize(const HostCall& call, HostHandle handle);
void HostDisposeHandle(const HostCall& call, HostHandle handle);

/// Empty for a null handle, or one that cannot be locked.
std::vector<std::uint8_t> BytesOfHandle(const HostCall& call, HostHandle handle);

/// A new handle that holds the bytes; null when the host has no memory.
HostHandle HandleOfBytes(const HostCall& call, std::span<const std::uint8_t> bytes);

/// A new handle with the text and its terminating zero; one that cannot be locked comes back without the text. Null
/// when the host gives no handle.
HostHandle HostCString2Handle(const HostCall& call, const char* text);

struct AllocateMemoryParameters {
    std::int32_t size = 0;
    void* buffer = nullptr;         ///< Out: for SafeHostFreeMemory.
    std::uint8_t* memory = nullptr; ///< Out.
};

HostResult SafeHostAllocateMemory(const HostCall& call, AllocateMemoryParameters& parameters);
void SafeHostFreeMemory(const HostCall& call, void* buffer);

} // namespace OVPhotoshopUtil
