#pragma once

#include "ipclib/Protocol.h"
#include "ipclib/ProxyChannel.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>

/// One end of the link between the filter plug-in and the application: it sends on a channel of its own, serves the
/// peer's requests from the peer's channel, and routes them to handlers by selector.
///
/// Failures throw std::runtime_error. Once a send has failed or the peer was found gone the link is broken, and
/// everything but responses is refused. Any thread may send; one thread serves.
class ProxyBase {
public:
    virtual ~ProxyBase();

    const std::string& serverName() const { return m_serverName; }
    int remoteProcessId() const { return m_remoteProcessId; }
    static int processId();

    std::string requestQueueName(int process) const;
    std::string responseQueueName(int process) const;

    /// True also while there is no peer yet.
    bool isRemoteProcessRunning() const;

    /// Refuses all further sending, and makes calls that are waiting for a reply throw.
    void markBroken() { m_broken = true; }

    /// Removes both sides' files and semaphores. The destructor does so when the peer has died; when the link is
    /// broken but the peer lives, it removes both sides' queues.
    void removeAllLinkFiles() const;

    /// Has `handler` serve the requests that arrive with `selector`.
    template <typename Record>
    void mapSelectorToFunction(std::function<void(const Record&)> handler,
                               msgBase::enSelector selector = Record::kSelector)
    {
        m_handlers[selector] = [handler = std::move(handler)](const Slot& slot) { handler(RecordIn<Record>(slot)); };
    }

    /// Serves one request if one arrives within `timeout`. What its handler throws passes through.
    bool CheckAndServeOneRequest(std::chrono::milliseconds timeout);

    /// Answers the request being served.
    template <typename Record>
    void sendResponse(const Record& response)
    {
        SendResponse(BytesOf(response));
    }

    /// Sends a one-way message, waiting for room in the queue.
    template <typename Record>
    void sendMessage(const Record& message)
    {
        SendMessage(BytesOf(message));
    }

    /// Sends a one-way message if there is room within about a quarter of a millisecond; otherwise drops it. It waits
    /// for the send mutex like every other send.
    template <typename Record>
    void postMessage(const Record& message)
    {
        PostMessage(BytesOf(message));
    }

    /// Sends a request and waits for its reply for as long as the peer runs.
    template <typename Response, typename Request>
    Response callRemoteFunction(const Request& request)
    {
        return RecordIn<Response>(Call(BytesOf(request), Response::kSelector));
    }

protected:
    ProxyBase(std::string serverName, int remoteProcessId);

    /// Creates or opens the channel on which `process` sends.
    std::unique_ptr<ProxyChannel> MakeChannel(int process, bool create) const;

    std::string m_serverName;
    int m_remoteProcessId;
    std::unique_ptr<ProxyChannel> m_outgoing;
    std::unique_ptr<ProxyChannel> m_incoming;

private:
    using Slot = std::array<std::byte, ProxyChannel::kSlotSize>;
    using Bytes = std::span<const std::byte>;

    template <typename Record>
    static Bytes BytesOf(const Record& record)
    {
        return std::as_bytes(std::span(&record, 1));
    }

    template <typename Record>
    static Record RecordIn(const Slot& slot)
    {
        std::array<std::byte, sizeof(Record)> bytes;
        std::copy_n(slot.begin(), bytes.size(), bytes.begin());
        return std::bit_cast<Record>(bytes);
    }

    void SendResponse(Bytes response);
    void SendMessage(Bytes message);
    void PostMessage(Bytes message);
    Slot Call(Bytes request, msgBase::enSelector expected);
    bool SendInTime(MessageQueue& queue, Bytes message) const;
    void RemoveQueues() const;
    void RequireUnbroken(const char* error) const;

    std::map<msgBase::enSelector, std::function<void(const Slot&)>> m_handlers;
    std::mutex m_sendMutex; ///< Held from a request to its reply: replies carry no id.
    std::atomic<bool> m_broken = false;
};
