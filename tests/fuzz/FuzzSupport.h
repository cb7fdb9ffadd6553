#pragma once

// What the fuzz targets share: a private home for the run, the look's parameters, and files to hand to readers that
// take a path.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

/// Gives the process a fresh home, data and runtime folder below the temporary folder, English as the user's
/// language, and the look's parameter registry. The fuzz targets' shared LLVMFuzzerInitialize calls it, then
/// `SetUpFuzzTarget`.
void SetUpFuzzProcess();

/// What a target makes once, before its first input. A target with nothing to make defines none.
void SetUpFuzzTarget();

/// A path in the process's own scratch folder.
QString ScratchPath(const QString& relativePath);

/// Writes the input to `path`, replacing what was there, and returns the path.
QString WriteInput(const QString& path, const std::uint8_t* data, std::size_t size);

inline QByteArray InputBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
