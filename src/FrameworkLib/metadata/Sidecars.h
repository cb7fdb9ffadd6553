#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QString>

/// "IMG_1.CR2.xmp", the form that we write, and "IMG_1.xmp", which we only read, in the folder of the image itself, not
/// of what a link to it leads to. Empty when the image does not exist.
QString LongSidecarPath(const QString& imagePath);
QString ShortSidecarPath(const QString& imagePath);
QString LongSidecarPath(const MediaItem& item);
QString ShortSidecarPath(const MediaItem& item);

/// Where an image's metadata is read from: its long sidecar, else its short one, else the image itself. A sidecar
/// counts when it is a file with content. The flags, where given, tell which sidecar was found.
QString FindSidecar(const QString& imagePath, bool* longFound = nullptr, bool* shortFound = nullptr);
QString FindSidecar(const MediaItem& item, bool* longFound = nullptr, bool* shortFound = nullptr);
