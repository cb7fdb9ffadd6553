#pragma once

// How a preset's category and name become its file name.

#include <QString>

inline constexpr char kSettingFileSuffix[] = ".f1s";

/// The sub-folder of the user's presets that holds the recently used ones; never translated.
inline constexpr char kRecentlyUsedFolder[] = "Recently Used";

/// Replaces the characters that file systems refuse by "-1-" to "-10-", and two blanks by "_". Not reversible.
QString EscapeFileName(const QString& text);

/// "prefix__name.f1s", or "name.f1s" without a prefix; escaped, and never the name of a hidden file.
QString MakeSettingFileName(const QString& prefix, const QString& name);

/// The folder of a filter's presets, or of its recently used ones, below `base`. Ends with "/".
QString SettingFolderPath(const QString& base, const QString& filterName, const QString& modeFolder, bool recent);

/// The file of a preset in that folder.
QString SettingFilePath(const QString& category, const QString& name, const QString& base, const QString& filterName,
                        const QString& modeFolder, bool recent);
