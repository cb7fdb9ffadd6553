#include "FrameworkLib/presets/RecentPresets.h"

#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SettingFileNames.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace {

constexpr int kFilesKept = 11;

/// Date and time are read apart, so that an hour which the clocks skipped here is still a time stamp.
bool IsTimeStamp(const QString& fileName)
{
    const QLocale locale = QLocale::c();
    const QString stem = fileName.section('.', 0, 0);
    return fileName == stem + kSettingFileSuffix && locale.toDate(stem.section('_', 0, 2), "yyyy_MM_dd").isValid() &&
           locale.toTime(stem.section('_', 3), "hh_mm_ss").isValid();
}

} // namespace

QString RecentlyUsedCategory()
{
    return SettingsManager::tr("Recently Used");
}

QString RecentPresetFileName(const QDateTime& time)
{
    return QLocale::c().toString(time, "yyyy_MM_dd_hh_mm_ss") + kSettingFileSuffix;
}

SettingHeader RecentPresetHeader(const MediaParams& current, const QDateTime& time)
{
    QString base = LocalizedName(current);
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
    QStringList stamped;
    QStringList others;
    for (const QString& name : fileNames)
        (IsTimeStamp(name) ? stamped : others) << name;

    std::sort(stamped.begin(), stamped.end(), std::greater());
    return others + stamped.mid(kFilesKept);
}
