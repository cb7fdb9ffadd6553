#pragma once

#include "ovlib/system/FourCC.h"

#include <QString>

enum class PresetOrigin {
    Factory,
    User,
    Recent, ///< Directly inside a "Recently Used" folder.
};

/// The key that names a preset everywhere: ">" and its path for a factory preset, "<" and its path for the others.
inline QString MakeEntryKey(const QString& path, PresetOrigin origin)
{
    return (origin == PresetOrigin::Factory ? '>' : '<') + path;
}

/// What the browser needs to know of one preset file.
struct SettingEntry {
    QString path; ///< Below its root; begins with "/".
    PresetOrigin origin = PresetOrigin::Factory;
    QString category;
    QString name;
    QString description;
    FourCC filterMode;
    bool favorite = false;

    QString Key() const { return MakeEntryKey(path, origin); }
    bool IsUser() const { return origin == PresetOrigin::User; }
    bool IsRecent() const { return origin == PresetOrigin::Recent; }
};
