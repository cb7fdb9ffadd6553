/*
 * Wraps what the plug-in asks of its host: handles, buffers, properties and facts about the run,
 * each reached through the `HostCall` passed in. The handle functions and the property checks turn
 * a missing table into null, zero or false, while the buffer functions need
 * `Verify_Host_Capabilities` to have succeeded first. `BytesOfHandle` and `HandleOfBytes` build on
 * the handle wrappers to copy data out of and into host memory, with an unlock for each successful
 * lock.
 */
#include "psfilterlib/host/HostServices.h"

#include "hostapi/NewLayerHandshake.h"
#include "psfilterlib/host/HostCall.h"

#include <QScopeGuard>

#include <cstring>

namespace OVPhotoshopUtil {

namespace {

bool PropertyIsSet(const HostCall& call, FourCC key)
{
    PropertyProcs* properties = call.record.propertyProcs;
    std::intptr_t value = 0;
    HostHandle unused = nullptr;
    // A missing table, a failed query and a value of 0 all read as not set.
    return properties && properties->Get(HostProperty::Signature, key, value, unused) == HostError::None && value != 0;
}

bool RegistryHas(const HostCall& call, const char* key)
{
    std::optional<ActionDescriptor> entry;
    return call.registry && call.descriptors && call.registry->Get(key, entry) == HostError::None && entry;
}

} // namespace

bool Verify_Host_Capabilities(const HostCall& call)
{
    const FilterRecord& record = call.record;
    // `SafeHostAllocateMemory` and `SafeHostFreeMemory` dereference `bufferProcs` without a test
    // of their own, so this one has to come before them.
    return record.handleProcs && record.bufferProcs && record.testAbort && record.updateProgress &&
           record.displayPixels && record.advanceState && record.colorServices;
}

bool ShowUserInterface(const HostCall& call)
{
    const DescriptorParameters* parameters = call.record.descriptorParameters;
    // Without descriptor parameters there is no play mode to obey, and the dialog is shown.
    return !parameters || parameters->playInfo == PlayInfo::ShowDialogs;
}

bool playedBackInAction(const HostCall& call)
{
    return PropertyIsSet(call, HostProperty::PlayInProgress);
}

bool inSmartLayer(const HostCall& call)
{
    return PropertyIsSet(call, HostProperty::SmartLayer);
}

bool OutputOnNewLayerAvailable(const HostCall& call)
{
    // Asked on every call and ahead of the statics, which thus get their values in the first call
    // that is neither a replay nor in a smart layer.
    if (playedBackInAction(call) || inSmartLayer(call))
        return false;

    // Automation plug-ins load with the host, so one look is enough, even one that failed.
    static const bool automation_plug_in_loaded = RegistryHas(call, LayerRunnerEntry::Loaded);
    static const bool isHostElements = automation_plug_in_loaded && RegistryHas(call, LayerRunnerEntry::LimitedHost);

    // The limited edition has no layers at 16 bits.
    return automation_plug_in_loaded && !(isHostElements && call.record.depth == 16);
}

void Watch_Cursor_Active(const HostCall& call, bool active)
{
    // The property is a suspension, hence the inversion: an active cursor writes 0.
    if (PropertyProcs* properties = call.record.propertyProcs)
        properties->Set(HostProperty::Signature, HostProperty::WatchSuspension, active ? 0 : 1);
}

bool HostHandleProcsAvailable(const HandleSuite* procs)
{
    return procs != nullptr;
}

HostHandle HostNewHandle(const HostCall& call, std::int32_t size)
{
    HandleSuite* handles = call.record.handleProcs;
    return handles ? handles->New(size) : nullptr;
}

std::uint8_t* HostLockHandle(const HostCall& call, HostHandle handle)
{
    HandleSuite* handles = call.record.handleProcs;
    return handles ? handles->Lock(handle) : nullptr;
}

void HostUnlockHandle(const HostCall& call, HostHandle handle)
{
    if (HandleSuite* handles = call.record.handleProcs)
        handles->Unlock(handle);
}

std::int32_t HostGetHandleSize(const HostCall& call, HostHandle handle)
{
    HandleSuite* handles = call.record.handleProcs;
    return handles ? handles->GetSize(handle) : 0;
}

void HostDisposeHandle(const HostCall& call, HostHandle handle)
{
    if (HandleSuite* handles = call.record.handleProcs)
        handles->Dispose(handle);
}

std::vector<std::uint8_t> BytesOfHandle(const HostCall& call, HostHandle handle)
{
    const std::int32_t size = handle ? HostGetHandleSize(call, handle) : 0;
    const std::uint8_t* bytes = size > 0 ? HostLockHandle(call, handle) : nullptr;
    if (!bytes)
        return {};
    // The guard exists only once the lock has succeeded. It runs after the returned vector has
    // copied the bytes, or when that copy throws.
    const auto unlock = qScopeGuard([&] { HostUnlockHandle(call, handle); });
    return {bytes, bytes + size};
}

HostHandle HandleOfBytes(const HostCall& call, std::span<const std::uint8_t> bytes)
{
    HostHandle handle = HostNewHandle(call, static_cast<std::int32_t>(bytes.size()));
    if (!handle)
        return nullptr;

    std::uint8_t* memory = HostLockHandle(call, handle);
    if (!memory) {
        // The caller gets null and could not free the handle, so it is disposed of here.
        HostDisposeHandle(call, handle);
        return nullptr;
    }
    std::ranges::copy(bytes, memory);
    HostUnlockHandle(call, handle);
    return handle;
}

HostHandle HostCString2Handle(const HostCall& call, const char* text)
{
    // The extra byte is the terminator: "abc" takes a handle of 4 bytes.
    const std::size_t size = std::strlen(text) + 1;
    HostHandle handle = HostNewHandle(call, static_cast<std::int32_t>(size));
    if (!handle)
        return nullptr;
    if (std::uint8_t* memory = HostLockHandle(call, handle)) {
        std::copy_n(text, size, memory);
        HostUnlockHandle(call, handle);
    }
    return handle;
}

HostResult SafeHostAllocateMemory(const HostCall& call, AllocateMemoryParameters& parameters)
{
    BufferProcs& buffers = *call.record.bufferProcs;
    const HostResult result = buffers.Allocate(parameters.size, parameters.buffer);
    // `memory` is set only after a successful allocation; otherwise it keeps the caller's value.
    if (result == HostError::None)
        parameters.memory = buffers.Lock(parameters.buffer);
    return result;
}

void SafeHostFreeMemory(const HostCall& call, void* buffer)
{
    // Undoes the lock taken in `SafeHostAllocateMemory` before the buffer goes back to the host.
    call.record.bufferProcs->Unlock(buffer);
    call.record.bufferProcs->Free(buffer);
}

} // namespace OVPhotoshopUtil
