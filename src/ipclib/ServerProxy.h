#pragma once

#include "ipclib/ProxyBase.h"

#include <QStringList>

/// The filter plug-in's end of the link: it names the link, starts the application or attaches to one that is
/// waiting, and serves the application's requests.
class ServerProxy : public ProxyBase {
public:
    /// Starts the application with the given arguments and returns its process id, or 0 on failure.
    using Launcher = std::function<int(const QStringList& arguments)>;

    /// Picks a fresh server name.
    ServerProxy();

    /// However a run ends, an application that is still linked is told to quit.
    ~ServerProxy() override;

    /// Starts a new application and waits until it answers.
    void connect(const Launcher& launch);

    /// Links to the application that an earlier run left waiting.
    void attach(const std::string& serverName, int serverProcessId);

    /// True from connect or attach until disconnect or detach.
    bool isLinked() const { return m_linked; }

    /// Tells the application to quit.
    void disconnect();

    /// Leaves the application waiting ten minutes for an attach, and the channel in its care.
    void detach();

    void pingServer();
    void BringServerToFront();

    /// Serves requests until a handler calls stopServing; throws when the application has gone. Between requests, and
    /// at least every few tens of milliseconds, it calls `idle`.
    void serveCallbacksUntilDone(const std::function<void()>& idle = {});
    void stopServing() { m_serving = false; }

private:
    void Link();

    bool m_linked = false;
    bool m_serving = false;
};
