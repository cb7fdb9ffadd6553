#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <string_view>

/// Gives the file at `path` the content `bytes` by writing beside it and renaming, so that any failure leaves the old
/// file as it was. The folder must exist. True only when every byte is on disk; otherwise `error`, if given, receives
/// the reason.
[[nodiscard]] bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

/// The same for content that lies in several pieces, or is too large for a byte array.
[[nodiscard]] bool ReplaceFileWithPieces(const QString& path, std::span<const std::string_view> pieces,
                                         QString* error = nullptr);

/// The whole content of a regular file; nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

/// Whether both paths lead to one existing file, through whatever links or letter case.
bool IsSameFile(const QString& first, const QString& second);
