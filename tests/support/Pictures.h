#pragma once

// Pictures for the tests of readers and writers: made by a rule for each pixel, and compared row by row.

#include "ovlib/image/OVImageBuffer.h"

#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

/// An 8-bit RGB picture whose pixels `colour(x, y, random)` gives, row after row from the top, with a random source
/// that `seed` starts.
template <typename Colour>
QImage PictureOf(int width, int height, quint32 seed, Colour&& colour)
{
    QImage picture(width, height, QImage::Format_RGB888);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::array<int, 3> rgb = colour(x, y, random);
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<uchar>(rgb[c]);
        }
    }
    return picture;
}

/// Whether two pictures lie in the same place and hold the same bytes in every row.
inline bool SameRows(const OVImageBuffer& a, const OVImageBuffer& b)
{
    if (a.rect != b.rect || a.bytesPerPixel != b.bytesPerPixel)
        return false;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        if (!std::ranges::equal(a.Row<unsigned char>(y), b.Row<unsigned char>(y)))
            return false;
    }
    return true;
}
