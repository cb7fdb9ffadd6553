/*
 * Collects entries by section and key in memory, turns them into Base64 report files and leaves
 * the sending to an uploader. Whichever call needs the recorder first opens it, which fixes the
 * client id, the start time and the folder. After that m_recording decides whether files are
 * written, and m_uploader whether they are sent. Files that are not sent stay in the folder and
 * count towards the limit that the next run checks.
 */
#include "FrameworkLib/usage/Analytics.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/WebAddresses.h"
#include "FrameworkLib/usage/ReportFiles.h"
#include "FrameworkLib/usage/ReportUploader.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <utility>

namespace {

constexpr int kMaxWaitingReports = 500;
constexpr std::chrono::seconds kExitUploadLimit{5};

// A missing file gives empty text, and empty or malformed text gives a null id, on which Open
// stops.
QUuid ReadClientId()
{
    return QUuid(ReadWholeFile(ClientIdFile()).value_or(QByteArray()).trimmed());
}

QString ReportEndpoint()
{
    const bool developmentBuild = GetBundleVersionString().startsWith("0.0.0.0");
    return ConfiguredAddress(developmentBuild ? WebAddress::TestReportEndpoint : WebAddress::ReportEndpoint);
}

} // namespace

Analytics& Analytics::instance()
{
    static Analytics recorder;
    return recorder;
}

Analytics::Analytics() = default;

void Analytics::Open()
{
    // Set even when no id is found, so an id file that appears later in the run goes unnoticed.
    if (std::exchange(m_opened, true))
        return;

    const QUuid clientId = ReadClientId();
    if (clientId.isNull())
        return;

    m_clientId = clientId.toString(QUuid::WithoutBraces);
    m_startTime = QDateTime::currentMSecsSinceEpoch();
    m_reportsFolder = ReportsFolder();
    QDir().mkpath(m_reportsFolder);

    // An answer not yet given counts as yes here: reports may gather on disk, while sending waits
    // for startSession.
    if (!Pref::AnalyticsEnabled.GetOr(true))
        return;
    // With 499 files waiting the run still records; with 500 it does not, unless startSession
    // turns recording on. The counter lets a later session report such runs.
    m_recording = ListReportFiles(m_reportsFolder).size() < kMaxWaitingReports;
    if (!m_recording)
        Pref::ReportCountLimitReached.Set(Pref::ReportCountLimitReached.Get() + 1);
}

Analytics::~Analytics() = default;

bool Analytics::IsRecording()
{
    Open();
    return m_recording;
}

void Analytics::recordEntry(const QString& section, const QString& key, const QString& value)
{
    Open();
    // Kept even while recording is off, since startSession may turn it on before the next
    // writeReport.
    m_pending[section][key].append(value);
}

void Analytics::writeReport()
{
    Open();
    if (!m_recording || m_pending.isEmpty())
        return;

    if (ReplaceFile(UnusedReportPath(m_reportsFolder), ReportText().toBase64()) && m_uploader)
        m_uploader->SendSoon();
    // Entries are dropped even if the file could not be written.
    m_pending.clear();
}

void Analytics::startSession()
{
    Open();
    if (m_clientId.isEmpty() || !Pref::AnalyticsEnabled.Get())
        return;

    m_recording = true;
    const QString endpoint = ReportEndpoint();
    if (endpoint.isEmpty())
        return;
    // Later windows reuse the uploader; the new probe lets it post again after an error.
    if (!m_uploader)
        m_uploader = std::make_unique<ReportUploader>(m_reportsFolder, QUrl(endpoint));
    m_uploader->Probe();
}

void Analytics::flushAtExit()
{
    writeReport(); // Which opens the recorder, if nothing did before.
    // The uploader must not outlive the application object, as this recorder does.
    if (const auto uploader = std::move(m_uploader))
        uploader->Finish(kExitUploadLimit);
}

void Analytics::disableAndClear()
{
    Open();
    m_recording = false;
    m_uploader.reset();
    m_pending.clear();
    // Where the reports wait now: the recorder may have been made before the user folder moved, or before there was
    // a client id to give it a folder at all.
    for (const QString& path : ListReportFiles(ReportsFolder()))
        QFile::remove(path);
}

// Values of one key form an array, so a repeated value is kept. One arg call fills in all five
// texts without searching them for markers, so a "%1" inside an entry stays as it is.
QByteArray Analytics::ReportText() const
{
    QJsonObject entries;
    for (auto section = m_pending.begin(); section != m_pending.end(); ++section) {
        QJsonObject keys;
        for (auto key = section->begin(); key != section->end(); ++key)
            keys.insert(key.key(), QJsonArray::fromStringList(*key));
        entries.insert(section.key(), keys);
    }

    // Written by hand because the members' order is fixed, and a QJsonObject would sort them.
    return QStringLiteral(R"({"Session":{"client":"%1","timestamp":"%2","product":"%3","version":"%4","entries":%5}})")
        .arg(m_clientId, QString::number(m_startTime), ProductNameAndVersion(), GetBundleVersionString(),
             QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact)))
        .toUtf8();
}
