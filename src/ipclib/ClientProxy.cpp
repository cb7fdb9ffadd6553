#include "ipclib/ClientProxy.h"

ClientProxy::ClientProxy(const std::string& serverName, int clientProcessId)
    : ProxyBase(CheckedLinkName(serverName), clientProcessId)
{
    m_incoming = MakeChannel(clientProcessId, false);
    m_outgoing = MakeChannel(processId(), true);
    mapSelectorToFunction<msgPing>([this](const msgPing&) { sendResponse(msgPingResponse{}); });
}
