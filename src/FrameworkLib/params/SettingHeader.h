#pragma once

// What a parameter set is called, in each language and in the user's.

#include "FrameworkLib/params/MediaParams.h"

#include <optional>

struct SettingHeader {
    QString name;
    QString category;
    QString description;

    bool operator==(const SettingHeader&) const = default;
};

/// The set's texts in the user's language, provided that it was read from a sound setting of this product version and,
/// unless `filterName` is empty, of that filter.
std::optional<SettingHeader> GetSettingHeader(const MediaParams& set, const QString& filterName);

/// Names the set in the user's language. Other languages keep their texts.
void SetSettingHeader(MediaParams& set, const SettingHeader& header);

/// Stores the texts of one language in the set's own three language maps.
void SetLanguageHeader(MediaParams& set, const QString& language, const SettingHeader& header);

/// Fills `Key::SettingName`, `SettingCategory` and `SettingDescription` from the language maps: in the user's language,
/// else in English, else in the first there is. False when the map of names is empty.
bool LocalizeSettingHeader(MediaParams& set);

/// The name in the user's language, else `Key::SettingName`.
QString LocalizedName(const MediaParams& set);

/// The category in the user's language, else `Key::SettingCategory`.
QString LocalizedCategory(const MediaParams& set);

/// "Velumine 7 - Portrait - Soft Glow (modified)" for the separator "-"; empty for a set without name and category.
QString SettingDisplayName(const QString& separator, const MediaParams& set);
