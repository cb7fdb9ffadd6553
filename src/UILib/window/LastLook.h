#pragma once

#include "FrameworkLib/params/MediaParams.h"

class DBManager;
class SettingsManager;

/// Keeps a look that was accepted with OK: for the next plug-in run, and among the recently used presets.
void SaveLastLook(const MediaParams& set, SettingsManager& presets);

/// In a plug-in run that brought no parameters, gives the image editor's picture in the library the last accepted
/// look, and returns that. Otherwise the set is empty: images bring their own looks.
MediaParams ResumeLastLook(const DBManager& library);
