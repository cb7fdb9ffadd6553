/*
 * Links servers and clients in both directions, so that whichever is destroyed first takes itself
 * off the other's list.
 */
#include "FrameworkLib/cache/RequestClient.h"

#include <utility>

RequestServer::~RequestServer()
{
    for (RequestClient* client : std::as_const(m_clients))
        client->m_servers.remove(this);
}

void RequestServer::AddClient(RequestClient* client)
{
    m_clients << client;
    client->m_servers << this;
}

void RequestServer::DetachClient(RequestClient* client)
{
    // The client's `m_servers` stays untouched here, as its destructor is iterating over it.
    CancelRequests(client);
    m_clients.remove(client);
}

RequestClient::~RequestClient()
{
    for (RequestServer* server : std::as_const(m_servers))
        server->DetachClient(this);
}
