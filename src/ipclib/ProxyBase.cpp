#include "ipclib/ProxyBase.h"

#include <QScopeGuard>

#include <fstream>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto kSendTimeout = 10s;

/// Long waits are cut into slices, between which the peer is looked for.
constexpr auto kWaitSlice = 100ms;

/// A process that has ended but has not been waited for counts as gone.
bool IsProcessRunning(int process)
{
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(file, line);

    // "pid (name) state ...", where the name may hold anything.
    const std::size_t nameEnd = line.rfind(") ");
    return nameEnd != std::string::npos && line[nameEnd + 2] != 'Z' && line[nameEnd + 2] != 'X';
}

} // namespace

ProxyBase::ProxyBase(std::string serverName, int remoteProcessId)
    : m_serverName(std::move(serverName)), m_remoteProcessId(remoteProcessId)
{}

ProxyBase::~ProxyBase()
{
    if (!m_outgoing)
        return;
    if (!isRemoteProcessRunning()) {
        removeAllLinkFiles();
    } else if (m_broken) {
        // A broken link is over for both sides, and a peer that outlives it may die without tidying up: its queues,
        // whose names are this link's alone, go now. Removing a name takes nothing from a peer that has it open. The
        // buffers are named after the peer's process and may already serve its next link.
        RemoveQueues();
    }
}

void ProxyBase::removeAllLinkFiles() const
{
    RemoveQueues();
    for (const char* buffer : {LinkBuffer::Output, LinkBuffer::Input, LinkBuffer::Mask})
        RemoveNumberedLinkFiles(buffer + m_serverName);
    for (const char* buffer : {LinkBuffer::Profile, LinkBuffer::SetParameters, LinkBuffer::GetParameters})
        RemoveLinkFile(buffer + std::to_string(m_remoteProcessId) + '0');
}

void ProxyBase::RemoveQueues() const
{
    for (const int process : {processId(), m_remoteProcessId}) {
        MessageQueue::Remove(requestQueueName(process));
        MessageQueue::Remove(responseQueueName(process));
    }
}

int ProxyBase::processId()
{
    return getpid();
}

std::string ProxyBase::requestQueueName(int process) const
{
    return "ovipcreq" + m_serverName + std::to_string(process);
}

std::string ProxyBase::responseQueueName(int process) const
{
    return "ovipcrsp" + m_serverName + std::to_string(process);
}

bool ProxyBase::isRemoteProcessRunning() const
{
    return m_remoteProcessId == 0 || IsProcessRunning(m_remoteProcessId);
}

std::unique_ptr<ProxyChannel> ProxyBase::MakeChannel(int process, bool create) const
{
    return std::make_unique<ProxyChannel>(requestQueueName(process), responseQueueName(process), create);
}

bool ProxyBase::CheckAndServeOneRequest(std::chrono::milliseconds timeout)
{
    Slot slot;
    if (!m_incoming->requests.try_receive(slot) &&
        !(timeout > 0ms && m_incoming->requests.timed_receive(slot, timeout)))
        return false;

    const auto handler = m_handlers.find(RecordIn<msgBase>(slot).selector);
    if (handler == m_handlers.end())
        throw std::runtime_error("Unknown selector in handleRequest.");
    handler->second(slot);
    return true;
}

void ProxyBase::SendResponse(Bytes response)
{
    if (!SendInTime(m_incoming->responses, response))
        throw std::runtime_error("Unable to send response");
}

void ProxyBase::SendMessage(Bytes message)
{
    const std::lock_guard lock(m_sendMutex);
    RequireUnbroken("Coms are broken in sendMessage.");

    auto breakLink = qScopeGuard([this] { markBroken(); });
    if (!SendInTime(m_outgoing->requests, message))
        throw std::runtime_error("Unable to send message on outgoing channel.");
    breakLink.dismiss();
}

void ProxyBase::PostMessage(Bytes message)
{
    RequireUnbroken("Coms are broken");
    const std::lock_guard lock(m_sendMutex);
    auto breakLink = qScopeGuard([this] { markBroken(); });
    // A full queue drops the message after one short wait.
    m_outgoing->requests.timed_send(message, 0ms);
    breakLink.dismiss();
}

ProxyBase::Slot ProxyBase::Call(Bytes request, msgBase::enSelector expected)
{
    const std::lock_guard lock(m_sendMutex);
    RequireUnbroken("Coms are broken");

    auto breakLink = qScopeGuard([this] { markBroken(); });
    if (!SendInTime(m_outgoing->requests, request))
        throw std::runtime_error("Unable to post message on outgoing channel.");

    Slot slot;
    while (!m_outgoing->responses.timed_receive(slot, kWaitSlice)) {
        RequireUnbroken("Coms are broken");
        if (!isRemoteProcessRunning())
            throw std::runtime_error("The remote process is not running.");
    }
    breakLink.dismiss();

    if (RecordIn<msgBase>(slot).selector != expected)
        throw std::runtime_error("Unexpected selector received.");
    return slot;
}

bool ProxyBase::SendInTime(MessageQueue& queue, Bytes message) const
{
    const auto deadline = std::chrono::steady_clock::now() + kSendTimeout;
    while (!queue.timed_send(message, kWaitSlice)) {
        if (std::chrono::steady_clock::now() > deadline || !isRemoteProcessRunning())
            return false;
    }
    return true;
}

void ProxyBase::RequireUnbroken(const char* error) const
{
    if (m_broken || !m_outgoing)
        throw std::runtime_error(error);
}
