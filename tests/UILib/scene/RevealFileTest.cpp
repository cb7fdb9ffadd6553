#include "UILib/scene/RevealFile.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// Stands in for the desktop's file manager, and notes what it is asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

/// Notes the local addresses that are handed to the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }

    Q_INVOKABLE void Open(const QUrl& url) { urls << url; }

    QList<QUrl> urls;
};

/// A message bus of the test's own, which knows no services that it could start. It becomes the session bus when it is
/// started before anything has asked for that.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        m_config.open();
        m_config.write(QString("<busconfig><type>session</type><keep_umask/><listen>unix:tmpdir=%1</listen>"
                               "<auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                               "<allow own=\"*\"/></policy></busconfig>")
                           .arg(QDir::tempPath().toHtmlEscaped())
                           .toUtf8());
        m_config.close();
        m_daemon.start(QStandardPaths::findExecutable("dbus-daemon"),
                       {"--nofork", "--print-address=1", "--config-file=" + m_config.fileName()});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead())
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }

    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    /// Empty when the bus did not start.
    const QString& Address() const { return m_address; }

private:
    QTemporaryFile m_config;
    QProcess m_daemon;
    QString m_address;
};

void AskTheFileManagerForTheFileAndElseOpenItsFolder()
{
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    const OpenedUrls opened;
    // Blanks, quotes and the characters that mean something in an address, a script or a format.
    const QString folder = QDir::home().filePath("it's \"best\" #1");
    const QString path = folder + "/50% & more; $HOME?.jpg";

    RevealInFileManager(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
    EXPECT_EQ(opened.urls, QList{QUrl::fromLocalFile(folder)});

    FakeFileManager manager;
    QDBusConnection service = QDBusConnection::connectToBus(bus.Address(), "file manager");
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));
    ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    RevealInFileManager(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    ASSERT_EQ(manager.shown.size(), 1);
    EXPECT_EQ(QUrl(manager.shown[0], QUrl::StrictMode).toLocalFile(), path);
    EXPECT_FALSE(manager.shown[0].contains(' ') || manager.shown[0].contains('"') || manager.shown[0].contains('#'));

    // The file manager's answer is awaited before anything else would be opened.
    QTest::qWait(300);
    EXPECT_EQ(opened.urls.size(), 1);
    QDBusConnection::disconnectFromBus("file manager");
}

} // namespace

// The session bus is chosen once for the process, so the test runs in a process of its own.
TEST(RevealFile, AskTheFileManagerForTheFileAndElseOpenItsFolder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AskTheFileManagerForTheFileAndElseOpenItsFolder();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

#include "RevealFileTest.moc"
