#include "psfilterlib/host/HostCall.h"

#include "psfilterlib/host/HostGeometry.h"

#include <utility>

namespace {

HostCall* currentCall = nullptr;

} // namespace

HostCall::HostCall(FilterRecord& filterRecord) : record(filterRecord), m_outer(std::exchange(currentCall, this))
{
    OVPhotoshopUtil::Enable32BitCoordinates();
}

HostCall::~HostCall()
{
    channelPorts.Release();
    registry.Release();
    descriptors.Release();
    handles.Release();
    colorSpaces.Release();
    strings.Release();
    currentCall = m_outer;
}

HostCall& HostCall::Current()
{
    return *currentCall;
}
