/*
 * Prepares the record when a host call begins and returns the borrowed suites when it ends.
 */
#include "psfilterlib/host/HostCall.h"

#include "psfilterlib/host/HostGeometry.h"

HostCall::HostCall(FilterRecord& filterRecord) : record(filterRecord)
{
    OVPhotoshopUtil::Enable32BitCoordinates(*this);
}

HostCall::~HostCall()
{
    // Released by hand, because members are destroyed in the reverse of this order.
    channelPorts.Release();
    registry.Release();
    descriptors.Release();
    handles.Release();
    colorSpaces.Release();
    strings.Release();
}
