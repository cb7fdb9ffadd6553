#pragma once

// JPEG files that decoders take but that no good encoder makes: odd quantisation tables, and headers that ask for more
// than the coded pixels hold. Made from the bytes of a JPEG that cjpeg wrote; empty when those are no such JPEG.

#include <QByteArray>
#include <QtEndian>

#include <algorithm>

/// The JPEG with entry `index` (in the file's zigzag order; -1 for all of them) of its `table`th quantisation table,
/// counted from 0 in the order of the file, set to `value`. A value above 255 makes that table one of 16-bit entries.
inline QByteArray WithQuantisationValue(const QByteArray& jpeg, int table, int index, int value)
{
    constexpr int kEntries = 64;
    int segment = -1;
    for (int found = 0; found <= table; ++found) {
        segment = jpeg.indexOf("\xFF\xDB", segment + 1);
        if (segment < 0)
            return {};
    }
    // cjpeg writes each table in a segment of its own: the length, the precision and slot, the entries.
    const auto precision = static_cast<uchar>(jpeg[segment + 4]) >> 4;
    const int entryBytes = precision == 0 ? 1 : 2;
    const int newBytes = value > 255 ? 2 : entryBytes;
    QByteArray entries;
    for (int i = 0; i < kEntries; ++i) {
        const char* at = jpeg.constData() + segment + 5 + i * entryBytes;
        const int old = entryBytes == 1 ? static_cast<uchar>(*at) : qFromBigEndian<quint16>(at);
        const int entry = index < 0 || index == i ? value : old;
        if (newBytes == 2)
            entries.append(static_cast<char>(entry >> 8));
        entries.append(static_cast<char>(entry & 0xFF));
    }
    QByteArray replaced = jpeg.left(segment + 2);
    QByteArray length(2, '\0');
    qToBigEndian(static_cast<quint16>(3 + entries.size()), length.data());
    replaced += length;
    replaced += static_cast<char>((newBytes == 2 ? 0x10 : 0) | (jpeg[segment + 4] & 0x0F));
    replaced += entries;
    replaced += jpeg.mid(segment + 5 + kEntries * entryBytes);
    return replaced;
}

/// The header of the JPEG with the picture's size changed, followed by at most `codedBytes` of its coded pixels and no
/// end marker: what a damaged copy of a file of that size could be.
inline QByteArray ClaimingSize(const QByteArray& jpeg, quint16 width, quint16 height, int codedBytes = 1024)
{
    const int frame = jpeg.indexOf("\xFF\xC0");
    const int scan = jpeg.indexOf("\xFF\xDA");
    if (frame < 0 || scan < frame)
        return {};
    const int coded = scan + 2 + qFromBigEndian<quint16>(jpeg.constData() + scan + 2);
    QByteArray bytes = jpeg.left(std::min(coded + codedBytes, jpeg.size() - 2));
    qToBigEndian(height, bytes.data() + frame + 5);
    qToBigEndian(width, bytes.data() + frame + 7);
    return bytes;
}

/// The JPEG's header and the first `codedBytes` of its coded pixels, without an end marker: a copy cut short.
inline QByteArray HeadOf(const QByteArray& jpeg, int codedBytes)
{
    const int scan = jpeg.indexOf("\xFF\xDA");
    if (scan < 0)
        return {};
    return jpeg.left(scan + 2 + qFromBigEndian<quint16>(jpeg.constData() + scan + 2) + codedBytes);
}
