#pragma once

#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/params/SettingFile.h"

#include <QVariantMap>

/// Saves at `path` a preset "Film/Plain" of nothing but defaults, as bulk mode takes one: its output file names end
/// in " - Film__Plain.f1s" and the extension.
inline bool SavePlainPreset(const QString& path)
{
    MediaParams plain;
    plain = MediaParams::WithDefaults(plain);
    plain.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", "Plain"}});
    plain.SetValue(Key::CategoriesByLanguage, QVariantMap{{"en-us", "Film"}});
    return SaveSettingFile(plain, path, "Velumine");
}
