#pragma once

// Setting files (".f1s"): presets, panel presets and texture definitions. They always hold XML.

#include "FrameworkLib/params/MediaParams.h"

/// Writes the set without its user flags, creating the folder if need be. A failure leaves an older file as it was.
[[nodiscard]] bool SaveSettingFile(const MediaParams& set, const QString& path, const QString& filterName);

/// `ParseSetting` of the file's bytes. A file that cannot be opened gives false and leaves `set` untouched.
[[nodiscard]] bool LoadSettingFile(const QString& path, MediaParams& set);
