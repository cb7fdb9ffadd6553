#pragma once

#include "hostapi/FilterRecord.h"

/// One call of the host into the filter. While it lives, the OVPhotoshopUtil functions work on its record and suites.
/// It acquires the suites in the order of its members and gives them back in the same order. The host calls from
/// one thread only.
class HostCall {
public:
    explicit HostCall(FilterRecord& filterRecord);
    ~HostCall();

    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    static HostCall& Current();

    FilterRecord& record;
    AcquiredSuite<ChannelPortsSuite> channelPorts{record.basicSuite};
    AcquiredSuite<DescriptorRegistrySuite> registry{record.basicSuite};
    AcquiredSuite<ActionDescriptorSuite> descriptors{record.basicSuite};
    AcquiredSuite<HandleSuite> handles{record.basicSuite};
    AcquiredSuite<ColorSpaceSuite> colorSpaces{record.basicSuite};
    AcquiredSuite<StringSuite> strings{record.basicSuite};

private:
    HostCall* m_outer;
};

inline FilterRecord& CurrentRecord()
{
    return HostCall::Current().record;
}
