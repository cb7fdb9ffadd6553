/*
 * Runs the application on a virtual display and works out from its log how fast the thumbnail grid
 * filled. The log is the only channel between the two processes: the preloaded watch puts a
 * steady-clock time before each message, and the loop here reads the file while the program is
 * still writing it. Subtracting the program's start time, taken on the same clock, gives times
 * since the start. Hold-ups are collected along the way and weighed only at the end, once it is
 * known when the grid was full.
 */
#include "bench/table/FolderInBrowser.h"

#include "bench/table/TimedProcess.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>

#include <thread>

namespace {

double Milliseconds(std::chrono::steady_clock::time_point when)
{
    return std::chrono::duration<double, std::milli>(when.time_since_epoch()).count();
}

/// The preferences of a user who has answered the first start's question and set the smallest thumbnails.
void PrepareHome(const std::map<QString, QString>& environment)
{
    QSettings settings(environment.at("XDG_CONFIG_HOME") + "/Orvella/velumine7.conf", QSettings::IniFormat);
    settings.setValue("FilterDialog/AnalyticsEnabled", false);
    settings.setValue("FilterDialog/Browser Thumbnail Size", 0);
}

} // namespace

FolderFill FillFolderInBrowser(const QString& application, const QString& folder, int count, const QString& home,
                               const QString& watch, double limit)
{
    const VirtualDisplay display;
    std::map<QString, QString> environment = PrivateHomeIn(home);
    // A platform named here would override Qt's own choice and could keep the window off the
    // virtual display.
    environment.erase("QT_QPA_PLATFORM");
    PrepareHome(environment);
    const RunningProcess manager("/usr/bin/openbox", {}, environment);
    // Waits up to 200 * 20 ms = 4 seconds for the window manager, then goes on without it.
    for (int wait = 0; wait < 200 && !display.HasWindowManager(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    // Set only after the window manager has started, so that the application alone is preloaded
    // and logs its thumbnails.
    environment["LD_PRELOAD"] = watch;
    environment["QT_LOGGING_RULES"] = "velumine.thumbnails.debug=true";
    const QString log = home + "/messages.log";
    const RunningProcess window(application, {folder}, environment, log);
    const double started = Milliseconds(window.Started());

    FolderFill fill;
    QSet<QString> first;
    QSet<QString> final;
    std::vector<std::pair<double, double>> holds; // When each longest hold-up so far ended, and how long it was.
    QFile messages(log);
    QByteArray pending;
    const auto deadline = window.Started() + std::chrono::duration<double>(limit);
    while (window.IsRunning() && std::chrono::steady_clock::now() < deadline &&
           (first.size() < count || final.size() < count)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The log may not exist yet in the first rounds; the next round tries again.
        if (!messages.isOpen() && !messages.open(QIODevice::ReadOnly))
            continue;
        pending += messages.readAll();
        // Only whole lines are taken. A line caught half written stays in `pending` until its rest
        // arrives.
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const double at = line.section(' ', 0, 0).toDouble() - started;
            const QString category = line.section(' ', 1, 1);
            const QString kind = line.section(' ', 2, 2);
            // The path is everything from the fourth field on, so a file name with spaces stays
            // whole.
            const QString path = line.section(' ', 3);
            if (category == "watch" && line.section(' ', 2, 4) == "event loop held")
                holds.emplace_back(at, line.section(' ', 5, 5).toDouble());
            if (category != "velumine.thumbnails" || (kind != "shown" && kind != "preliminary" && kind != "failed"))
                continue;
            first.insert(path);
            // A failed thumbnail counts as final too; otherwise one broken photograph would hold
            // the loop until the deadline. The sets count a photograph once, however often it is
            // reported.
            if (kind != "preliminary")
                final.insert(path);
            // The test for a negative value keeps the first moment at which the count was reached.
            // If it never is, the field stays at -1.
            if (fill.seconds < 0 && first.size() == count)
                fill.seconds = at / 1000;
            if (fill.finalSeconds < 0 && final.size() == count)
                fill.finalSeconds = at / 1000;
        }
    }
    fill.shown = static_cast<int>(first.size());
    for (const auto& [at, held] : holds) {
        // Hold-ups that ended after the grid was full don't count. If it never filled, all of them
        // do.
        if (fill.seconds < 0 || at <= fill.seconds * 1000)
            fill.longestHold = std::max(fill.longestHold, held / 1000);
    }
    return fill;
}
