#pragma once

// Small image files, and another program's view of their metadata.

#include "support/Files.h"

#include <QDir>
#include <QImage>
#include <QProcess>

/// Writes a JPEG or PNG below the home folder, red on the left half and blue on the right, and returns its path.
inline QString WritePhotograph(const QString& name, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(40, 60, 200));
    for (int y = 0; y < size.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), size.width() / 2, qRgb(200, 60, 40));

    const QString path = HomePath(name);
    QDir().mkpath(QFileInfo(path).path());
    image.save(path, nullptr, 95);
    return path;
}

/// Runs ExifTool on a file; the values that it prints come back separated by '|'.
inline QString RunExifTool(const QString& path, const QStringList& arguments)
{
    QProcess tool;
    tool.start("exiftool",
               QStringList{"-s3", "-n", "-f", "-m", "-q", "-overwrite_original"} + arguments + QStringList{path});
    tool.waitForFinished();
    return QString(tool.readAllStandardOutput()).trimmed().replace('\n', '|');
}
