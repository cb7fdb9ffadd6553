#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

#include <QByteArray>

#include <optional>

/// What the markers before the pixels say.
struct JpegHeader {
    Vector2<int> size;   ///< As stored.
    int orientation = 0; ///< 1, 3, 6, 8, or 0 for any other.
};

std::optional<JpegHeader> ReadJpegHeader(const QByteArray& bytes);

/// The bytes of a JPEG file up to the end of its first scan's header, which is all that its header, tables and
/// sampling need; the whole file where its segments cannot be followed that far. Empty when it cannot be read.
std::optional<QByteArray> ReadJpegMarkers(const QString& path);

/// Where the markers of a JPEG made by `EncodeImageBufferToJpeg` end and its coded pixels begin.
int JpegScanOffset(const QByteArray& encoded);

/// What becomes of a picture whose coded pixels are damaged or end early.
enum class JpegDamage {
    Fails,         ///< Such as a camera's preview, which the camera's own data can stand in for.
    FilledWithGrey ///< As libjpeg fills it, up to `kLargestDamagedMegapixels`; beyond, it is refused at once.
};

/// Decodes to 8-bit RGB at the smallest scale, in eighths, that covers `width` x `height` (both ImageIO2::kFullSize
/// for the full size). The pixels stay as stored; orientation and profile go into the organisation. Grey files are
/// refused unless `greyAsColour`, CMYK files always. After a failure `out` may hold a part of the picture. A `sink`
/// that accepts the picture takes its rows instead of `out`, which then stays null. With a `partCount` above one, a
/// large picture may be decoded in a few parts at once, on threads of their own; the rows are the same.
ReadImageResult DecodeJpegFromMemory(const QByteArray& bytes, std::shared_ptr<OVImageBuffer>& out, int width,
                                     int height, const AbortTester* abort, bool greyAsColour = false,
                                     RowBandSink* sink = nullptr, int partCount = 1,
                                     JpegDamage damage = JpegDamage::Fails);

/// Encodes 8-bit RGB without alpha, with its profile. When `model` is a colour JPEG, its quantisation and sampling are
/// used in place of `quality`. All cores take part; the bytes do not depend on their number.
WriteImageResult EncodeImageBufferToJpeg(const OVImageBuffer& image, QByteArray& out, int quality = 100,
                                         const QByteArray& model = {});
