#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>

/// Posts the report files of a folder, a few at a time, and deletes each once the endpoint has accepted it.
///
/// Nothing is posted before the endpoint has answered a probe, and an error stops the posting until another request
/// succeeds.
class ReportUploader : public QObject {
public:
    ReportUploader(QString folder, QUrl endpoint);
    ~ReportUploader() override;

    /// Asks whether the endpoint is there; its answer starts the uploads.
    void Probe();

    /// Looks for new reports once the event loop is reached.
    void SendSoon();

    /// Starts one last round of uploads and waits for it, for `limit` at most.
    void Finish(std::chrono::milliseconds limit);

private:
    void sendPendingReports();
    void replyFinished(QNetworkReply* reply);
    void Post(const QString& path);

    QString m_folder;
    QUrl m_endpoint;
    QHash<QNetworkReply*, QString> m_inFlight; ///< The file that each request carries.
    bool m_blocked = true;
    bool m_exiting = false;
    QNetworkAccessManager m_network;
};
