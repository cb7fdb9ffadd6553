#pragma once

#include "FrameworkLib/params/MediaParams.h"

/// Keeps a look that was accepted with OK: for the next plug-in run, and among the recently used presets.
void SaveLastLook(const MediaParams& set);

/// In a plug-in run that brought no parameters, gives the image editor's picture the last accepted look, and returns
/// that. Otherwise the set is empty: images bring their own looks.
MediaParams ResumeLastLook();
