#pragma once

// The looks that were in use when the window closed, kept as time-stamped presets in "Recently Used".

#include "FrameworkLib/params/SettingHeader.h"

#include <QStringList>

class QDateTime;

/// The translated category of these presets, which the user cannot choose for another.
QString RecentlyUsedCategory();

/// "2021_02_03_14_05_09.f1s".
QString RecentPresetFileName(const QDateTime& time);

/// Named after the time, and described by the preset that `current` started from.
SettingHeader RecentPresetHeader(const MediaParams& current, const QDateTime& time);

/// Those of the folder's files that go before one is added: every name that is no local time stamp once its ".f1s" are
/// taken out, and all but the eleven newest time stamps.
QStringList RecentFilesToPrune(const QStringList& fileNames);
