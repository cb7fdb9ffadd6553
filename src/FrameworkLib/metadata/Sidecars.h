#pragma once

#include <QString>

/// "IMG_1.CR2.xmp", the form that we write, and "IMG_1.xmp", which we only read. Empty when the image does not exist.
QString LongSidecarPath(const QString& imagePath);
QString ShortSidecarPath(const QString& imagePath);

/// Where an image's metadata is read from: its long sidecar, else its short one, else the image itself.
QString FindSidecar(const QString& imagePath);
