/*
 * Registers a program in a temporary data folder, starts it through `LaunchApplication` and
 * compares the whole log with the one expected line.
 */
#include "psfilterlib/ApplicationLauncher.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

QStringList* g_messages = nullptr;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages->append(message);
}

TEST(ApplicationLauncher, StartsTheRegisteredProgramAndLogsWhichItIs)
{
    const QTemporaryDir data;
    QDir().mkpath(data.filePath("applications"));
    QFile entry(data.filePath("applications/com.orvella.velumine7.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nTryExec=/bin/true\nExec=/bin/true %F\n");
    entry.close();
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

    QStringList said;
    // The message handler is a plain function and cannot capture, so it finds the list through
    // this pointer, which must be set before the handler is installed.
    g_messages = &said;
    const QtMessageHandler handler = qInstallMessageHandler(KeepMessage);
    // Declared after `said`, so it puts the old handler back before the list goes.
    const auto restore = qScopeGuard([&] {
        qInstallMessageHandler(handler);
        qputenv("XDG_DATA_HOME", before);
    });

    EXPECT_GT(LaunchApplication({"-server:1", "-clientpid:2"}), 0);
    EXPECT_EQ(said, QStringList{"using release path for bundle id com.orvella.velumine7: /bin/true"});
}

} // namespace
