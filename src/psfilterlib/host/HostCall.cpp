#include "psfilterlib/host/HostCall.h"

#include <utility>

namespace {

HostCall* currentCall = nullptr;

} // namespace

HostCall::HostCall(FilterRecord& filterRecord) : record(filterRecord), m_outer(std::exchange(currentCall, this))
{
    if (record.bigDocument)
        record.bigDocument->plugInUses32BitCoordinates = true;
}

HostCall::~HostCall()
{
    currentCall = m_outer;
}

HostCall& HostCall::Current()
{
    return *currentCall;
}
