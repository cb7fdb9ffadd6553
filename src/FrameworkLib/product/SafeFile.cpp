#include "FrameworkLib/product/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <filesystem>

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    return ReplaceFileWithPieces(path, std::array{std::string_view(bytes.constData(), bytes.size())}, error);
}

bool ReplaceFileWithPieces(const QString& path, std::span<const std::string_view> pieces, QString* error)
{
    QSaveFile file(path);
    const auto write = [&](std::string_view piece) {
        return file.write(piece.data(), std::ssize(piece)) == std::ssize(piece);
    };

    // Flushed here because `commit` does not notice when the last buffered bytes fail to reach the disk.
    const bool written =
        file.open(QIODevice::WriteOnly) && std::ranges::all_of(pieces, write) && file.flush() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    // Opening a pipe would block, and a device may never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;

    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

bool IsSameFile(const QString& first, const QString& second)
{
    std::error_code ignored;
    return std::filesystem::equivalent(QFile::encodeName(first).toStdString(), QFile::encodeName(second).toStdString(),
                                       ignored);
}
