#pragma once

// The parts of the stand-in image editor that know nothing of documents.

#include "hostapi/FilterRecord.h"

#include <map>

struct HostHandleData {
    std::vector<std::uint8_t> bytes;
    ActionDescriptor descriptor;
};

/// Using a handle that is not, or no longer, in the store fails the test.
class StandInMemory : public HandleSuite, public ActionDescriptorSuite, public BufferProcs {
public:
    HostHandle New(std::int32_t size) override
    {
        auto data = std::make_unique<HostHandleData>();
        data->bytes.resize(size);
        return m_handles.emplace(data.get(), std::move(data)).first->first;
    }
    void Dispose(HostHandle handle) override { m_handles.erase(&Data(handle)); }
    std::int32_t GetSize(HostHandle handle) override { return static_cast<std::int32_t>(Data(handle).bytes.size()); }
    std::uint8_t* Lock(HostHandle handle) override { return Data(handle).bytes.data(); }
    void Unlock(HostHandle) override {}

    HostResult HandleToDescriptor(HostHandle handle, ActionDescriptor& descriptor) override
    {
        descriptor = Data(handle).descriptor;
        return HostError::None;
    }
    HostResult AsHandle(const ActionDescriptor& descriptor, HostHandle& handle) override
    {
        Data(handle = New(0)).descriptor = descriptor;
        return HostError::None;
    }

    HostResult Allocate(std::int32_t size, void*& buffer) override
    {
        buffer = New(size);
        return HostError::None;
    }
    std::uint8_t* Lock(void* buffer) override { return Lock(static_cast<HostHandle>(buffer)); }
    void Unlock(void*) override {}
    void Free(void* buffer) override { Dispose(static_cast<HostHandle>(buffer)); }

    HostHandleData& Data(HostHandle handle) { return *m_handles.at(handle); }

    HostHandle HandleOf(std::vector<std::uint8_t> bytes)
    {
        HostHandle handle = New(0);
        handle->bytes = std::move(bytes);
        return handle;
    }

private:
    std::map<HostHandle, std::unique_ptr<HostHandleData>> m_handles;
};

struct StandInRegistry : DescriptorRegistrySuite {
    HostResult Register(const char* key, const ActionDescriptor& descriptor, bool) override
    {
        entries[key] = descriptor;
        return HostError::None;
    }
    HostResult Get(const char* key, std::optional<ActionDescriptor>& descriptor) override
    {
        descriptor = entries.contains(key) ? std::optional(entries[key]) : std::nullopt;
        return HostError::None;
    }
    HostResult Erase(const char* key) override
    {
        return entries.erase(key) ? HostError::None : HostError::BadParameter;
    }

    std::map<std::string, ActionDescriptor> entries;
};

/// Knows one conversion: RGB to gray takes the green.
struct StandInColorSpaces : ColorSpaceSuite {
    HostResult Convert8(HostColorSpace from, HostColorSpace to, Color8* colors, std::int16_t count) override
    {
        for (Color8& color : std::span(colors, count))
            color = {0, 0, 0, color[2]};
        return from == HostColorSpace::RGB && to == HostColorSpace::Gray ? HostError::None : HostError::BadParameter;
    }
};

struct StandInSuites : BasicSuite {
    template <typename Suite>
    void Offer(Suite& suite)
    {
        offered[Suite::kName] = &suite;
    }

    std::int32_t AcquireSuite(const char* name, int, void*& suite) override
    {
        if (!offered.contains(name))
            return FourCC{"S!Fd"}.Value();
        suite = offered[name];
        ++held;
        return 0;
    }
    void ReleaseSuite(const char*, int) override { --held; }

    std::map<std::string, void*> offered;
    int held = 0; ///< Acquired and not yet released.
};
