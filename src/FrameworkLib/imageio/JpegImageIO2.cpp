/*
 * Reads JPEG files from memory and writes pictures as JPEG with their metadata. A read of pixels
 * goes through `ReadOrPlaceholder` to `ReadUpright`, which decodes the file as stored and then
 * turns the result; rows go to a sink only when no turning is needed. Both ways of writing start
 * with `PrepareWrite` and handle the markers apart from the coded pixels, because the metadata
 * goes into the markers. Writing as rows come falls back to `WriteImage` when the render ends with
 * another picture.
 */
#include "FrameworkLib/imageio/JpegImageIO2.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/imageio/ExportMetadata.h"
#include "FrameworkLib/imageio/JpegCodec.h"
#include "FrameworkLib/imageio/RowsInProgress.h"
#include "FrameworkLib/product/SafeFile.h"
#include "ovlib/color/ColorManager.h"

#include <QFileInfo>

namespace {

bool LiesOnItsSide(int orientation)
{
    return orientation == 6 || orientation == 8;
}

/// Gives the sink the library's orientation in place of the file's, as `ReadUpright` does for a whole picture.
class OrientedSink final : public RowBandSink {
public:
    OrientedSink(RowBandSink& sink, int orientation) : m_sink(sink), m_orientation(orientation) {}

    bool Begin(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes) override
    {
        PixelOrganization oriented = layout;
        if (m_orientation != 0)
            oriented.orientation = m_orientation;
        return m_sink.Begin(oriented, bounds, sampleBytes);
    }
    OVImageBuffer& BandFor(const IntRect& band) override { return m_sink.BandFor(band); }
    void BandFilled(OVImageBuffer& band) override { m_sink.BandFilled(band); }

private:
    // Not owned: the sink must outlive this object, which `ReadUpright` keeps only until it
    // returns.
    RowBandSink& m_sink;
    int m_orientation;
};

/// With a `sink`, only for a picture that needs no turning.
ReadImageResult ReadUpright(const QString& path, std::shared_ptr<OVImageBuffer>& out, int width, int height,
                            int orientation, int partCount, const AbortTester* abort, bool greyAsColour,
                            RowBandSink* sink = nullptr)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes) {
        const QFileInfo file(path);
        const bool denied = file.exists() && !file.isReadable();
        return ReadImageResult::Failure(ReadFailReason::ReadError,
                                        denied ? ReadFailInfo::AccessDenied : ReadFailInfo::OpenFailed);
    }
    // The caller asks for the size of the upright picture, but the decoder works on the pixels as
    // stored. For orientation 6 and a request of 300 x 200 it is asked for 200 x 300, which the
    // turn makes 300 x 200 again. Only the local copies are swapped.
    if (LiesOnItsSide(orientation))
        std::swap(width, height);
    std::optional<OrientedSink> oriented;
    if (sink)
        oriented.emplace(*sink, orientation);
    const ReadImageResult result =
        DecodeJpegFromMemory(*bytes, out, width, height, abort, greyAsColour, oriented ? &*oriented : nullptr,
                             partCount, JpegDamage::FilledWithGrey);
    if (result.Succeeded() && out && orientation != 0) {
        // The library's orientation, which may come from a sidecar, overrules the file's.
        out->organization.orientation = orientation;
        TurnUpright(*out, orientation, partCount);
    }
    return result;
}

std::shared_ptr<OVImageBuffer> Placeholder(int width, int height)
{
    constexpr int kDefaultSide = 64;
    // A request without area, such as 0 x 200, gets 64 x 64, so that the image is never empty.
    const IntRect requested(0, 0, width, height);
    auto image = std::make_shared<OVImageBuffer>(
        PixelOrganization::RGB(), requested.IsEmpty() ? IntRect(0, 0, kDefaultSide, kDefaultSide) : requested, 1);
    image->Clear();
    return image;
}

} // namespace

ReadImageResult JpegImageIO2::ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                              const AbortTester* abort, bool)
{
    return ReadOrPlaceholder(out, width, height, m_orientationOf ? m_orientationOf(m_path) : 0, partCount, abort,
                             nullptr);
}

ReadImageResult JpegImageIO2::ReadImageInBands(std::shared_ptr<OVImageBuffer>& out, RowBandSink& sink, int partCount,
                                               const AbortTester* abort)
{
    const int orientation = m_orientationOf ? m_orientationOf(m_path) : 0;
    // Turning needs the whole picture in memory, so orientations from 2 up are read without the
    // sink and arrive in `out` alone, while 0 and 1 go on in bands.
    if (orientation > 1)
        return ReadImage(out, partCount, abort);
    return ReadOrPlaceholder(out, kFullSize, kFullSize, orientation, partCount, abort, &sink);
}

ReadImageResult JpegImageIO2::ReadOrPlaceholder(std::shared_ptr<OVImageBuffer>& out, int width, int height,
                                                int orientation, int partCount, const AbortTester* abort,
                                                RowBandSink* sink)
{
    try {
        const ReadImageResult result =
            ReadUpright(m_path, out, width, height, orientation, partCount, abort, GreyAsColour(), sink);
        // Width and height are still those asked for, as `ReadUpright` swaps only its own copies.
        // The failure is returned along with the placeholder, so callers must look at the result
        // and not at whether `out` is set.
        if (!result.Succeeded())
            out = Placeholder(width, height);
        return result;
    } catch (const std::bad_alloc&) {
        // Here `out` ends null and not as a placeholder, since allocating one may be what ran out
        // of memory.
        out.reset();
        return ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::OutOfMemory);
    }
}

ReadImageResult JpegImageIO2::ReadImageSize(Vector2<int>& out, bool applyOrientation)
{
    out = {};
    const std::optional<QByteArray> bytes = ReadWholeFile(m_path);
    if (!bytes)
        return ReadImageResult::Failure();
    const std::optional<JpegHeader> header = ReadJpegHeader(*bytes);
    if (!header)
        return ReadImageResult::Failure(ReadFailReason::DecodeError, ReadFailInfo::HeaderUnreadable);
    out = header->size;
    // The orientation is the one in the file's header, not the one `m_orientationOf` gives. A
    // stored 4000 x 3000 with orientation 6 is reported as 3000 x 4000.
    if (applyOrientation && LiesOnItsSide(header->orientation))
        std::swap(out.x, out.y);
    return ReadImageResult::Success();
}

QByteArray JpegImageIO2::PrepareWrite(const OVImageBuffer& image, const QString& sourcePath, QString& profileName)
{
    const ImageWriteOptions& options = WriteOptions();
    // Only an export with no file type chosen copies the tables of a JPEG source; otherwise, or
    // when the source's markers cannot be read, the model stays empty.
    const bool likeSource = options.fileType == FileType::Unknown && FileTypeOfPath(sourcePath) == FileType::Jpeg;
    // Only its tables and sampling are taken, which stand before its coded pixels.
    QByteArray model = likeSource ? ReadJpegMarkers(sourcePath).value_or(QByteArray()) : QByteArray();

    // Named before a row is encoded, so that the report holds it however the write ends.
    const IccProfileBytes profile = ColorManager::GetProfileBytes(image.organization);
    profileName = profile ? ColorManager::ColorSpaceName(ColorSpaceId::Embedded, profile) : QString();
    // An RGB picture without a profile is named as sRGB, while `profileName` stays empty for the
    // metadata.
    if (image.organization.colorModel == ColorModel::RGB)
        NameWrittenColorSpace(profile ? profileName : ColorManager::ColorSpaceName(ColorSpaceId::SRGB));
    return model;
}

WriteImageResult JpegImageIO2::WriteImage(const OVImageBuffer& image, const QString& targetPath,
                                          const QString& sourcePath, const AbortTester* abort)
{
    QString profileName;
    const QByteArray model = PrepareWrite(image, sourcePath, profileName);
    QByteArray encoded;
    if (const WriteImageResult result = EncodeImageBufferToJpeg(image, encoded, WriteOptions().jpegQuality, model);
        !result.Succeeded())
        return result;
    // A view into `encoded`, which must stay unchanged until `Commit` returns. With a scan offset
    // of 600, bytes 0 to 599 go in as the markers and those from 600 on as the data after them.
    const std::string_view bytes(encoded.constData(), encoded.size());
    const int scan = JpegScanOffset(encoded);
    return ExportMetadata(sourcePath, WriteOptions())
        .Commit(bytes.substr(0, scan), {image.rect.Size(), profileName, true}, targetPath, abort, bytes.substr(scan));
}

WriteImageResult JpegImageIO2::WriteImageAsRowsCome(RowsInProgress& rows, const QString& targetPath,
                                                    const QString& sourcePath, const AbortTester* abort)
{
    const std::shared_ptr<const OVImageBuffer> picture = rows.WaitForPicture(abort);
    if (!picture)
        return abort && abort->IsAborted() ? WriteImageResult::Aborted() : WriteImageResult::Failure();

    QString profileName;
    const QByteArray model = PrepareWrite(*picture, sourcePath, profileName);
    ExportMetadata metadata(sourcePath, WriteOptions());
    const ExportedImage exported{picture->rect.Size(), profileName, true};

    // The file is whole only once the render has ended with this picture.
    WriteImageResult encoded = WriteImageResult::Success();
    std::shared_ptr<const OVImageBuffer> result;
    // Captures locals by reference, so that `encoded` still tells after `CommitImageFileAsMade`
    // returns why the making gave up.
    const ImageFileMaker make = [&](const std::function<bool(std::string_view)>& give) {
        JpegRowsAsTheyCome feed;
        feed.waitForRows = [&](int bottom) { return rows.WaitForRows(bottom, abort); };
        feed.readyBottom = [&] { return rows.ReadyBottom(); };
        feed.giveMarkers = [&](std::string_view markers) {
            // When `Embed` gives nothing, the encoder's markers are passed on as they are.
            // `described` owns the bytes that `give` reads, so it must last until that call
            // returns.
            const std::optional<std::string> described = metadata.Embed(markers, exported);
            return give(described ? std::string_view(*described) : markers);
        };
        feed.give = give;
        encoded = EncodeJpegAsRowsCome(*picture, WriteOptions().jpegQuality, model, feed);
        if (!encoded.Succeeded())
            return false;
        result = rows.WaitForEnd(abort);
        // The same object is required, not equal pixels: if the render ended with another picture,
        // the rows already given are not its result.
        return result == picture;
    };
    const WriteImageResult written =
        CommitImageFileAsMade(targetPath, make, metadata.Options(), abort, WriteImageResult::Aborted());
    // An Aborted that the caller did not ask for is taken to mean that `make` returned false;
    // every other outcome is final.
    if (written.Succeeded() || written.code != ImageResultCode::Aborted || (abort && abort->IsAborted()))
        return written;
    if (!encoded.Succeeded() && encoded.code != ImageResultCode::Aborted)
        return encoded;
    // The rows stopped coming: the render failed, or ended with a picture of its own, which is then written whole.
    result = rows.WaitForEnd(abort);
    // `WriteImage` prepares again, so the colour space named last is that of the final picture.
    return result ? WriteImage(*result, targetPath, sourcePath, abort) : WriteImageResult::Failure();
}
