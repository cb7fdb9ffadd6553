#pragma once

#include <QString>

/// The language whose texts stand in when the user's own is missing.
inline constexpr char kFallbackLocaleName[] = "en-us";

/// A locale name in the form under which texts are stored: "en_US" becomes "en-us".
QString NormalizeLocaleName(const QString& name);

/// The normalised name of the default `QLocale`; the fallback when the system names no language.
QString CurrentLocaleName();
