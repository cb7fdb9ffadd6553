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

    // Automation plug-ins load with the host, so one look is enough.
    static const bool automationLoaded = RegistryHas(LayerRunnerEntry::Loaded);
    static const bool hostIsLimited = RegistryHas(LayerRunnerEntry::LimitedHost);

    // The limited edition has no layers at 16 bits.
    return automationLoaded && !(hostIsLimited && CurrentRecord().depth == 16);
}

void Watch_Cursor_Active(bool active)
{
    if (PropertyProcs* properties = CurrentRecord().propertyProcs)
        properties->Set(HostProperty::Signature, HostProperty::WatchSuspension, active ? 0 : 1);
}

std::vector<std::uint8_t> BytesOfHandle(HostHandle handle)
{
    HandleSuite* handles = CurrentRecord().handleProcs;
    const std::int32_t size = handle && handles ? handles->GetSize(handle) : 0;
    const std::uint8_t* bytes = size > 0 ? handles->Lock(handle) : nullptr;
    if (!bytes)
        return {};
    const auto unlock = qScopeGuard([&] { handles->Unlock(handle); });
    return {bytes, bytes + size};
}

HostHandle HandleOfBytes(std::span<const std::uint8_t> bytes)
{
    HandleSuite& handles = *CurrentRecord().handleProcs;
    HostHandle handle = handles.New(static_cast<std::int32_t>(bytes.size()));
    if (!handle)
        return nullptr;

    std::uint8_t* memory = handles.Lock(handle);
    if (!memory) {
        handles.Dispose(handle);
        return nullptr;
    }
    std::ranges::copy(bytes, memory);
    handles.Unlock(handle);
    return handle;
}

HostHandle HostCString2Handle(const char* text)
{
    return HandleOfBytes({reinterpret_cast<const std::uint8_t*>(text), std::strlen(text) + 1});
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
