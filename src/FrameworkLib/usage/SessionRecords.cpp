/*
 * Translates the state of a run into entries of the Analytics recorder. RecordUIUsage also writes
 * them to a report file, whereas RecordSession and RecordScreenSpecs leave theirs pending until
 * someone calls writeReport or flushAtExit. Counts and lengths are coarsened or left out where
 * their exact value says little.
 */
#include "FrameworkLib/usage/SessionRecords.h"

#include "FrameworkLib/product/IHostAdapter.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "FrameworkLib/usage/Analytics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr char kBrowserResizeEvent[] = "VisualBrowser-NewSize";

/// Whether a window reaches this count just by being opened.
bool IsStartUpNoise(const QString& event, int count)
{
    // Four resizes are left out, the fifth makes the count appear, and it is then reported in full
    // as 5.
    if (event == "WindowResized" || event == "WindowMoved")
        return count < 5;
    if (event == "UndoStackSize")
        return count <= 1;
    return count == 1 && (event == "SplitMode-NO_SPLIT" || event == "HandDragSet" || event == kBrowserResizeEvent);
}

const char* LaunchName(HostKind kind)
{
    // Without a default case, any value that is not named here ends at "Error" as well.
    switch (kind) {
    case HostKind::Standalone:
        return "Standalone";
    case HostKind::ExternalEditor:
        return "External";
    case HostKind::PlugIn:
        return "Plugin";
    case HostKind::Undetected:
        break;
    }
    return "Error";
}

} // namespace

// Writes nothing when there are no states and every count is noise. Entries that were already
// pending go into the same report, as writeReport takes them all.
void RecordUIUsage(Analytics& recorder)
{
    bool recorded = !UsageStates().isEmpty();
    for (const auto& [event, count] : UsageCounters().toStdMap()) {
        if (IsStartUpNoise(event, count))
            continue;
        // Rounded up to the next ten: 2 and 10 both become 10, 11 becomes 20.
        const int reported = event == kBrowserResizeEvent ? (count + 9) / 10 * 10 : count;
        recorder.recordEntry("UIUsage", event, QString::number(reported));
        recorded = true;
    }
    for (const auto& [name, value] : UsageStates().toStdMap())
        recorder.recordEntry("UIState", name, value);
    if (recorded)
        recorder.writeReport();
}

void RecordSession(Analytics& recorder, const IHostAdapter& host, const SessionOutcome& outcome)
{
    const auto record = [&](const char* key, const QString& value) { recorder.recordEntry("Session", key, value); };

    if (!host.IsStandalone())
        record("HostVersion", host.GetHostDescription());
    record("LaunchedAs", LaunchName(host.GetHostKind()));
    record("Version", GetBundleVersionString());
    record("SessionLength", SessionLengthText(outcome.length));

    // The counter is removed only when its value can reach a report; otherwise it stays for a
    // later run.
    if (const int unrecordedRuns = Pref::ReportCountLimitReached.Get(); unrecordedRuns != 0 && recorder.IsRecording()) {
        record("ReportCountLimitReached", QString::number(unrecordedRuns));
        Pref::ReportCountLimitReached.Remove();
    }
    if (host.IsInSmartLayer())
        record("InSmartLayer", "YES");
    if (host.IsPlayedBackInAction())
        record("playedBackInAction", "YES");

    // With both flags set the key holds two values, "Canceled" and "OK", because recordEntry
    // appends.
    if (outcome.cancelled)
        record("ExitPath", "Canceled");
    if (outcome.accepted)
        record("ExitPath", "OK");
    if (!outcome.cancelled && !outcome.accepted)
        record("ExitPath", "Exited");
}

void RecordScreenSpecs(Analytics& recorder, const QString& section)
{
    int index = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The size is in device-independent pixels, so the scale is needed to tell the real
        // resolution: 1920x1080 at 2.0 is 3840x2160.
        const QSize size = screen->size();
        recorder.recordEntry(section, QString("Screen_%1").arg(index),
                             QString("%1x%2").arg(size.width()).arg(size.height()));
        recorder.recordEntry(section, QString("ScreenScale_%1").arg(index),
                             QString::number(screen->devicePixelRatio(), 'f', 1));
        ++index;
    }
}

// Below a minute one decimal is kept, so 30 seconds give "0.5". Below an hour the step is 5
// minutes: 12 gives "10", 13 gives "15". From there on it is an hour: 89 gives "60", 90 gives
// "120".
QString SessionLengthText(std::chrono::milliseconds length)
{
    const double minutes = std::chrono::duration<double, std::ratio<60>>(length).count();
    if (minutes < 1)
        return QString::number(minutes, 'f', 1);
    const long step = minutes < 60 ? 5 : 60;
    // At least one step, or a run of 2 minutes would round to "0".
    return QString::number(std::max(1L, std::lround(minutes / static_cast<double>(step))) * step);
}
