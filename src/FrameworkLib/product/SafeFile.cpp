#include "FrameworkLib/product/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);

    // Flushed here because `commit` does not notice when the last buffered bytes fail to reach the disk.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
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
