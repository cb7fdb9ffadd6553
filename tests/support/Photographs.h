#pragma once

// Small image files, and another program's view of their metadata.

#include "support/Files.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

/// Red on the left half and blue on the right.
inline QImage TestPicture(QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(40, 60, 200));
    for (int y = 0; y < size.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), size.width() / 2, qRgb(200, 60, 40));
    return image;
}

/// Runs ExifTool on a file, which it changes in place where the arguments set tags. The values that it prints come
/// back separated by '|'; "-" stands for a missing tag.
inline QString RunExifTool(const QString& path, const QStringList& arguments)
{
    QProcess tool;
    tool.start("exiftool",
               QStringList{"-s3", "-n", "-f", "-m", "-q", "-overwrite_original"} + arguments + QStringList{path});
    EXPECT_TRUE(tool.waitForFinished());
    return QString(tool.readAllStandardOutput()).trimmed().replace('\n', '|');
}

/// Writes an image below the home folder, making its folders, in the format that the name's ending gives; a quality
/// of -1 is the format's default. Returns its path.
inline QString WriteImage(const QString& name, const QImage& image, int quality = -1)
{
    const QString path = HomePath(name);
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(image.save(path, nullptr, quality)) << path.toStdString();
    return path;
}

/// Writes `TestPicture` as a JPEG or PNG below the home folder, and sets tags such as "-Orientation=6" on it.
/// Returns its path.
inline QString WritePhotograph(const QString& name, QSize size = {64, 48}, const QStringList& tags = {})
{
    const QString path = WriteImage(name, TestPicture(size), 95);
    if (!tags.isEmpty())
        RunExifTool(path, tags);
    return path;
}
