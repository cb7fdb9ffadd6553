/*
 * Runs the usage recorder and its uploader against a local HTTP server and a folder of report
 * files, then checks which files remain, what they hold and what was posted. The reports folder
 * links the parts: tests fill it through AddReports or by recording, uploads read from it, and
 * Waiting counts what is left. Endpoint leaves posts unanswered, so a test can look at an upload
 * midway before choosing the status. It is built before the recorder or uploader, because its
 * constructor writes its address to the web addresses file.
 */
#include "FrameworkLib/usage/Analytics.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "FrameworkLib/product/WebAddresses.h"
#include "FrameworkLib/usage/ReportUploader.h"
#include "FrameworkLib/usage/SessionRecords.h"
#include "support/FakeHostAdapter.h"
#include "support/Printers.h"
#include "support/UsageReports.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

/// A report endpoint that answers probes at once and holds posts until it is told what to say.
class Endpoint : public QTcpServer {
public:
    Endpoint()
    {
        // Without a port the system picks a free one, so this must come before Url, which reads
        // serverPort.
        listen(QHostAddress::LocalHost);
        WriteFile(WebAddressesFile(), "ReportEndpoint=" + Url().toEncoded() + '\n');
        connect(this, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
        });
    }

    QUrl Url() const { return QString("http://127.0.0.1:%1/api/json").arg(serverPort()); }

    void AnswerPosts(const QByteArray& status)
    {
        // The exchange empties the list before the first answer goes out, so posts that arrive
        // later count as a new batch.
        for (QTcpSocket* socket : std::exchange(held, {}))
            Answer(socket, status);
    }

    // Runs the event loop until exactly this many posts are held, or returns false when qWaitFor
    // times out.
    bool Holds(int count)
    {
        return QTest::qWaitFor([&] { return held.size() == count; });
    }

    int probes = 0;
    QList<QByteArray> posts;
    // Posts read but not yet answered, in order of arrival. The server is the parent of these
    // sockets and deletes them.
    QList<QTcpSocket*> held;

private:
    static void Answer(QTcpSocket* socket, const QByteArray& status)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\n\r\n");
    }

    void Read(QTcpSocket* socket)
    {
        // Peeking leaves the bytes in place, so a request that arrives in pieces is examined again
        // from its start at the next readyRead.
        const QByteArray request = socket->peek(socket->bytesAvailable());
        if (request.startsWith("GET") && request.endsWith("\r\n\r\n")) {
            socket->readAll();
            ++probes;
            Answer(socket, "200 OK");
        } else if (request.endsWith("report")) {
            // The end of a post is recognised by the text that AddReports writes, without reading
            // Content-Length. A body that ends otherwise is never held.
            posts.append(socket->readAll());
            held.append(socket);
        }
    }
};

class AnalyticsTest : public testing::Test {
protected:
    AnalyticsTest() { InstallClientId(); }

    static void AddReports(int count)
    {
        // Names start at 0 on each call, so 500 after 499 adds one file, not 500.
        for (int i = 0; i < count; ++i)
            WriteFile(ReportsFolder() + QString("/%1.txt").arg(i), "report");
    }

    static int Waiting() { return ListReportFiles(ReportsFolder()).size(); }
};

TEST_F(AnalyticsTest, AReportIsOneLineOfSortedJsonInBase64)
{
    Analytics recorder;
    recorder.writeReport();
    EXPECT_EQ(Waiting(), 0);

    recorder.recordEntry("UIUsage", "Version", "7");
    recorder.recordEntry("UIUsage", "Version", "8");
    // The quotes and the newline need escaping in JSON, and "%1" would be lost if the value passed
    // through a later QString::arg.
    recorder.recordEntry("PCSpecs", "Name", "a \"%1\"\n");
    recorder.writeReport();

    ASSERT_EQ(Waiting(), 1);
    QString text = QByteArray::fromBase64(ReadFile(ListReportFiles(ReportsFolder()).first()));
    text.replace(QRegularExpression(R"("\d{13}")"), "T").replace(kTestClientId, "C");
    // PCSpecs was recorded last but comes first, while both Version values share one array in the
    // order of recording.
    EXPECT_EQ(text, R"({"Session":{"client":"C","timestamp":T,"product":"Velumine 7","version":"7.0.0","entries":)"
                    R"({"PCSpecs":{"Name":["a \"%1\"\n"]},"UIUsage":{"Version":["7","8"]}}}})");
}

TEST_F(AnalyticsTest, NothingIsSentWithoutConsentAndNothingKeptAfterRefusal)
{
    Endpoint endpoint;
    Analytics unasked;
    unasked.startSession();
    unasked.recordEntry("a", "b", "c");
    unasked.writeReport();
    // Gives the event loop time to deliver a probe, so that the count of zero below means
    // something.
    QTest::qWait(100);
    EXPECT_EQ(Waiting(), 1);

    // This entry is still only in memory when the refusal comes. Had it survived, the last
    // writeReport would put it in a file.
    unasked.recordEntry("a", "b", "d");
    unasked.disableAndClear();
    Pref::AnalyticsEnabled.Set(false);
    EXPECT_FALSE(Analytics().IsRecording());
    EXPECT_EQ(endpoint.probes, 0);

    Pref::AnalyticsEnabled.Set(true);
    unasked.startSession();
    unasked.writeReport();
    EXPECT_EQ(Waiting(), 0);
}

TEST_F(AnalyticsTest, WithoutAClientIdRefusalDeletesNothing)
{
    QFile::remove(ClientIdFile());
    const QString notes = WriteFile(HomePath("notes.txt"), "mine");
    // Qt resolves an empty or relative path against the current directory, so a deletion with no
    // proper reports path would hit the notes here.
    QDir::setCurrent(HomePath(""));

    Analytics recorder;
    EXPECT_FALSE(recorder.IsRecording());
    recorder.disableAndClear();
    EXPECT_EQ(ReadFile(notes), "mine");
}

TEST_F(AnalyticsTest, AFullFolderStopsRecordingAndIsCounted)
{
    AddReports(499);
    EXPECT_TRUE(Analytics().IsRecording());
    AddReports(500);
    EXPECT_FALSE(Analytics().IsRecording());
    EXPECT_EQ(Pref::ReportCountLimitReached.Get(), 1);
}

TEST_F(AnalyticsTest, PostsFiveAtATimeAndDeletesOnlyWhatWasAccepted)
{
    Endpoint endpoint;
    AddReports(12);
    Pref::AnalyticsEnabled.Set(true);
    Analytics recorder;
    recorder.startSession();

    ASSERT_TRUE(endpoint.Holds(5));
    EXPECT_EQ(endpoint.probes, 1);
    EXPECT_TRUE(endpoint.posts.first().contains("Content-Type: text/plain"));
    endpoint.AnswerPosts("200 OK");

    ASSERT_TRUE(endpoint.Holds(5));
    endpoint.AnswerPosts("500 Internal Server Error");
    // Leaves time for a third batch, which must not follow the refusal. Of 12 files, 5 were
    // accepted and deleted, 5 refused and 2 never posted, which leaves 7.
    QTest::qWait(200);
    EXPECT_EQ(endpoint.posts.size(), 10);
    EXPECT_EQ(Waiting(), 7);
}

TEST_F(AnalyticsTest, AStalledEndpointDoesNotHoldUpTheExit)
{
    Endpoint endpoint;
    AddReports(2);
    ReportUploader uploader(ReportsFolder(), endpoint.Url());
    uploader.Probe();
    ASSERT_TRUE(endpoint.Holds(2));
    // No answer ever comes, so Finish must return by itself, and both files stay because neither
    // was accepted.
    uploader.Finish(50ms);
    EXPECT_EQ(Waiting(), 2);
}

TEST_F(AnalyticsTest, TheSessionIsRecordedCoarsely)
{
    // 20 seconds is a third of a minute, hence 0.3. 7 minutes gives 5 and 8 gives 10, the nearer
    // multiple of five, yet 1 minute gives 5 and not 0.
    const std::pair<std::chrono::seconds, const char*> lengths[] = {{20s, "0.3"}, {1min, "5"},   {7min, "5"},
                                                                    {8min, "10"}, {59min, "60"}, {95min, "120"}};
    for (const auto& [length, text] : lengths)
        EXPECT_EQ(SessionLengthText(length), text);

    // Counts of 4 and 1 are left out of the report, 5 stays 5 and 11 becomes 20.
    UsageCounters() = {{"WindowMoved", 4}, {"WindowResized", 5}, {"HandDragSet", 1}, {"VisualBrowser-NewSize", 11}};
    Pref::ReportCountLimitReached.Set(3);
    Analytics recorder;
    RecordUIUsage(recorder);
    RecordSession(recorder, FakeHostAdapter(HostKind::ExternalEditor), {.length = 8min, .cancelled = true});
    recorder.flushAtExit();

    EXPECT_EQ(Waiting(), 2);
    EXPECT_EQ(ReportedValues("UIUsage", "WindowMoved") + ReportedValues("UIUsage", "HandDragSet"), QStringList());
    EXPECT_EQ(ReportedValues("UIUsage", "WindowResized"), QStringList{"5"});
    EXPECT_EQ(ReportedValues("UIUsage", "VisualBrowser-NewSize"), QStringList{"20"});
    EXPECT_EQ(ReportedValues("Session", "LaunchedAs"), QStringList{"External"});
    EXPECT_EQ(ReportedValues("Session", "ExitPath"), QStringList{"Canceled"});
    EXPECT_EQ(ReportedValues("Session", "ReportCountLimitReached"), QStringList{"3"});
    // Once reported the count is unset, so it is not reported twice.
    EXPECT_FALSE(Pref::ReportCountLimitReached.IsSet());
}

} // namespace

TEST_F(AnalyticsTest, ARecorderOpensAtItsFirstUse)
{
    // Made long before anything is recorded, as the exporter's is.
    AddReports(500);
    Analytics full;
    // Construction alone does not count the full folder; the first IsRecording does, and the
    // second must not count it again.
    EXPECT_EQ(Pref::ReportCountLimitReached.Get(), 0);
    EXPECT_FALSE(full.IsRecording());
    EXPECT_FALSE(full.IsRecording());
    EXPECT_EQ(Pref::ReportCountLimitReached.Get(), 1);

    QDir(ReportsFolder()).removeRecursively();
    Analytics recorder;
    // Separates construction from first use, so a timestamp taken in the constructor would be
    // smaller than firstUse and fail the last check.
    QTest::qWait(20);
    const qint64 firstUse = QDateTime::currentMSecsSinceEpoch();
    EXPECT_FALSE(QFileInfo::exists(ReportsFolder()));
    recorder.recordEntry("UIUsage", "Version", "7");
    recorder.writeReport();
    ASSERT_EQ(Waiting(), 1);
    const QString text = QByteArray::fromBase64(ReadFile(ListReportFiles(ReportsFolder()).first()));
    const QRegularExpressionMatch stamp = QRegularExpression(R"x("timestamp":"(\d+)")x").match(text);
    ASSERT_TRUE(stamp.hasMatch()) << qPrintable(text);
    EXPECT_GE(stamp.captured(1).toLongLong(), firstUse);
}
