#pragma once

#include "hostapi/FilterRecord.h"

/// One call of the host into the filter. While it lives, the OVPhotoshopUtil functions work on its record and suites.
/// The host calls from one thread only.
class HostCall {
public:
    explicit HostCall(FilterRecord& filterRecord);
    ~HostCall();

    static HostCall& Current();

    FilterRecord& record;
    const AcquiredSuite<ChannelPortsSuite> channelPorts{record.basicSuite};
    const AcquiredSuite<DescriptorRegistrySuite> registry{record.basicSuite};
    const AcquiredSuite<ActionDescriptorSuite> descriptors{record.basicSuite};
    const AcquiredSuite<HandleSuite> handles{record.basicSuite};
    const AcquiredSuite<ColorSpaceSuite> colorSpaces{record.basicSuite};

private:
    HostCall* m_outer;
};

inline FilterRecord& CurrentRecord()
{
    return HostCall::Current().record;
}
