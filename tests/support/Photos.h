#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

/// Smooth ramps in all three channels.
inline QImage TestPicture(QSize size = {64, 48})
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + 180 * x / size.width(), 40 + 180 * y / size.height(), 120));
    }
    return picture;
}

/// Runs ExifTool on a file and returns the values it prints, separated by '|'; "-" stands for a missing tag.
inline QString RunExifTool(const QString& path, const QStringList& arguments)
{
    QProcess tool;
    tool.start("exiftool", QStringList{"-s3", "-n", "-f", "-m"} + arguments + QStringList{path});
    EXPECT_TRUE(tool.waitForFinished());
    return QString(tool.readAllStandardOutput()).trimmed().replace('\n', '|');
}

/// Writes `TestPicture` as a JPEG or PNG, making its folders, with tags such as "-Orientation=6". Returns the path.
inline QString WritePhoto(const QString& path, const QStringList& tags = {}, QSize size = {64, 48})
{
    QFileInfo(path).dir().mkpath(".");
    EXPECT_TRUE(TestPicture(size).save(path, nullptr, 95));
    if (!tags.isEmpty())
        RunExifTool(path, tags + QStringList{"-overwrite_original"});
    return path;
}
