#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <string_view>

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

/// How an encode that takes the picture's rows as they come meets the one who brings them and the file.
struct JpegRowsAsTheyCome {
    /// Waits until the rows above `bottom` are there; false when they never will be.
    std::function<bool(int bottom)> waitForRows;
    /// The bottom of the rows that are there now, without waiting.
    std::function<int()> readyBottom;
    /// Takes the file's markers, up to its coded pixels, and then the coded pixels piece by piece in order. False
    /// stops the encode.
    std::function<bool(std::string_view markers)> giveMarkers;
    std::function<bool(std::string_view coded)> give;
};

/// Encodes as `EncodeImageBufferToJpeg` does, to the same bytes, but each band of rows as soon as it is there, and
/// hands the file over in order as it is encoded. Aborted where the rows stopped coming or a piece was refused.
WriteImageResult EncodeJpegAsRowsCome(const OVImageBuffer& image, int quality, const QByteArray& model,
                                      const JpegRowsAsTheyCome& rows);

/// Encodes 8-bit RGB without alpha, with its profile. When `model` is a colour JPEG, its quantisation and sampling are
/// used in place of `quality`. All cores take part; the bytes do not depend on their number.
WriteImageResult EncodeImageBufferToJpeg(const OVImageBuffer& image, QByteArray& out, int quality = 100,
                                         const QByteArray& model = {});
