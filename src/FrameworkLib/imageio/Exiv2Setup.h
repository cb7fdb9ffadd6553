#pragma once

/// Makes Exiv2 ready for use from any thread, with our XMP namespace, for the rest of the run. Whoever uses Exiv2 calls
/// it first; it is cheap.
void InitializeExiv2();

/// The Exif orientations that are applied, 1, 3, 6 and 8, stay; the mirrored ones and all else give 0.
constexpr int MapExifOrientation(long value)
{
    return value == 1 || value == 3 || value == 6 || value == 8 ? static_cast<int>(value) : 0;
}
