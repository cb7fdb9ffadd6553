/*
 * Keeps the memory, registry, colours, references, strings and suite table that plug-ins reach
 * through the host's interfaces. Handles and strings are the addresses of records held in maps, so
 * each use is looked up first and a stale one throws. StandInSuites hands the services out by name
 * and logs each acquisition and release. Tests can read its log and counters, and the other public
 * fields, to see what a plug-in did.
 */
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
        // std::move is only a cast here, so get() still sees the pointer whichever argument is
        // evaluated first. The address is both key and handle.
        return m_handles.emplace(data.get(), std::move(data)).first->first;
    }
    // Looks the handle up before erasing: erase() by key alone would let a second Dispose pass
    // unnoticed.
    void Dispose(HostHandle handle) override { m_handles.erase(&Data(handle)); }
    std::int32_t GetSize(HostHandle handle) override { return static_cast<std::int32_t>(Data(handle).bytes.size()); }
    std::uint8_t* Lock(HostHandle handle) override { return Data(handle).bytes.data(); }
    // Nothing to undo, as locking pins nothing: the pointer from Lock() holds until the handle is
    // disposed.
    void Unlock(HostHandle) override {}

    HostResult HandleToDescriptor(HostHandle handle, ActionDescriptor& descriptor) override
    {
        descriptor = Data(handle).descriptor;
        return HostError::None;
    }
    HostResult AsHandle(const ActionDescriptor& descriptor, HostHandle& handle) override
    {
        // Makes a new handle with no bytes, so GetSize() gives 0 for it. A handle that was in
        // `handle` before is overwritten, not disposed.
        Data(handle = New(0)).descriptor = descriptor;
        return HostError::None;
    }

    HostResult Allocate(std::int32_t size, void*& buffer) override
    {
        // Buffers live in the same store as handles, so Free() is as strict about unknown ones as
        // Dispose().
        buffer = New(size);
        return HostError::None;
    }
    // The cast selects the overload for handles; without it this function would call itself
    // forever.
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
        // An unknown key is no error: the call succeeds and the missing descriptor tells the
        // caller. Erase(), in contrast, refuses such a key.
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

/// Puts each part of a reference at its end, as the host's own reader expects them.
struct StandInReferences : ActionReferenceSuite, ActionListSuite {
    HostResult PutClass(ActionReference& reference, FourCC desiredClass) override
    {
        return Put(reference, {desiredClass});
    }
    HostResult PutIndex(ActionReference& reference, FourCC desiredClass, std::uint32_t index) override
    {
        // Stored as int because StandInHost looks for that type when it reads a layer or filter
        // index.
        return Put(reference, {desiredClass, static_cast<int>(index)});
    }
    HostResult PutEnumerated(ActionReference& reference, FourCC desiredClass, FourCC type, FourCC value) override
    {
        return Put(reference, {desiredClass, ActionEnumerated{type, value}});
    }
    HostResult PutProperty(ActionReference& reference, FourCC desiredClass, FourCC key) override
    {
        return Put(reference, {desiredClass, ActionProperty{key}});
    }

    HostResult GetCount(const ActionList& list, std::uint32_t& count) override
    {
        count = static_cast<std::uint32_t>(list.size());
        return HostError::None;
    }

    int calls = 0;

private:
    HostResult Put(ActionReference& reference, const ActionSelector& part)
    {
        // Counts refused parts too, since it comes before the check.
        ++calls;
        if (part.classId == FourCC{})
            return HostError::BadParameter;
        reference.push_back(part);
        return HostError::None;
    }
};

struct HostStringData {
    std::u16string units;
    // The maker is the first holder, and one Release() ends the string unless something raises the
    // count.
    int holders = 1;
};

/// Using a string that is not, or no longer, alive fails the test.
class StandInStrings : public StringSuite {
public:
    std::int32_t MakeFromUnicode(const char16_t* units, std::size_t byteCount, HostString& string) override
    {
        // The length comes in bytes: 8 give four units, and an odd byte at the end is dropped.
        auto data = std::make_unique<HostStringData>(std::u16string(units, byteCount / sizeof(char16_t)));
        string = m_strings.emplace(data.get(), std::move(data)).first->first;
        return 0;
    }
    std::int32_t Release(HostString string) override
    {
        if (--Data(string).holders == 0)
            m_strings.erase(string);
        return 0;
    }

    // Returns a copy, so the history entry made from it outlives the plug-in's string.
    QString Text(HostString string) { return QString::fromStdU16String(Data(string).units); }
    std::size_t Alive() const { return m_strings.size(); }

private:
    HostStringData& Data(HostString string) { return *m_strings.at(string); }

    std::map<HostString, std::unique_ptr<HostStringData>> m_strings;
};

struct StandInSuites : BasicSuite {
    template <typename Suite>
    void Offer(Suite& suite)
    {
        // Stores the address of the Suite part of the object, which is what a caller gets when it
        // casts the void* back to that suite.
        offered[Suite::kName] = &suite;
    }

    std::int32_t AcquireSuite(const char* name, int version, void*& suite) override
    {
        // An unknown name returns a non-zero code and leaves `suite`, the count and the log
        // untouched. The version is logged but not compared with anything.
        if (!offered.contains(name))
            return FourCC{"S!Fd"}.Value();
        suite = offered[name];
        ++held;
        calls.push_back(std::string("+") + name + " " + std::to_string(version));
        return 0;
    }
    void ReleaseSuite(const char* name, int version) override
    {
        // One total for all suites, whose names are not matched here; a mismatch shows only in
        // `calls`.
        --held;
        calls.push_back(std::string("-") + name + " " + std::to_string(version));
    }

    std::map<std::string, void*> offered;
    int held = 0;                   ///< Acquired and not yet released.
    std::vector<std::string> calls; ///< "+name version" for each acquisition, "-name version" for each release.
};
