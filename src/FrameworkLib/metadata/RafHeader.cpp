/*
 * Finds the pixel size in a Fujifilm raw file by walking the tagged records of one container.
 * ReadContainer checks the signature and fetches the block that the header points to;
 * ReadRafPixelSize goes through its records until the raw data record or the end. A file that is
 * not of this kind gives no bytes, so the loop never runs and the size stays empty.
 */
#include "FrameworkLib/metadata/RafHeader.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr int kHeaderSize = 100;
constexpr int kContainerPlace = 92; ///< Its offset, then its length.
// At most 16 MiB are read, whatever length the header claims.
constexpr qint64 kLongestContainer = 16 << 20;

enum Tag : quint16 { FullSize = 0x100, CroppedSize = 0x112, ImageSize = 0x121, Layout = 0x130, RawData = 0xC000 };

/// Bytes beyond the end read as 0.
template <typename T>
T RawValue(const QByteArray& bytes, int offset)
{
    // A quint16 read at the last byte gets that byte and a 0, so a cut-off file cannot cause a
    // read outside the buffer.
    return qFromUnaligned<T>(bytes.mid(offset, sizeof(T)).leftJustified(sizeof(T), 0).constData());
}

int BigShort(const QByteArray& bytes, int offset)
{
    return qFromBigEndian(RawValue<quint16>(bytes, offset));
}

int LittleLong(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian(RawValue<qint32>(bytes, offset));
}

QByteArray ReadContainer(const QString& path)
{
    QFile file(path);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(kHeaderSize) : QByteArray();
    if (QString::fromLatin1(header.left(16).constData()).trimmed().compare("FUJIFILMCCD-RAW", Qt::CaseInsensitive) !=
            0 ||
        !file.seek(qFromBigEndian(RawValue<quint32>(header, kContainerPlace))))
        return {};
    return file.read(
        std::min<qint64>(qFromBigEndian(RawValue<quint32>(header, kContainerPlace + 4)), kLongestContainer));
}

} // namespace

QSize ReadRafPixelSize(const QString& path)
{
    const QByteArray container = ReadContainer(path);
    QSize size, croppedSize;
    int layout = 0;

    // After the record count: a tag, a length and the data, over and over.
    for (int at = 4, tag = 0; at < container.size() && tag != RawData; at += 4 + BigShort(container, at + 2)) {
        tag = BigShort(container, at);
        const QByteArray data = container.mid(at + 4, BigShort(container, at + 2));
        if (tag == FullSize || tag == ImageSize) {
            // These two records hold the height first, while the cropped size holds the width
            // first.
            size = {BigShort(data, 2), BigShort(data, 0)};
            if (tag == ImageSize && size.width() == 4284)
                size.setWidth(4287);
        } else if (tag == Layout) {
            // Only the top bit of the first byte counts: 0x80 gives 1, 0x7F gives 0.
            layout = RawValue<quint8>(data, 0) >> 7;
        } else if (tag == CroppedSize) {
            croppedSize = {BigShort(data, 0), BigShort(data, 2)};
        } else if (tag == RawData) {
            // A first number above 10000 is not taken for the width; the size is then read 4 bytes
            // further on.
            const int first = LittleLong(data, 0) > 10000 ? 4 : 0;
            size = {LittleLong(data, first), LittleLong(data, first + 4)};
        }
    }
    // A cropped size wins wherever its record stood. Otherwise a layout of 1 halves the width and
    // doubles the height: 8000 x 3000 becomes 4000 x 6000.
    return croppedSize.isEmpty() ? QSize(size.width() >> layout, size.height() << layout) : croppedSize;
}
