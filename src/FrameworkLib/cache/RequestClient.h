#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <QObject>
#include <QSet>
#include <QVariant>

class RequestClient;

/// Makes images for its clients, and calls back only those that still exist. For the GUI thread.
/// A request is known by its client and the tag that the client gave it.
class RequestServer : public QObject {
    Q_OBJECT

public:
    ~RequestServer() override;

    void AddClient(RequestClient* client);
    bool HasClient(RequestClient* client) const { return m_clients.contains(client); }

    /// No result of a cancelled request is delivered, whether it was waiting or running.
    virtual void CancelRequests(RequestClient* client) = 0;
    virtual void CancelRequest(RequestClient* client, const QVariant& tag) = 0;
    virtual void CancelRequestsExcept(RequestClient* client, const QVariantList& tags) = 0;

    /// Running requests go on and are delivered.
    virtual void CancelQueuedRequests(RequestClient* client) = 0;

    /// Whether the request is running; one that waits is not.
    virtual bool IsRequestActive(RequestClient* client, const QVariant& tag) const = 0;

private:
    friend class RequestClient;
    void DetachClient(RequestClient* client);

    QSet<RequestClient*> m_clients;
};

/// The base of whoever asks a server for images. Its destruction cancels its requests.
class RequestClient {
public:
    RequestClient() = default;
    RequestClient(const RequestClient&) = delete;
    RequestClient& operator=(const RequestClient&) = delete;

    void ConnectToServer(RequestServer* server) { server->AddClient(this); }

    /// `image` is null when the request produced none.
    virtual void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) = 0;

protected:
    virtual ~RequestClient();

private:
    friend class RequestServer;
    QSet<RequestServer*> m_servers;
};
