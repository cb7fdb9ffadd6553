#pragma once

#include "ovlib/geometry/Vector2.h"

#include <QString>

#include <functional>
#include <optional>

/// What the media library knows about a raw file.
struct RawLibraryFacts {
    Vector2<int> pixelSize;  ///< Upright and uncropped; not positive while unknown.
    int exifOrientation = 0; ///< 0 when unknown.
    QString lensModel;
    float focalLength = 0; ///< Millimetres.
};

/// Gives nothing for a path that the library does not hold. It is called on the reading thread, also while the library
/// asks for the file's size, so it must answer from what is stored.
using RawLibraryLookup = std::function<std::optional<RawLibraryFacts>(const QString& path)>;

class DBManager;

/// The lookup that asks `library`, which outlives every reader.
RawLibraryLookup RawFactsFromLibrary(const DBManager& library);
