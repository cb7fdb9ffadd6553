#pragma once

// The JSON form of setting text. Most callers want "SettingText.h".

#include "FrameworkLib/params/MediaParams.h"

#include <QByteArray>

/// The compact UTF-8 text of every value in `set`, which is meant to be a persistent copy.
QByteArray WriteSettingJson(const MediaParams& set, const QString& filterName);

/// Reads the text over the values in `set`. False when it is no JSON object, which leaves the set as it was, or when
/// its "setting" member is incomplete, which clears the valid flag.
bool ReadSettingJson(const QByteArray& bytes, MediaParams& set);
