/*
 * Collects facts about the machine from the kernel's files, sysconf and Qt, and hands them to the
 * usage recorder under one section. SendMachineSpecs first asks IsReportDue, which reads two
 * stored preferences, and updates both before it gathers anything. The helpers return an empty
 * string for what they cannot find, and such facts are left out.
 */
#include "UILib/window/consent/MachineReport.h"

#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/usage/Analytics.h"
#include "FrameworkLib/usage/SessionRecords.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QThread>

#include <initializer_list>
#include <utility>

#include <unistd.h>

namespace {

constexpr Preference<QDateTime> kLastSent{"FilterDialog/LastTimeMachineSpecsSent"};
constexpr Preference<int> kSentVersion{"FilterDialog/MachineSpecVersion", 0};
// Raising this makes a report due at once for whoever sent a lower version; a version never stored
// counts as 0.
constexpr int kReportVersion = 1;
constexpr int kMonthsBetweenReports = 6;
constexpr char kSection[] = "PCSpecs";

/// The value of the first line "name: value" or "name=value" in one of the kernel's files.
QString KernelFact(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Multiline, so that ^ and $ match at each line: "DRIVER=abc" gives "abc" for DRIVER. Without
    // a match, captured(1) is empty.
    const QRegularExpression line('^' + name + R"(\s*[:=] ?(.*)$)", QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(file.readAll())).captured(1);
}

QString GraphicsAdapter()
{
    const QDir adapters("/sys/class/drm");
    // The pattern takes one character after "card": card0 fits, a connector such as card0-DP-1
    // does not. The first card that names a driver wins.
    for (const QString& card : adapters.entryList({"card?"})) {
        const QString facts = adapters.filePath(card + "/device/uevent");
        if (const QString driver = KernelFact(facts, "DRIVER"); !driver.isEmpty())
            return (driver + ' ' + KernelFact(facts, "PCI_ID")).trimmed();
    }
    return {};
}

QString WholeGibibytesOfMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    // Rounds down: 4,000,000 pages of 4096 bytes are about 15.3 GiB and give 15.
    return pages > 0 ? QString::number(pages * sysconf(_SC_PAGESIZE) >> 30) : QString();
}

bool IsReportDue()
{
    return kSentVersion.Get() < kReportVersion || !kLastSent.IsSet() ||
           kLastSent.GetOr({}).addMonths(kMonthsBetweenReports) < QDateTime::currentDateTime();
}

} // namespace

void SendMachineSpecs(Analytics& recorder)
{
    if (!IsReportDue())
        return;
    // Closes what was recorded so far, so that the machine's facts get a report to themselves.
    recorder.writeReport();
    kLastSent.Set(QDateTime::currentDateTime());
    kSentVersion.Set(kReportVersion);

    using Facts = std::initializer_list<std::pair<const char*, QString>>;
    const auto record = [&](Facts facts) {
        for (const auto& [key, value] : facts) {
            if (!value.isEmpty())
                recorder.recordEntry(kSection, key, value);
        }
    };
    // The machine first, then its screens, then the counts and the report's own facts.
    record({
        {"CPU", KernelFact("/proc/cpuinfo", "model name")},
        {"OS", "Linux"},
        {"OSX Version", QSysInfo::kernelVersion()}, // The name under which the receiver files any system's version.
        {"RAM", WholeGibibytesOfMemory()},
        {"GPU", GraphicsAdapter()},
    });
    RecordScreenSpecs(recorder, kSection);
    record({
        {"NumberOfCores", QString::number(QThread::idealThreadCount())},
        {"NumberOfScreens", QString::number(QGuiApplication::screens().size())},
        {"Locale", CurrentLocaleName()},
        {"SpecVersion", QString::number(kReportVersion)},
    });
    recorder.writeReport();
}
