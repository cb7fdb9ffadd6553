#pragma once

#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/presets/SettingEntry.h"

#include <QStringList>

/// Which presets the browser shows: those of one tab that the search finds.
struct PresetFilter {
    /// The numbers are stored in the preferences.
    enum class Tab { All = 0, ByFilterMode = 1, Favorite = 2, User = 3, Recent = 4 };

    Tab tab = Tab::All;
    FourCC filterMode = FilterMode::ColorFilm; ///< For `Tab::ByFilterMode`.
    QStringList searchWords;                   ///< One of them must begin a word of the category, name or description.

    bool Passes(const SettingEntry& entry) const;
};

/// Splits at blanks and periods, except between double quotes.
QStringList SplitSearchWords(const QString& text);
