/*
 * Names and describes the time-stamped presets and picks the ones to remove, without touching the
 * disk itself. One stamp format serves both for writing and for reading file names, so that a name
 * made by RecentPresetFileName is recognised when RecentFilesToPrune orders the files by age.
 */
#include "FrameworkLib/presets/RecentPresets.h"

#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SettingFileNames.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFilesKept = 11;
constexpr char kStampFormat[] = "yyyy_MM_dd_hh_mm_ss";

/// The local time that the name stands for once every ".f1s" is taken out; invalid for any other name, and for a time
/// that the clocks skipped here.
QDateTime TimeStampOf(const QString& fileName)
{
    return QLocale::c().toDateTime(QString(fileName).remove(kSettingFileSuffix), kStampFormat);
}

} // namespace

QString RecentlyUsedCategory()
{
    return SettingsManager::tr("Recently Used");
}

QString RecentPresetFileName(const QDateTime& time)
{
    return QLocale::c().toString(time, kStampFormat) + kSettingFileSuffix;
}

SettingHeader RecentPresetHeader(const MediaParams& current, const QDateTime& time)
{
    QString base = LocalizedName(current);
    // The factory default stands alone; another preset gets its category in front, as in "Film |
    // Warm Glow".
    if (base != FactoryDefaultSettingName())
        base = LocalizedCategory(current) + " | " + base;
    if (GetParamBool(current, Key::SettingModified))
        base += ' ' + SettingsManager::tr("(modified)");

    const QString description = SettingsManager::tr("Based on ") + base + "\n\n" + SettingsManager::tr("Applied on: ") +
                                QLocale::system().toString(time, QLocale::LongFormat);
    return {QLocale::c().toString(time, "yyyy.MM.dd hh:mm:ss"), RecentlyUsedCategory(), description};
}

QStringList RecentFilesToPrune(const QStringList& fileNames)
{
    QStringList names = fileNames;
    // Descending order puts "X.f1s.f1s" before "X.f1s", so of two such names for one time the
    // longer is the one that counts.
    std::sort(names.begin(), names.end(), std::greater());

    // Of two names for one time, the second is neither pruned nor counted.
    QStringList outdated;
    std::vector<std::pair<QDateTime, QString>> stamped;
    for (const QString& name : std::as_const(names)) {
        const QDateTime time = TimeStampOf(name);
        if (!time.isValid())
            outdated << name;
        else if (std::ranges::none_of(stamped, [&](const auto& other) { return other.first == time; }))
            stamped.emplace_back(time, name);
    }

    std::ranges::stable_sort(stamped, {}, &std::pair<QDateTime, QString>::first);
    // With 13 stamps, i = 0 and i = 1 pass the test and the two oldest go. Adding on the left,
    // instead of subtracting from the unsigned size, keeps a list of fewer than eleven from
    // wrapping round.
    for (std::size_t i = 0; i + kFilesKept < stamped.size(); ++i)
        outdated << stamped[i].second;
    return outdated;
}
