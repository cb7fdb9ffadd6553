#pragma once

#include <QString>

#include <tiffio.h>

#include <memory>
#include <optional>
#include <string>

/// An open libtiff handle; null when opening failed.
using TiffFile = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

TiffFile OpenTiffForReading(const QString& path);

/// Where a TIFF is written in memory. It must outlive the handle, and is complete once that is closed.
struct TiffMemory {
    std::string bytes;
    std::size_t position = 0;
};

TiffFile OpenTiffForWriting(TiffMemory& memory);

/// A tag with one value, or libtiff's default for it. `T` must be the tag's own type.
template <typename T>
std::optional<T> TiffField(const TiffFile& tiff, ttag_t tag)
{
    T value{};
    return TIFFGetFieldDefaulted(tiff.get(), tag, &value) ? std::optional(value) : std::nullopt;
}
