#pragma once

// The program as it ships, started on a folder in its own window under a window manager and driven through xdotool as
// a person would. Each step waits for what it should bring about and gives up at a deadline.

#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QtTest/qtestsystem.h>

#include <chrono>
#include <thread>

inline constexpr int kStartMs = 60'000; // For the program to start and show its photographs on a loaded machine.
inline constexpr int kStepMs = 10'000;  // For one key to show its effect.
inline constexpr int kTries = 3;

/// What an xdotool command printed; empty when it failed.
inline QString Xdo(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    const bool ran =
        process.waitForFinished(kStepMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ran ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

/// The first shown window whose title matches, once there is one; empty at the deadline.
inline QString WaitForWindow(const QString& pattern, int milliseconds)
{
    QString window;
    return QTest::qWaitFor(
               [&] {
                   window = Xdo({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
                   return !window.isEmpty();
               },
               milliseconds)
               ? window
               : QString();
}

inline void Keys(const QString& window, const QStringList& keys)
{
    Xdo({"windowactivate", "--sync", window});
    Xdo(QStringList{"key", "--clearmodifiers"} + keys);
}

class ShippedProgramTest : public testing::Test {
protected:
    ShippedProgramTest()
    {
        Pref::AnalyticsEnabled.Set(false); // Nobody is asked about usage reports.
        // JPEG, whose export takes the metadata of the sidecar, where the original type would take the file's.
        constexpr Preference<int> exportedType{"FilterDialog/Velumine/File Type", 0};
        exportedType.Set(3);
        m_windowManager.start("openbox", QStringList());
        for (int round = 0; round < 300 && !m_display.HasWindowManager(); ++round)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    ~ShippedProgramTest() override
    {
        Quit();
        m_windowManager.kill();
        m_windowManager.waitForFinished();
        qputenv("DISPLAY", m_ownDisplay);
    }

    /// The window's title now.
    QString Title() const { return Xdo({"getwindowname", m_window}); }

    /// Starts the program on a folder and waits for its window and for the title of the first photograph's look.
    bool Start(const QString& folder)
    {
        m_program.setProcessEnvironment(ProgramEnvironment());
        m_program.start(BuildPath("bin/velumine"), {folder});
        m_window = WaitForWindow("^Orvella Velumine 7 ", kStartMs);
        return !m_window.isEmpty() && QTest::qWaitFor(
                                          [&] {
                                              return Xdo({"getwindowname", m_window}).contains("Factory Default");
                                          },
                                          kStartMs);
    }

    /// Applies the next preset of the browser to the selected photograph; true once the title names another look.
    bool ApplyNextPreset() const
    {
        for (int round = 0; round < kTries; ++round) {
            Keys(m_window, {"period"});
            if (QTest::qWaitFor([&] { return !Xdo({"getwindowname", m_window}).contains("Factory Default"); }, kStepMs))
                return true;
        }
        return false;
    }

    /// Exports the selected photograph as the dialog proposes, to the desktop folder; the file written, or empty.
    QString Export() const
    {
        const QDir desktop(HomePath("Desktop"));
        const bool asked = QTest::qWaitFor(
            [&] {
                Keys(m_window, {"ctrl+shift+e"});
                return !WaitForWindow("^Export To Folder$", 2000).isEmpty();
            },
            kStartMs);
        if (!asked)
            return {};
        Keys(WaitForWindow("^Export To Folder$", kStepMs), {"Return"});
        // Done once the file is there and no longer grows.
        QString path;
        qint64 size = -1;
        const bool written = QTest::qWaitFor(
            [&] {
                const QStringList files = desktop.entryList(QDir::Files);
                if (files.isEmpty())
                    return false;
                path = desktop.filePath(files.first());
                const qint64 now = QFileInfo(path).size();
                const bool settled = now > 0 && now == size && !QImage(path).isNull();
                size = now;
                return settled;
            },
            kStepMs);
        return written ? path : QString();
    }

    /// A click at a place of the window's content.
    void Click(QPoint place) const
    {
        Xdo({"mousemove", "--window", m_window, QString::number(place.x()), QString::number(place.y()), "click", "1"});
    }

    void Quit()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        Keys(m_window, {"ctrl+q"});
        if (!m_program.waitForFinished(kStepMs)) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    const QByteArray m_ownDisplay = qgetenv("DISPLAY");
    const VirtualDisplay m_display;
    QProcess m_windowManager;
    QProcess m_program;
    QString m_window;
};
