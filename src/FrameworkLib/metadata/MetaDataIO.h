#pragma once

#include "FrameworkLib/library/ImageMediaItem.h"

/// A photograph's metadata and its XMP sidecar. The photograph itself is never written. Any thread may call these.
namespace MetaDataIO {

/// Gives the item its size, orientation, camera, lens, rating, look and crop; a sidecar's say goes first. False when
/// the size of the file cannot be read; a sidecar or a photograph whose metadata cannot be read only loses what it
/// held. Done before the item joins the library, it causes no change notices.
bool ParseInto(ImageMediaItem& item);

/// The upright size by the file's own metadata; empty when that gives none.
QSize GetPixelSize(const QString& path);

/// Whether a sidecar is written where it would hold no edit that its source, the old sidecar or the photograph, does
/// not hold already.
enum class SidecarWrite { Always, OnChange };

/// Replaces the item's long sidecar by one with its rating, look and crop, and all else that the old sidecar or the
/// photograph held; a link in the sidecar's place is replaced, never followed. The look and crop that the source holds
/// are written anew only where the item has changed them; a rating that nobody gave stays absent. An old sidecar whose
/// XMP cannot be read is kept beside the new one under a name of its own ("IMG_1.CR2.xmp.unreadable"). False, with the
/// old sidecar intact and the cause as a sentence in `cause` where given, when the write cannot be done, when what has
/// the sidecar's name is no XMP file, or when the item cannot be shown (no cause then); true also when nothing needed
/// writing.
bool WriteMetadata(MediaItem& item, QString* cause = nullptr, SidecarWrite when = SidecarWrite::Always);

} // namespace MetaDataIO
