/*
 * Redirects the process's home, XDG and temporary folders into one new temporary folder, and
 * empties four of them before each test. A TestHome must be constructed first and outlive the
 * tests, because EmptyTestHome deletes whatever the variables name when it runs.
 */
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <utility>

TestHome::TestHome() : m_root(QDir::temp().filePath("velumine-test-XXXXXX"))
{
    if (!m_root.isValid())
        qFatal("Cannot make a temporary home folder");

    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},  {"XDG_CACHE_HOME", "cache"},
        {"XDG_RUNTIME_DIR", "run"}, {"TMPDIR", "tmp"},
    };
    for (const auto& [variable, name] : folders) {
        const QString path = m_root.filePath(name);
        QDir().mkpath(path);
        // The XDG specification asks for owner-only access to the runtime folder.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(path));
    }
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

void EmptyTestHome()
{
    // Preferences are held in memory as well as in their file.
    QSettings preferences;
    preferences.clear();
    preferences.sync();

    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QDir folder(qEnvironmentVariable(variable));
        for (const QFileInfo& entry :
             folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // A link to a folder is removed as a file, since removeRecursively would delete the
            // contents of its target.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }
}

void EmptyTestHomeBeforeEachTest()
{
    // GoogleTest calls OnTestStart before it constructs the fixture, so what a fixture's
    // constructor writes is kept.
    struct Listener : testing::EmptyTestEventListener {
        void OnTestStart(const testing::TestInfo&) override { EmptyTestHome(); }
    };
    // The listener list takes ownership and deletes the object.
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}
