#pragma once

#include <QString>

#include <exiv2/image.hpp>

/// The metadata of an image or a sidecar, read; null when that fails.
std::unique_ptr<Exiv2::Image> ReadExivFile(const QString& path);
