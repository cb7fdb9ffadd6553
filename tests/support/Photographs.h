#pragma once

// Small image files, and another program's view of their metadata.

#include "support/Files.h"

#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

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

/// The largest difference of any of the red, green and blue channels of any pixel, in 8-bit levels; 256 for pictures
/// of different sizes, which fails the test too.
inline int LargestDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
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

/// The ICC profile that a file carries, as ExifTool finds it; empty when there is none.
inline QByteArray EmbeddedProfile(const QString& path)
{
    QProcess tool;
    tool.start("exiftool", {"-b", "-ICC_Profile", path});
    EXPECT_TRUE(tool.waitForFinished());
    return tool.readAllStandardOutput();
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

/// Writes a picture as a JPEG from libjpeg's own encoder, cjpeg, below the home folder, and sets tags on it with
/// ExifTool. Returns its path.
inline QString WriteCjpegPhotograph(const QString& name, const QImage& picture, const QStringList& tags = {})
{
    const QString ppm = WriteImage(name + ".ppm", picture);
    const QString path = HomePath(name);
    EXPECT_EQ(QProcess::execute("cjpeg", {"-quality", "95", "-outfile", path, ppm}), 0) << path.toStdString();
    QFile::remove(ppm);
    if (!tags.isEmpty())
        RunExifTool(path, tags);
    return path;
}

/// `TestPicture` as a TIFF of a kind that photographs are not opened in: "grey", "palette", "cmyk" or "lab" (which is
/// also of floating-point samples), made by libtiff's and libvips's own tools. Returns its path.
inline QString WriteTiffOfKind(const QString& name, const QString& kind)
{
    const QString path = HomePath(name);
    const QString rgb = WriteImage(name + ".png", TestPicture());
    const QString tiff = path + ".rgb.tif";
    EXPECT_EQ(QProcess::execute("vips", {"copy", rgb, tiff}), 0);
    const int made = kind == "grey"      ? QProcess::execute("tiff2bw", {tiff, path})
                     : kind == "palette" ? QProcess::execute("tiffmedian", {tiff, path})
                                         : QProcess::execute("vips", {"colourspace", rgb, path, kind});
    EXPECT_EQ(made, 0) << kind.toStdString();
    QFile::remove(rgb);
    QFile::remove(tiff);
    return path;
}

/// A TIFF header that claims an RGB picture of `side` x `side` pixels, whose pixels are not there: no machine has the
/// memory to read it.
inline QString WriteTiffClaimingSize(const QString& name, quint32 side)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II*\0", 4);
    out << quint32(8);
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    constexpr quint16 kShort = 3, kLong = 4;
    const Entry entries[] = {{256, kLong, side}, {257, kLong, side}, {258, kShort, 8},
                             {259, kShort, 1},   {262, kShort, 2},   {273, kLong, 8},
                             {277, kShort, 3},   {278, kLong, side}, {279, kLong, 1}};
    out << quint16(std::size(entries));
    for (const Entry& entry : entries) {
        out << entry.tag << entry.type << quint32(1);
        if (entry.type == kShort)
            out << quint16(entry.value) << quint16(0);
        else
            out << entry.value;
    }
    out << quint32(0);
    return WriteFile(HomePath(name), bytes);
}
