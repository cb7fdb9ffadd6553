#pragma once

#include <QString>

#include <exiv2/image.hpp>

/// How reading the metadata of a file went.
enum class ExivReadOutcome {
    Read,
    CannotOpen, ///< The library knows no such type of file, the file cannot be read, or its metadata is damaged.
    NotGood,    ///< The library opened it, but does not take it for a good file of its type.
    Malformed,  ///< An XMP file that the library reads as empty, since its XML is broken.
};

struct ExivFileRead {
    std::unique_ptr<Exiv2::Image> image; ///< Only when read.
    ExivReadOutcome outcome = ExivReadOutcome::CannotOpen;
};

/// The metadata of an image or a sidecar.
ExivFileRead OpenExivFile(const QString& path);

/// The same; null unless it was read.
std::unique_ptr<Exiv2::Image> ReadExivFile(const QString& path);
