#pragma once

#include "FrameworkLib/presets/SettingEntry.h"

#include <QStringList>

#include <functional>
#include <vector>

class Filter;

/// The two folders below which whole presets lie, at any depth.
struct PresetRoots {
    QString factory; ///< Empty when no factory data is installed.
    QString user;

    /// Those of `filter`, as the folders are now.
    static PresetRoots For(const Filter& filter);
    /// The application's, for its filter. The facade must exist.
    static PresetRoots Current();

    /// Empty for a factory entry when there is no factory folder.
    QString FilePath(const SettingEntry& entry) const;

    /// One entry, with only path and origin, for each preset file: folder by folder, by name, files first.
    std::vector<SettingEntry> ListFactoryFiles() const;
    std::vector<SettingEntry> ListUserFiles() const;
};

/// Gives the roots as they are now: they are asked afresh at each use, because the user folder can move.
using PresetRootsSource = std::function<PresetRoots()>;

/// The names of the visible setting files directly in `folder`, whatever the case of their suffix, by code unit.
QStringList SettingFilesIn(const QString& folder);
