#pragma once

#include "FrameworkLib/library/ImageMediaItem.h"

/// A photograph's metadata and its XMP sidecar. The photograph itself is never written. Any thread may call these.
namespace MetaDataIO {

/// Gives the item its size, orientation, camera, lens, rating, look and crop; a sidecar's say goes first. False when
/// the file cannot be read; an unreadable sidecar is passed over, and never replaced. Done before the item joins the
/// library, it causes no change notices.
bool ParseInto(ImageMediaItem& item);

/// The upright size by the file's own metadata; empty when that gives none.
QSize GetPixelSize(const QString& path);

/// Replaces the item's long sidecar by one with its rating, look and crop, and all else that the old sidecar or the
/// photograph held. False, with the old sidecar intact, when that cannot be done or the item cannot be shown.
bool WriteMetadata(MediaItem& item);

} // namespace MetaDataIO
