#pragma once

#include "FrameworkLib/params/MediaParams.h"

/// The reader behind `Filter::ReadSettingXml`. Unlike the everyday reader it knows the header of the oldest files,
/// stores only keys that `set` holds, and stops with a message at a value that it cannot convert.
bool ReadLegacySettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors);
