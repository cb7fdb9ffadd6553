#pragma once

#include "FrameworkLib/product/IHostAdapter.h"
#include "ipclib/ClientProxy.h"
#include "standalonelib/remote/RemoteImage.h"

#include <QDeadlineTimer>
#include <QTimer>

class DBManager;
class Exporter;
class Importer;
class MediaCache;

/// The host of a run as the filter plug-in's server. It serves the plug-in's requests from the event loop, and ends
/// the program when the plug-in says so, has gone, or has not come back in the time it asked for.
class RemoteHostAdapter : public IHostAdapter {
    Q_OBJECT

public:
    /// Throws when the plug-in has made no such link. Everything given outlives the adapter.
    RemoteHostAdapter(const QString& serverName, int clientProcessId, QString hostDescription, Importer& importer,
                      Exporter& exporter, const DBManager& library, MediaCache& cache);

    RemoteImage& Layer() { return m_layer; }

    HostKind GetHostKind() const override { return HostKind::PlugIn; }
    bool IsStandalone() const override { return false; }
    QString GetHostDescription() const override { return m_hostDescription; }
    OVColor GetForegroundColor() const override;
    OVColor GetBackgroundColor() const override;
    int GetHostBytesPerChannel() const override { return m_layer.Description().bytesPerChannel; }
    bool IsOutputOnNewLayerAvailable() const override { return m_environment.newLayerOutputAvailable; }
    bool IsApplyingInNewLayer() const override { return m_applyingInNewLayer; }
    bool IsInSmartLayer() const override { return m_environment.inSmartLayer; }
    bool IsPlayedBackInAction() const override { return m_environment.playedBackInAction; }
    bool HasSelection() const override { return m_layer.Description().hasSelection; }
    bool IsMaskFromTransparency() const override { return m_environment.maskFromTransparency; }
    bool IsMaskFull() const override { return m_environment.maskCoversAll; }
    bool HasStoredParameters() const override { return m_environment.hasStoredParameters; }
    bool IsUIShown() const override { return m_uiShown; }
    std::shared_ptr<ProgressAbortDelegate> FinalRenderDelegate() override { return m_progress; }

    void onOK() override;
    void onCancel() override;
    void onFinishedRendering(int imageId, int result) override;

private:
    void MapRequests(Importer& importer, Exporter& exporter, const DBManager& library, MediaCache& cache);
    void processClientMessage();
    void ProcessShowUI();
    void ProcessDetaching(const msgDetaching& message);

    /// An error of the link ends the program as one that reaches its entry does; it must not pass through the event
    /// loop.
    void Guarded(const std::function<void()>& work);

    /// Stops serving, says why, and ends the program with the code.
    void End(const QString& title, const QString& message, int exitCode);

    /// Once the plug-in has gone, removes the link's files and ends the program, at the latest after the farewell.
    void WatchForTheHostsEnd(int exitCode);
    void EndAfterFarewell(int exitCode);

    /// Stops serving, and frees the workers that wait for the plug-in.
    void CloseLink();

    const QString m_hostDescription;
    const std::shared_ptr<ClientProxy> m_link;
    const std::shared_ptr<ProgressAbortDelegate> m_progress;
    RemoteImage m_layer;

    /// What the plug-in last said of its editor; until it has, no flag is set and the colours are the default one.
    msgSendEnvironment m_environment;
    bool m_hasEnvironment = false;
    bool m_applyingInNewLayer = false;
    bool m_uiShown = false;
    bool m_windowAsked = false; ///< The plug-in has asked for the window in this run.

    QTimer m_pollTimer;
    QDeadlineTimer m_nextLivenessTest;
    QDeadlineTimer m_keepAlive{QDeadlineTimer::Forever};
};
