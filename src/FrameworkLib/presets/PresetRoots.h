#pragma once

#include "FrameworkLib/presets/SettingEntry.h"

#include <QStringList>

#include <vector>

/// The two folders below which whole presets lie, at any depth.
struct PresetRoots {
    QString factory; ///< Empty when no factory data is installed.
    QString user;

    /// Asked afresh at each use, because the user folder can move.
    static PresetRoots Current();

    /// Empty for a factory entry when there is no factory folder.
    QString FilePath(const SettingEntry& entry) const;

    /// One entry, with only path and origin, for each preset file: folder by folder, by name, files first.
    std::vector<SettingEntry> ListFactoryFiles() const;
    std::vector<SettingEntry> ListUserFiles() const;
};

/// The names of the visible setting files directly in `folder`, whatever the case of their suffix, by code unit.
QStringList SettingFilesIn(const QString& folder);
