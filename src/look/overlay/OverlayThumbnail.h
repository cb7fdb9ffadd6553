#pragma once

#include <QImage>
#include <QPixmap>

/// Overlay thumbnails are squares of this side, whatever the shape of the texture.
inline constexpr int kOverlayThumbnailSize = 100;

/// The image file as an sRGB thumbnail, with an alpha channel exactly if the file has one. Null when it cannot be read.
QImage MakeOverlayThumbnail(const QString& imagePath);

/// Shows what is transparent in a thumbnail. One without alpha comes back as it is.
QPixmap CompositeOnCheckerboard(const QPixmap& thumbnail);
