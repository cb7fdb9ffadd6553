#pragma once

#include "ipclib/MessageQueue.h"

/// One direction of the link. Requests travel from the process that made the channel to the one that opened it;
/// responses travel back.
class ProxyChannel {
public:
    static constexpr int kSlotCount = 10;
    static constexpr int kSlotSize = 768;

    ProxyChannel(const std::string& requestName, const std::string& responseName, bool create)
        : requests(MakeQueue(requestName, create)), responses(MakeQueue(responseName, create))
    {}

    /// The owner removes the channel's files and semaphores when it is destroyed.
    void setOwnership(bool owner)
    {
        requests.setOwnership(owner);
        responses.setOwnership(owner);
    }

    MessageQueue requests;
    MessageQueue responses;

private:
    static MessageQueue MakeQueue(const std::string& name, bool create)
    {
        if (create)
            return {Create_Only{}, name, kSlotCount, kSlotSize};
        return {Open_Only{}, name};
    }
};
