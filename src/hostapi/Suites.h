#pragma once

// The groups of services that a plug-in asks the host for by name and version. A host may lack any of them.

#include "hostapi/ActionDescriptor.h"
#include "hostapi/HostTypes.h"

#include <array>
#include <functional>
#include <span>

/// Arrives with every call into a plug-in.
struct BasicSuite {
    virtual ~BasicSuite() = default;
    virtual std::int32_t AcquireSuite(const char* name, int version, void*& suite) = 0;
    virtual void ReleaseSuite(const char* name, int version) = 0;
};

struct HandleSuite {
    static constexpr char kName[] = "Photoshop Handle Suite for Plug-ins";
    static constexpr int kVersion = 2;

    virtual ~HandleSuite() = default;
    virtual HostHandle New(std::int32_t size) = 0; ///< Null when memory has run out.
    virtual void Dispose(HostHandle handle) = 0;
    virtual std::int32_t GetSize(HostHandle handle) = 0;
    virtual std::uint8_t* Lock(HostHandle handle) = 0;
    virtual void Unlock(HostHandle handle) = 0;
};

/// Moves descriptors in and out of the handles in which the host keeps them.
struct ActionDescriptorSuite {
    static constexpr char kName[] = "df135115-c769-11d0-8079-00c04fd7ec47";
    static constexpr int kVersion = 2;

    virtual ~ActionDescriptorSuite() = default;
    virtual HostResult HandleToDescriptor(HostHandle handle, ActionDescriptor& descriptor) = 0;
    virtual HostResult AsHandle(const ActionDescriptor& descriptor, HostHandle& handle) = 0;
};

/// Descriptors by name, which all plug-ins of a running host can see.
struct DescriptorRegistrySuite {
    static constexpr char kName[] = "61e608b0-40fd-11d1-8da3-00c04fd5f7ee";
    static constexpr int kVersion = 1;

    virtual ~DescriptorRegistrySuite() = default;
    virtual HostResult Register(const char* key, const ActionDescriptor& descriptor, bool persistent) = 0;
    virtual HostResult Get(const char* key, std::optional<ActionDescriptor>& descriptor) = 0;
    virtual HostResult Erase(const char* key) = 0;
};

/// Builds references from what they name outwards: each call adds a container of what the reference names so far.
/// A call that fails leaves the reference as it was.
struct ActionReferenceSuite {
    static constexpr char kName[] = "df135117-c769-11d0-8079-00c04fd7ec47";
    static constexpr int kVersion = 2;

    virtual ~ActionReferenceSuite() = default;
    virtual HostResult PutClass(ActionReference& reference, FourCC desiredClass) = 0;
    virtual HostResult PutIndex(ActionReference& reference, FourCC desiredClass, std::uint32_t index) = 0;
    virtual HostResult PutEnumerated(ActionReference& reference, FourCC desiredClass, FourCC type, FourCC value) = 0;
    virtual HostResult PutProperty(ActionReference& reference, FourCC desiredClass, FourCC key) = 0;
};

/// Reads the lists that descriptors hold.
struct ActionListSuite {
    static constexpr char kName[] = "df135116-c769-11d0-8079-00c04fd7ec47";
    static constexpr int kVersion = 1;

    virtual ~ActionListSuite() = default;
    virtual HostResult GetCount(const ActionList& list, std::uint32_t& count) = 0;
};

/// Makes the host's own texts from UTF-16. Each string that a call makes is the caller's to release.
struct StringSuite {
    static constexpr char kName[] = "AS ZString Suite";
    static constexpr int kVersion = 1;

    virtual ~StringSuite() = default;

    /// `byteCount` is the size of the units in bytes, without a terminating zero.
    virtual std::int32_t MakeFromUnicode(const char16_t* units, std::size_t byteCount, HostString& string) = 0;
    virtual std::int32_t Release(HostString string) = 0;
};

/// Plays the host's commands and reports those that have been played.
struct ActionControlSuite {
    static constexpr char kName[] = "bc1e4d70-f953-11d0-8d9f-00c04fd5f7ee";
    static constexpr int kVersion = 2;

    /// Type ids up to this one stand for string ids; those above spell four characters.
    static constexpr FourCC kLastRuntimeId{0x2020201Fu};

    using Notifier = void (*)(FourCC event, const ActionDescriptor* descriptor, void* data);

    virtual ~ActionControlSuite() = default;
    virtual HostResult Play(FourCC event, const ActionDescriptor& descriptor, PlayInfo dialogs) = 0;
    virtual HostResult Get(const ActionReference& reference, ActionDescriptor& result) = 0;
    virtual HostResult StringIDToTypeID(const QString& stringId, FourCC& typeId) = 0;
    virtual HostResult TypeIDToStringID(FourCC typeId, QString& stringId) = 0;
    virtual HostResult AddNotify(void* plugIn, FourCC event, Notifier notifier, void* data) = 0;
    virtual HostResult RemoveNotify(void* plugIn, FourCC event) = 0;

    /// Runs `work` once and records all that it does to the document as one history step, named `stepName`.
    virtual HostResult SuspendHistory(const ActionReference& document, const std::function<std::int32_t()>& work,
                                      HostString stepName) = 0;
};

struct ColorSpaceSuite {
    static constexpr char kName[] = "Photoshop ColorSpace Suite for Plug-ins";
    static constexpr int kVersion = 1;

    /// RGB is {unused, R, G, B}, gray {unused, unused, unused, gray}, CMYK {C, M, Y, K}.
    using Color8 = std::array<std::uint8_t, 4>;

    virtual ~ColorSpaceSuite() = default;
    virtual HostResult Convert8(HostColorSpace from, HostColorSpace to, Color8* colors, std::int16_t count) = 0;
};

/// Where a channel port is to put the pixels it reads.
struct PixelMemoryDesc {
    std::uint8_t* data = nullptr;
    std::int32_t rowBytes = 0;
    std::int32_t pixelBytes = 1;
};

/// Maps an area of a channel onto the area that is read.
struct ChannelScaling {
    VRect source;
    VRect destination;
};

/// Reads single channels of the document, whatever is being filtered.
struct ChannelPortsSuite {
    static constexpr char kName[] = "Photoshop ChannelPorts Suite for Plug-ins";
    static constexpr int kVersion = 3;

    virtual ~ChannelPortsSuite() = default;

    /// `area` comes back as what was really read.
    virtual HostResult ReadScaledPixels(void* port, VRect& area, const ChannelScaling& scaling,
                                        const PixelMemoryDesc& destination) = 0;
};

/// Holds a suite for as long as it lives; empty when the host lacks it.
template <typename Suite>
class AcquiredSuite {
public:
    explicit AcquiredSuite(BasicSuite* basic, int version = Suite::kVersion) : m_basic(basic), m_version(version)
    {
        void* suite = nullptr;
        m_error = basic ? basic->AcquireSuite(Suite::kName, version, suite) : FourCC{"Parm"}.Value();
        m_suite = m_error == 0 ? static_cast<Suite*>(suite) : nullptr;
    }

    ~AcquiredSuite() { Release(); }

    /// Gives the suite back before the holder goes; after that the holder is empty.
    void Release()
    {
        if (m_suite)
            m_basic->ReleaseSuite(Suite::kName, m_version);
        m_suite = nullptr;
    }

    AcquiredSuite(const AcquiredSuite&) = delete;
    AcquiredSuite& operator=(const AcquiredSuite&) = delete;

    explicit operator bool() const { return m_suite != nullptr; }
    Suite* operator->() const { return m_suite; }
    Suite& operator*() const { return *m_suite; }

    /// Why the suite could not be had.
    std::uint32_t Error() const { return m_error; }

private:
    BasicSuite* m_basic;
    int m_version;
    Suite* m_suite;
    std::uint32_t m_error;
};
