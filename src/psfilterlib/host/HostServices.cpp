#include "psfilterlib/host/HostServices.h"

#include "hostapi/NewLayerHandshake.h"
#include "psfilterlib/host/HostCall.h"

#include <QScopeGuard>

#include <cstring>

namespace OVPhotoshopUtil {

namespace {

bool PropertyIsSet(FourCC key)
{
    PropertyProcs* properties = CurrentRecord().propertyProcs;
    std::intptr_t value = 0;
    HostHandle unused = nullptr;
    return properties && properties->Get(HostProperty::Signature, key, value, unused) == HostError::None && value != 0;
}

bool RegistryHas(const char* key)
{
    const HostCall& call = HostCall::Current();
    std::optional<ActionDescriptor> entry;
    return call.registry && call.descriptors && call.registry->Get(key, entry) == HostError::None && entry;
}

} // namespace

bool Verify_Host_Capabilities()
{
    const FilterRecord& record = CurrentRecord();
    return record.handleProcs && record.bufferProcs && record.testAbort && record.updateProgress &&
           record.displayPixels && record.advanceState && record.colorServices;
}

bool ShowUserInterface()
{
    const DescriptorParameters* parameters = CurrentRecord().descriptorParameters;
    return !parameters || parameters->playInfo == PlayInfo::ShowDialogs;
}

bool playedBackInAction()
{
    return PropertyIsSet(HostProperty::PlayInProgress);
}

bool inSmartLayer()
{
    return PropertyIsSet(HostProperty::SmartLayer);
}

bool OutputOnNewLayerAvailable()
{
    if (playedBackInAction() || inSmartLayer())
        return false;

    // Automation plug-ins load with the host, so one look is enough, even one that failed.
    static const bool automation_plug_in_loaded = RegistryHas(LayerRunnerEntry::Loaded);
    static const bool isHostElements = automation_plug_in_loaded && RegistryHas(LayerRunnerEntry::LimitedHost);

    // The limited edition has no layers at 16 bits.
    return automation_plug_in_loaded && !(isHostElements && CurrentRecord().depth == 16);
}

void Watch_Cursor_Active(bool active)
{
    if (PropertyProcs* properties = CurrentRecord().propertyProcs)
        properties->Set(HostProperty::Signature, HostProperty::WatchSuspension, active ? 0 : 1);
}

bool HostHandleProcsAvailable(const HandleSuite* procs)
{
    return procs != nullptr;
}

HostHandle HostNewHandle(std::int32_t size)
{
    HandleSuite* handles = CurrentRecord().handleProcs;
    return handles ? handles->New(size) : nullptr;
}

std::uint8_t* HostLockHandle(HostHandle handle)
{
    HandleSuite* handles = CurrentRecord().handleProcs;
    return handles ? handles->Lock(handle) : nullptr;
}

void HostUnlockHandle(HostHandle handle)
{
    if (HandleSuite* handles = CurrentRecord().handleProcs)
        handles->Unlock(handle);
}

std::int32_t HostGetHandleSize(HostHandle handle)
{
    HandleSuite* handles = CurrentRecord().handleProcs;
    return handles ? handles->GetSize(handle) : 0;
}

void HostDisposeHandle(HostHandle handle)
{
    if (HandleSuite* handles = CurrentRecord().handleProcs)
        handles->Dispose(handle);
}

std::vector<std::uint8_t> BytesOfHandle(HostHandle handle)
{
    const std::int32_t size = handle ? HostGetHandleSize(handle) : 0;
    const std::uint8_t* bytes = size > 0 ? HostLockHandle(handle) : nullptr;
    if (!bytes)
        return {};
    const auto unlock = qScopeGuard([&] { HostUnlockHandle(handle); });
    return {bytes, bytes + size};
}

HostHandle HandleOfBytes(std::span<const std::uint8_t> bytes)
{
    HostHandle handle = HostNewHandle(static_cast<std::int32_t>(bytes.size()));
    if (!handle)
        return nullptr;

    std::uint8_t* memory = HostLockHandle(handle);
    if (!memory) {
        HostDisposeHandle(handle);
        return nullptr;
    }
    std::ranges::copy(bytes, memory);
    HostUnlockHandle(handle);
    return handle;
}

HostHandle HostCString2Handle(const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    HostHandle handle = HostNewHandle(static_cast<std::int32_t>(size));
    if (!handle)
        return nullptr;
    if (std::uint8_t* memory = HostLockHandle(handle)) {
        std::copy_n(text, size, memory);
        HostUnlockHandle(handle);
    }
    return handle;
}

HostResult SafeHostAllocateMemory(AllocateMemoryParameters& parameters)
{
    BufferProcs& buffers = *CurrentRecord().bufferProcs;
    const HostResult result = buffers.Allocate(parameters.size, parameters.buffer);
    if (result == HostError::None)
        parameters.memory = buffers.Lock(parameters.buffer);
    return result;
}

void SafeHostFreeMemory(void* buffer)
{
    CurrentRecord().bufferProcs->Unlock(buffer);
    CurrentRecord().bufferProcs->Free(buffer);
}

} // namespace OVPhotoshopUtil
