#include "ipclib/ServerProxy.h"

#include "ovlib/system/OVResult.h"

#include <random>

using namespace std::chrono_literals;

namespace {

constexpr int kKeepAliveSeconds = 600;
constexpr auto kIdleInterval = 30ms;

/// Always nine digits, so that no link's file names begin with another's.
std::string NewServerName()
{
    std::random_device source;
    return std::to_string(std::uniform_int_distribution(100'000'000, 999'999'999)(source));
}

} // namespace

ServerProxy::ServerProxy() : ProxyBase(NewServerName(), 0) {}

ServerProxy::~ServerProxy()
{
    if (m_linked)
        OVResult::Catching([this] { disconnect(); });
}

void ServerProxy::connect(const Launcher& launch)
{
    m_outgoing = MakeChannel(processId(), true);
    m_remoteProcessId =
        launch({"-server:" + QString::fromStdString(m_serverName), "-clientpid:" + QString::number(processId())});
    if (m_remoteProcessId <= 0)
        throw std::runtime_error("Unable to launch server.");
    Link();
}

void ServerProxy::attach(const std::string& serverName, int serverProcessId)
{
    m_serverName = CheckedLinkName(serverName);
    m_remoteProcessId = serverProcessId;
    m_outgoing = MakeChannel(processId(), false);
    Link();
}

void ServerProxy::Link()
{
    // The application has made its channel by the time it answers.
    pingServer();
    m_incoming = MakeChannel(m_remoteProcessId, false);
    m_linked = true;
}

void ServerProxy::disconnect()
{
    m_linked = false;
    sendMessage(msgQuit{});
}

void ServerProxy::detach()
{
    // The channel is the application's to keep before it hears that it is: a send that fails breaks the link, whose
    // queues then go with this proxy all the same.
    m_outgoing->setOwnership(false);
    msgDetaching message;
    message.seconds = kKeepAliveSeconds;
    sendMessage(message);
    m_linked = false;
}

void ServerProxy::pingServer()
{
    callRemoteFunction<msgPingResponse>(msgPing{});
}

void ServerProxy::BringServerToFront()
{
    sendMessage(msgBringToFront{});
}

void ServerProxy::serveCallbacksUntilDone(const std::function<void()>& idle)
{
    for (m_serving = true; m_serving;) {
        // Asked first, so that a last message sent just before the application ended is still served.
        const bool wasRunning = isRemoteProcessRunning();
        if (!CheckAndServeOneRequest(kIdleInterval) && !wasRunning) {
            markBroken();
            throw std::runtime_error("The remote process is not running.");
        }
        if (idle)
            idle();
    }
}
