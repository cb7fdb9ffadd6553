/*
 * Runs as a cycle driven by replies: a successful probe clears m_blocked, SendSoon posts files up
 * to the limit, and each accepted file is deleted and makes room for another. An error sets
 * m_blocked and leaves the file in the folder for a later try. Finish ends the cycle with one last
 * round.
 */
#include "FrameworkLib/usage/ReportUploader.h"

#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/usage/ReportFiles.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QTimer>

namespace {

constexpr int kMaxUploadsInFlight = 5;

} // namespace

ReportUploader::ReportUploader(QString folder, QUrl endpoint)
    : m_folder(std::move(folder)), m_endpoint(std::move(endpoint))
{
    connect(&m_network, &QNetworkAccessManager::finished, this, &ReportUploader::replyFinished);
}

ReportUploader::~ReportUploader()
{
    // Abandoned requests report their end while the manager is destroyed.
    m_network.disconnect(this);
}

void ReportUploader::Probe()
{
    m_network.get(QNetworkRequest(m_endpoint));
}

void ReportUploader::SendSoon()
{
    // With this object as context, the call is dropped if the uploader is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_exiting)
            sendPendingReports();
    });
}

void ReportUploader::Finish(std::chrono::milliseconds limit)
{
    // Replies that arrive while waiting still delete their files but start no new uploads.
    m_exiting = true;
    if (m_blocked)
        return;
    sendPendingReports();

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Connected after replyFinished, which therefore runs first and has already taken the reply
    // out of m_inFlight.
    connect(&m_network, &QNetworkAccessManager::finished, &loop, [&] {
        if (m_inFlight.isEmpty())
            loop.quit();
    });
    deadline.start(limit);
    if (!m_inFlight.isEmpty())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void ReportUploader::sendPendingReports()
{
    if (m_blocked)
        return;
    for (const QString& path : ListReportFiles(m_folder)) {
        if (m_inFlight.size() >= kMaxUploadsInFlight)
            return;
        // A file stays in the folder until its reply comes; without this check it would be posted
        // twice.
        if (!m_inFlight.key(path))
            Post(path);
    }
}

void ReportUploader::Post(const QString& path)
{
    const auto report = ReadWholeFile(path);
    if (!report)
        return;
    if (report->isEmpty()) {
        QFile::remove(path);
        return;
    }

    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    m_inFlight.insert(m_network.post(request, *report), path);
}

void ReportUploader::replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // Empty for a probe, which is not entered in m_inFlight.
    const QString path = m_inFlight.take(reply);
    m_blocked = reply->error() != QNetworkReply::NoError;
    if (m_blocked)
        return;

    if (!path.isEmpty())
        QFile::remove(path);
    SendSoon();
}
