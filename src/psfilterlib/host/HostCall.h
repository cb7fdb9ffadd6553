#pragma once

#include "hostapi/FilterRecord.h"

/// One call of the host into the filter: the record and the suites that the host lends for it, which the plug-in's
/// host functions are handed. It acquires the suites in the order of its members and gives them back in the same order.
/// The host calls from one thread only.
class HostCall {
public:
    explicit HostCall(FilterRecord& filterRecord);
    ~HostCall();

    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    FilterRecord& record;
    AcquiredSuite<ChannelPortsSuite> channelPorts{record.basicSuite};
    AcquiredSuite<DescriptorRegistrySuite> registry{record.basicSuite};
    AcquiredSuite<ActionDescriptorSuite> descriptors{record.basicSuite};
    AcquiredSuite<HandleSuite> handles{record.basicSuite};
    AcquiredSuite<ColorSpaceSuite> colorSpaces{record.basicSuite};
    AcquiredSuite<StringSuite> strings{record.basicSuite};
};
