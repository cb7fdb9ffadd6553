#pragma once

#include "ipclib/ProxyBase.h"

/// The application's end of the link. It answers pings by itself.
class ClientProxy : public ProxyBase {
public:
    /// Opens the channel that the plug-in in process `clientProcessId` has made, and makes the application's own.
    ClientProxy(const std::string& serverName, int clientProcessId);

    /// Takes over the channel that a detaching plug-in has given up.
    void adoptIncomingChannel() { m_incoming->setOwnership(true); }
};
