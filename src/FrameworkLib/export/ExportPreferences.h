#pragma once

// The export dialog's memory.

#include "FrameworkLib/imageio/ImageWriteOptions.h"

/// The smallest width or height to which an export is resized.
inline constexpr int kMinResizeSide = 8;

/// "-Velumine".
QString DefaultFileSuffix();

/// The choices of the last export; before the first, the desktop as the folder and the source's file type.
ImageWriteOptions LoadExportOptions();

/// While resizing is off, the size that was last used with it stays stored.
void SaveExportOptions(const ImageWriteOptions& options);
