#pragma once

// The serialised form of a parameter set. These functions keep no state and serve any thread.

#include "FrameworkLib/params/MediaParams.h"

#include <QByteArray>
#include <QString>

/// Files and metadata hold XML; JSON goes only into the library's table.
enum class SettingFormat { Json = 0, Xml = 1 };

/// The text of the set's `MediaParams::PersistentCopy`.
QString SerializeSetting(const MediaParams& set, SettingFormat format, bool stripUserFlags = false,
                         const QString& filterName = {});

/// Reads setting text over the values in `set`, bounds them and picks its names in the user's language. A text that
/// cannot be read
/// gives false and clears `set.valid`; unreadable XML also drops the values that the set held.
bool ParseSetting(const QByteArray& bytes, SettingFormat format, MediaParams& set);

/// Brings each value of `set` into its key's range (ParameterRegistry::SetRange). Every reader of setting text does
/// this, since a file can hold values that no control could set and that would cost a render minutes and all memory.
void BoundToRanges(MediaParams& set);

/// `ParseSetting` for a stored text.
bool MediaParamsFromText(const QString& text, SettingFormat format, MediaParams& set);
