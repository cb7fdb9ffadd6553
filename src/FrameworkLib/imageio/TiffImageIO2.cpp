/*
 * Reads RGB TIFFs into picture buffers and writes pictures as TIFFs with a profile and metadata. A
 * read checks the tags before it allocates, then takes scanlines, tiles or libtiff's own RGBA
 * reduction. A write picks the compression first, because that decides the path: uncompressed rows
 * can go to the file straight from the picture, even while it is being rendered, behind a head
 * made in advance. Other pictures are laid out whole in memory, and the metadata is then put into
 * a shrunk copy of the layout where its strips allow that. Each faster path gives nothing when its
 * conditions fail, and the next one takes over.
 */
#include "FrameworkLib/imageio/TiffImageIO2.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/imageio/ExportMetadata.h"
#include "FrameworkLib/imageio/PagesBroughtIn.h"
#include "FrameworkLib/imageio/RowsInProgress.h"
#include "FrameworkLib/imageio/TiffFile.h"
#include "FrameworkLib/imageio/TiffStrips.h"
#include "ovlib/color/ColorManager.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Short = std::uint16_t;

constexpr int kRgbSamples = 3;
constexpr int kRgbaSamples = 4;
constexpr auto kPixelsUnreadable =
    ReadImageResult::Failure(ReadFailReason::DecodeError, ReadFailInfo::PixelsUnreadable);

// Both tags are unsigned 32-bit values while the buffers count in int, so they are brought into
// that range here. A missing tag or a zero gives nothing, and the callers then fail before a
// buffer is made.
std::optional<Vector2<int>> SizeOf(const TiffFile& tiff)
{
    const auto width = TiffField<std::uint32_t>(tiff, TIFFTAG_IMAGEWIDTH);
    const auto height = TiffField<std::uint32_t>(tiff, TIFFTAG_IMAGELENGTH);
    if (!width || !height || SaturateToInt(std::int64_t{*width}) < 1 || SaturateToInt(std::int64_t{*height}) < 1)
        return std::nullopt;
    return Vector2<int>(SaturateToInt(std::int64_t{*width}), SaturateToInt(std::int64_t{*height}));
}

// A fourth sample is taken as alpha. The colours count as sRGB unless the file carries a profile;
// its bytes belong to the libtiff handle, so they are used while that is open.
PixelOrganization OrganizationOf(const TiffFile& tiff, int samples)
{
    PixelOrganization organization = PixelOrganization::RGB(samples >= kRgbaSamples, ColorSpaceId::SRGB);
    std::uint32_t size = 0;
    unsigned char* profile = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &size, &profile))
        AdoptProfile(organization, {profile, profile + size});
    return organization;
}

/// What makes a file one that is not opened; `RefusedKind::None` for an RGB file of 8 or 16 bits.
RefusedKind RefusalOf(const TiffFile& tiff, Short photometric, int bits, int samples)
{
    switch (photometric) {
    case PHOTOMETRIC_RGB:
        break;
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        // Grey deeper than 16 bits is told as a depth and not as grey, which also keeps it from
        // the grey-as-colour path of `ReadImageScaled`.
        return bits <= 16 ? RefusedKind::Greyscale : RefusedKind::OtherDepth;
    case PHOTOMETRIC_PALETTE:
        return RefusedKind::Palette;
    case PHOTOMETRIC_SEPARATED:
        return RefusedKind::Cmyk;
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB:
        return RefusedKind::Lab;
    default:
        return RefusedKind::OtherColorModel;
    }
    // From here on the file is RGB, and what counts is how its samples are stored. A tag without a
    // value compares unequal, so it refuses nothing here.
    if (TiffField<Short>(tiff, TIFFTAG_SAMPLEFORMAT) == SAMPLEFORMAT_IEEEFP)
        return RefusedKind::FloatingPoint;
    if (bits != 8 && bits != 16)
        return RefusedKind::OtherDepth;
    if (TiffField<Short>(tiff, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE)
        return RefusedKind::SeparatePlanes;
    // More than four samples are no refusal: `ReadImageScaled` sends such files through
    // `ReadAsRgba`.
    return samples < kRgbSamples ? RefusedKind::OtherColorModel : RefusedKind::None;
}

// The three kinds named here concern how samples are stored. The answer only chooses which
// information goes with a refusal.
bool IsColorModel(RefusedKind kind)
{
    return kind != RefusedKind::SeparatePlanes && kind != RefusedKind::FloatingPoint && kind != RefusedKind::OtherDepth;
}

/// For files with further channels, which libtiff reduces to 8-bit RGBA.
ReadImageResult ReadAsRgba(const TiffFile& tiff, OVImageBuffer& image)
{
    image.organization.orientation = 1;
    // libtiff writes one 32-bit word per pixel, so the buffer needs four channels of one byte, as
    // both callers make it. Top-left is asked for because libtiff otherwise puts the bottom row
    // first. The last argument makes it stop at the first error, so that a damaged file fails
    // instead of giving a picture with holes.
    const bool read = TIFFReadRGBAImageOriented(tiff.get(), image.Width(), image.Height(),
                                                image.At<std::uint32_t>(0, 0), ORIENTATION_TOPLEFT, 1);
    return read ? ReadImageResult::Decoded() : kPixelsUnreadable;
}

/// A read is cancelled after every second row.
constexpr int kReadRowsPerAbortTest = 2;

ReadImageResult ReadScanlines(const TiffFile& tiff, OVImageBuffer& image, const AbortTester* abort)
{
    // libtiff writes as many bytes as the file's tags say, whatever the buffer holds, so a longer
    // row would run past its end. A row of 100 pixels with three 16-bit samples needs 600 bytes.
    if (TIFFScanlineSize(tiff.get()) > image.rowBytes)
        return kPixelsUnreadable;
    for (int y = 0; y < image.Height(); ++y) {
        if (TIFFReadScanline(tiff.get(), image.At<unsigned char>(0, y), y) < 0)
            return kPixelsUnreadable;
        if (ShouldStopAtRow(abort, image.rect, y, kReadRowsPerAbortTest))
            return ReadImageResult::Aborted();
    }
    return ReadImageResult::Decoded();
}

/// Each tile is decoded whole and copied into its place; those at the right and bottom edges reach past the picture.
ReadImageResult ReadTiles(const TiffFile& tiff, OVImageBuffer& image, const AbortTester* abort)
{
    const int tileWidth = SaturateToInt(std::int64_t{TiffField<std::uint32_t>(tiff, TIFFTAG_TILEWIDTH).value_or(0)});
    const int tileHeight = SaturateToInt(std::int64_t{TiffField<std::uint32_t>(tiff, TIFFTAG_TILELENGTH).value_or(0)});
    // The copies below read up to `tileWidth` pixels from each of up to `tileHeight` rows, so the
    // tile that libtiff decodes must be at least that large. A missing tile tag has become 0 and
    // fails here too, before it could keep the loops from advancing.
    const tmsize_t tileRowBytes = TIFFTileRowSize(tiff.get());
    if (tileWidth < 1 || tileHeight < 1 || tileRowBytes < tmsize_t{tileWidth} * image.bytesPerPixel ||
        TIFFTileSize(tiff.get()) < tileRowBytes * tileHeight)
        return kPixelsUnreadable;

    std::vector<unsigned char> tile(std::size_t(TIFFTileSize(tiff.get())));
    for (int top = 0; top < image.Height(); top += tileHeight) {
        if (ShouldStopAtRow(abort, image.rect, 0)) // Asked at every row of tiles.
            return ReadImageResult::Aborted();
        const int rows = std::min(tileHeight, image.Height() - top);
        for (int left = 0; left < image.Width(); left += tileWidth) {
            if (TIFFReadTile(tiff.get(), tile.data(), std::uint32_t(left), std::uint32_t(top), 0, 0) < 0)
                return kPixelsUnreadable;
            // In a picture 1000 wide with tiles of 256, the fourth tile starts at 768 and gives
            // 232 pixels; the rest of its row is padding.
            const std::size_t bytes = std::size_t(std::min(tileWidth, image.Width() - left)) * image.bytesPerPixel;
            for (int row = 0; row < rows; ++row)
                std::copy_n(&tile[std::size_t(row * tileRowBytes)], bytes, image.At<unsigned char>(left, top + row));
        }
    }
    return ReadImageResult::Decoded();
}

ReadImageResult ReadRgb(const TiffFile& tiff, OVImageBuffer& image, int partCount, const AbortTester* abort)
{
    const ReadImageResult read =
        TIFFIsTiled(tiff.get()) ? ReadTiles(tiff, image, abort) : ReadScanlines(tiff, image, abort);
    if (!read.Succeeded())
        return read;

    // White is what the file states, within what the sample type can hold. A 16-bit file that
    // states 1023 keeps 1023, an 8-bit file that states 1023 is held to the 8-bit maximum, and a
    // stated 0 means the full range.
    const int fullRange = image.bytesPerChannel == 1 ? kMaxValue8 : kMaxValue16;
    const int stated = TiffField<Short>(tiff, TIFFTAG_MAXSAMPLEVALUE).value_or(0);
    image.maxValue = stated > 0 ? std::min(stated, fullRange) : fullRange;
    image.organization.orientation = TiffField<Short>(tiff, TIFFTAG_ORIENTATION).value_or(ORIENTATION_TOPLEFT);
    // Turned after the last row is in, since both readers place rows and tiles by the stored width
    // and height.
    TurnUpright(image, image.organization.orientation, partCount);
    return ReadImageResult::Decoded();
}

// "Original" takes over the source's own scheme where the source is a TIFF that opens and libtiff
// can encode that scheme for this depth; otherwise it falls back to deflate, as "ZIP" does. Any
// other choice writes uncompressed. The choice is compared in upper case, so its spelling may vary
// in case.
Short CompressionFor(const ImageWriteOptions& options, const QString& sourcePath, const OVImageBuffer& image)
{
    const QString choice = options.tiffCompression.toUpper();
    if (choice == "ORIGINAL" && FileTypeOfPath(sourcePath) == FileType::Tiff) {
        const TiffFile source = OpenTiffForReading(sourcePath);
        // 0 stands for an unreadable source; no codec has that number, so the check below turns it
        // down.
        const Short own = source ? TiffField<Short>(source, TIFFTAG_COMPRESSION).value_or(0) : 0;
        // libtiff can only decode old-style JPEG, and its JPEG codec takes no 16-bit samples.
        const bool canEncode = own != COMPRESSION_OJPEG && (own != COMPRESSION_JPEG || image.bytesPerChannel == 1);
        if (canEncode && TIFFIsCODECConfigured(own))
            return own;
    }
    return choice == "ZIP" || choice == "ORIGINAL" ? COMPRESSION_DEFLATE : COMPRESSION_NONE;
}

// Must come before the strip size is asked for: `TIFFDefaultStripSize` works from the width, the
// samples and the compression set here. `ROWSPERSTRIP` is left to the writers, as each cuts its
// strips in its own way.
void WriteLayout(TIFF* tiff, const OVImageBuffer& image, Short compression)
{
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8 * image.bytesPerChannel);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, image.pixelStep);
    if (image.pixelStep > 3) {
        // What the samples after red, green and blue are: the alpha is not multiplied into the colours.
        std::vector<Short> extra(std::size_t(image.pixelStep - 3), EXTRASAMPLE_UNSPECIFIED);
        // Without alpha a fourth sample stays unspecified, so that readers do not take filler for
        // transparency.
        if (image.organization.hasAlpha)
            extra.front() = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<Short>(extra.size()), extra.data());
    }
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.Width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.Height());
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // As the metadata says; readers require them.
    constexpr float kDotsPerInch = 300;
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kDotsPerInch);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kDotsPerInch);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

WriteImageResult WriteScanlines(TIFF* tiff, const OVImageBuffer& image, const AbortTester* abort)
{
    // The 0 lets libtiff choose, which matters for codecs that need strips of a certain height,
    // such as JPEG with its blocks.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));

    // An encoder may change the row that it is given.
    std::vector<unsigned char> row(std::size_t(image.Width()) * image.bytesPerPixel);
    for (int y = 0; y < image.Height(); ++y) {
        if (ShouldStopAtRow(abort, image.rect, y))
            return WriteImageResult::Aborted();
        // libtiff counts rows from 0, the picture from `rect.top`: with a top of 200, scanline 3
        // is row 203.
        std::ranges::copy(image.Row<unsigned char>(image.rect.top + y), row.begin());
        if (TIFFWriteScanline(tiff, row.data(), y) < 0)
            return WriteImageResult::Failure(WriteFailReason::EncodeError);
    }
    // The last strip may still lie in libtiff's buffer. Flushing it here lets a failure be told,
    // as `TIFFClose` returns nothing.
    return TIFFFlush(tiff) ? WriteImageResult::Success() : WriteImageResult::Failure(WriteFailReason::EncodeError);
}

/// Uncompressed strips are the picture's own rows, so they go to libtiff as they lie, without a copy; the file is the
/// same as one written a scanline at a time.
WriteImageResult WriteUncompressedStrips(TIFF* tiff, const OVImageBuffer& image, const AbortTester* abort)
{
    // At least one row, or the loop over the strips would not advance.
    const int rows = std::max(static_cast<int>(TIFFDefaultStripSize(tiff, 0)), 1);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);

    const std::size_t rowBytes = std::size_t(image.Width()) * image.bytesPerPixel;
    // A strip can be handed over in place when no padding lies between its rows, or when it has
    // just one row. Otherwise its rows are first gathered into a block without padding.
    const bool contiguous = rows == 1 || std::size_t(image.rowBytes) == rowBytes;
    std::vector<unsigned char> gathered(contiguous ? 0 : rowBytes * std::size_t(rows));
    for (int top = 0, strip = 0; top < image.Height(); top += rows, ++strip) {
        if (ShouldStopAtRow(abort, image.rect, top))
            return WriteImageResult::Aborted();
        // The last strip holds what is left: 1000 rows in strips of 300 end with one of 100.
        const int count = std::min(rows, image.Height() - top);
        const unsigned char* samples = image.Row<unsigned char>(image.rect.top + top).data();
        if (!contiguous) {
            for (int y = 0; y < count; ++y)
                std::ranges::copy(image.Row<unsigned char>(image.rect.top + top + y), &gathered[y * rowBytes]);
            samples = gathered.data();
        }
        // A raw write passes by the encoder and swaps no bytes. That suits 16-bit samples because
        // the file was opened in the machine's own byte order. libtiff only reads the samples, so
        // the const may be cast away.
        const auto bytes = static_cast<tmsize_t>(rowBytes * std::size_t(count));
        if (TIFFWriteRawStrip(tiff, std::uint32_t(strip), const_cast<unsigned char*>(samples), bytes) != bytes)
            return WriteImageResult::Failure(WriteFailReason::EncodeError);
    }
    return TIFFFlush(tiff) ? WriteImageResult::Success() : WriteImageResult::Failure(WriteFailReason::EncodeError);
}

QByteArray Deflate(const OVImageBuffer& strip)
{
    QByteArray samples;
    samples.reserve(SaturateToInt(static_cast<std::int64_t>(strip.ByteCount())));
    // Row by row, which leaves out any padding between the rows: the strip must hold nothing but
    // samples.
    for (int y = strip.rect.top; y < strip.rect.bottom; ++y)
        samples.append(strip.At<char>(strip.rect.left, y), strip.Width() * strip.bytesPerPixel);

    // Qt puts the length in front of the zlib stream.
    return qCompress(samples).remove(0, sizeof(quint32));
}

/// Deflating is by far the slowest part of an export, and libtiff would do it on one core.
WriteImageResult WriteDeflatedStrips(TIFF* tiff, const OVImageBuffer& image, const AbortTester* abort)
{
    constexpr int kStripBytes = 1 << 18;
    // About 256 KiB of samples per strip. A picture 4000 wide with 6 bytes a pixel has rows of
    // 24000 bytes, so 10 rows go into a strip; a row longer than the limit gets a strip of its
    // own. The division needs a width above 0, which `Write` has checked.
    const int rows = std::max(kStripBytes / (image.Width() * image.bytesPerPixel), 1);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows);

    const auto isAborted = [abort] { return abort && abort->IsAborted(); };
    std::vector<QByteArray> strips = EncodeBands(
        image, rows, [&](const OVImageBuffer& strip) { return isAborted() ? QByteArray() : Deflate(strip); });
    // Bands met after a cancel come back empty. The cancel is asked about first, so that they are
    // not taken for encoding failures below.
    if (isAborted())
        return WriteImageResult::Aborted();
    for (std::uint32_t i = 0; i < strips.size(); ++i) {
        // Moved out of the list, so that the memory of each strip is given back once it is
        // written.
        QByteArray strip = std::move(strips[i]);
        if (strip.isEmpty() || TIFFWriteRawStrip(tiff, i, strip.data(), strip.size()) < 0)
            return WriteImageResult::Failure(WriteFailReason::EncodeError);
    }
    return TIFFFlush(tiff) ? WriteImageResult::Success() : WriteImageResult::Failure(WriteFailReason::EncodeError);
}

/// Uncompressed strips that are the picture's rows as they lie go to the file from the picture itself, after the head
/// that the metadata writer makes of a TIFF whose strips are stand-ins of two bytes: the file is the one that laying
/// the whole picture out in memory gives, without that copy of it. The head, cut before the stand-ins, is what this
/// gives; nothing where the picture, its strips or its metadata are not so, and the whole layout then writes it.
/// The stand-ins are the strips' own first bytes, or zeros for rows that are not there yet: the head is the same.
std::optional<std::string> HeadBeforeRows(const OVImageBuffer& image, const std::function<TiffFile(TiffMemory&)>& open,
                                          ExportMetadata& metadata, const ExportedImage& exported, bool rowsThere)
{
    constexpr tmsize_t kStandInBytes = 2;
    const std::size_t rowBytes = std::size_t(image.Width()) * image.bytesPerPixel;
    // The rows are later given as one block, so no padding may lie between them. A single row has
    // nothing after it to skip.
    if (std::size_t(image.rowBytes) != rowBytes && image.Height() > 1)
        return std::nullopt;
    TiffMemory memory;
    TiffFile tiff = open(memory);
    if (!tiff)
        return std::nullopt;
    const int rows = std::max(static_cast<int>(TIFFDefaultStripSize(tiff.get(), 0)), 1);
    TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, rows);

    // This takes only the address. While the picture is being rendered its samples are not read
    // here, since another thread may be writing them.
    const auto* samples = image.Row<unsigned char>(image.rect.top).data();
    std::vector<std::uint32_t> lengths;
    std::array<unsigned char, kStandInBytes> zeros{};
    for (int top = 0; top < image.Height(); top += rows) {
        const std::size_t length = rowBytes * std::size_t(std::min(rows, image.Height() - top));
        // The metadata writer would put a byte after an odd strip.
        if (length % 2 != 0 || length > UINT32_MAX)
            return std::nullopt;
        // The strip's own first bytes, as the metadata writer sees them in a shrunk layout of the whole file.
        auto* first = rowsThere ? const_cast<unsigned char*>(samples + std::size_t(top) * rowBytes) : zeros.data();
        if (TIFFWriteRawStrip(tiff.get(), std::uint32_t(lengths.size()), first, kStandInBytes) != kStandInBytes)
            return std::nullopt;
        lengths.push_back(std::uint32_t(length));
    }
    if (!TIFFFlush(tiff.get()))
        return std::nullopt;
    // Closed first, because the bytes are complete only then.
    tiff.reset();

    const std::optional<TiffStrips> strips = TiffStrips::ForStandIns(memory.bytes, std::move(lengths));
    std::optional<std::string> head = strips ? metadata.Embed(memory.bytes, exported) : std::nullopt;
    const std::optional<std::size_t> length = head ? strips->Fit(*head) : std::nullopt;
    if (!length)
        return std::nullopt;
    head->resize(*length);
    return head;
}

/// Writes the head that `HeadBeforeRows` makes and then the picture's rows as they lie: at once, or, for a picture that
/// `rows` tells is still being rendered, as they come, the head going to the file first. Aborted where the rows stopped
/// coming or the render ended with another picture.
std::optional<WriteImageResult> WriteHeadBeforeRows(const OVImageBuffer& image, RowsInProgress* rows,
                                                    const std::function<TiffFile(TiffMemory&)>& open,
                                                    ExportMetadata& metadata, const ExportedImage& exported,
                                                    const QString& targetPath, const AbortTester* abort)
{
    const std::optional<std::string> head = HeadBeforeRows(image, open, metadata, exported, rows == nullptr);
    if (!head)
        return std::nullopt;
    const std::size_t rowBytes = std::size_t(image.Width()) * image.bytesPerPixel;
    const auto* samples = reinterpret_cast<const char*>(image.Row<unsigned char>(image.rect.top).data());
    if (!rows) {
        // One view can cover the whole picture because `HeadBeforeRows` has turned down rows with
        // padding between them.
        const std::string_view rowsAsTheyLie(samples, rowBytes * std::size_t(image.Height()));
        return CommitImageFile(targetPath, {*head, rowsAsTheyLie}, metadata.Options(), abort);
    }
    // Rows are handed over a few MiB at a time, as many as are there.
    constexpr std::size_t kLeastHandOver = std::size_t{4} << 20;
    // Rows of 24000 bytes make this 174. A row longer than the limit still gives 1, so that each
    // turn moves on.
    const int leastRows = int(std::max<std::size_t>(kLeastHandOver / std::max<std::size_t>(rowBytes, 1), 1));
    const ImageFileMaker make = [&](const std::function<bool(std::string_view)>& give) {
        if (!give(*head))
            return false;
        for (int top = image.rect.top; top < image.rect.bottom;) {
            // Held to the picture's bottom, as a wait for rows below it would not be met.
            if (!rows->WaitForRows(std::min(top + leastRows, image.rect.bottom), abort))
                return false;
            // More rows may have come than were waited for, and they all go in this turn. If 174
            // were asked for and 900 are there, the next turn starts at 900.
            const int bottom = std::min(rows->ReadyBottom(), image.rect.bottom);
            if (!give({samples + std::size_t(top - image.rect.top) * rowBytes, std::size_t(bottom - top) * rowBytes}))
                return false;
            top = bottom;
        }
        // Compared by address: the file holds the rows of `image`, so it may stand only if the
        // render ended with that very picture. A failure gives null and fails the comparison too.
        return rows->WaitForEnd(abort).get() == &image;
    };
    return CommitImageFileAsMade(targetPath, make, metadata.Options(), abort, WriteImageResult::Aborted());
}

} // namespace

// The wanted size is not used: the picture comes at full size. The tags are judged before the
// buffer is made, so a refused file costs no memory for pixels, and `out` is left alone until
// then.
ReadImageResult TiffImageIO2::ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int partCount,
                                              const AbortTester* abort, bool)
{
    const TiffFile tiff = OpenTiffForReading(m_path);
    if (!tiff)
        return ReadImageResult::Failure(ReadFailReason::ReadError);

    const std::optional<Vector2<int>> size = SizeOf(tiff);
    std::optional<Short> photometric = TiffField<Short>(tiff, TIFFTAG_PHOTOMETRIC);
    const int bits = TiffField<Short>(tiff, TIFFTAG_BITSPERSAMPLE).value_or(0);
    // JPEG compression stores RGB as YCbCr, and gives it back as RGB when asked to.
    if (photometric == PHOTOMETRIC_YCBCR && TiffField<Short>(tiff, TIFFTAG_COMPRESSION) == COMPRESSION_JPEG &&
        TIFFSetField(tiff.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
        photometric = PHOTOMETRIC_RGB;
    const int samples = TiffField<Short>(tiff, TIFFTAG_SAMPLESPERPIXEL).value_or(0);
    if (!size || !photometric)
        return ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::HeaderUnreadable);
    if (const RefusedKind refused = RefusalOf(tiff, *photometric, bits, samples); refused != RefusedKind::None) {
        // Grey files are read as colour only where that is switched on. Every other refusal ends
        // here.
        if (refused != RefusedKind::Greyscale || !GreyAsColour())
            return ReadImageResult::Refused(refused, IsColorModel(refused) ? ReadFailInfo::UnsupportedColorModel
                                                                           : ReadFailInfo::None);
        try {
            // Grey comes out as 8-bit RGBA marked as sRGB, whatever its depth in the file. The
            // size is the file's own claim and may ask for more memory than there is, hence the
            // catch.
            out = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(true, ColorSpaceId::SRGB),
                                                  IntRect({0, 0}, *size), 1);
            return ReadAsRgba(tiff, *out);
        } catch (const std::bad_alloc&) {
            return ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::OutOfMemory);
        }
    }

    try {
        // A file with five 16-bit samples comes as 8-bit RGBA, so its buffer has one byte a
        // channel. With three or four samples the depth is kept: 16 bits give 2 bytes, and
        // `RefusalOf` has let no depth but 8 and 16 through.
        const bool reduced = samples > kRgbaSamples;
        out = std::make_shared<OVImageBuffer>(OrganizationOf(tiff, samples), IntRect({0, 0}, *size),
                                              reduced ? 1 : bits / 8);
        return reduced ? ReadAsRgba(tiff, *out) : ReadRgb(tiff, *out, partCount, abort);
    } catch (const std::bad_alloc&) {
        return ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::OutOfMemory);
    }
}

ReadImageResult TiffImageIO2::ReadImageSize(Vector2<int>& out, bool)
{
    const TiffFile tiff = OpenTiffForReading(m_path);
    // `SizeOf` reads through the handle, so it is asked only when the file has opened. No pixels
    // are decoded.
    const std::optional<Vector2<int>> size = tiff ? SizeOf(tiff) : std::nullopt;
    if (!size)
        return ReadImageResult::Failure(ReadFailReason::ReadError);
    out = *size;
    return ReadImageResult::Success();
}

WriteImageResult TiffImageIO2::WriteImage(const OVImageBuffer& image, const QString& targetPath,
                                          const QString& sourcePath, const AbortTester* abort)
{
    return Write(image, targetPath, sourcePath, abort, nullptr);
}

WriteImageResult TiffImageIO2::WriteImageAsRowsCome(RowsInProgress& rows, const QString& targetPath,
                                                    const QString& sourcePath, const AbortTester* abort)
{
    // Held until the end of this call, as `Write` works on a reference to the picture.
    const std::shared_ptr<const OVImageBuffer> picture = rows.WaitForPicture(abort);
    if (!picture)
        return abort && abort->IsAborted() ? WriteImageResult::Aborted() : WriteImageResult::Failure();
    const WriteImageResult written = Write(*picture, targetPath, sourcePath, abort, &rows);
    // An abort that the caller did not ask for comes from `WriteHeadBeforeRows`. Any other outcome
    // is final, whether success or failure.
    if (written.code != ImageResultCode::Aborted || (abort && abort->IsAborted()))
        return written;
    // The rows stopped coming: the render failed, or ended with a picture of its own, which is then written whole.
    const std::shared_ptr<const OVImageBuffer> result = rows.WaitForEnd(abort);
    // This write starts from the beginning, with the finished result and no rows to wait for.
    return result ? WriteImage(*result, targetPath, sourcePath, abort) : WriteImageResult::Failure();
}

// Tries the paths in order of how little memory they need. `rows` is null for a finished picture;
// otherwise no sample may be read before `rows` says that it is there. The try covers the whole
// body, so running out of memory becomes an encoding failure.
WriteImageResult TiffImageIO2::Write(const OVImageBuffer& picture, const QString& targetPath, const QString& sourcePath,
                                     const AbortTester* abort, RowsInProgress* rows)
try {
    const OVImageBuffer& image = picture;
    if (image.organization.colorModel != ColorModel::RGB || image.bytesPerChannel > 2 || image.rect.IsEmpty())
        return WriteImageResult::Failure();

    ExportMetadata metadata(sourcePath, WriteOptions());
    // The picture's own profile goes first, as it describes the samples being written; the
    // source's is used only where the picture gives none.
    IccProfileBytes profile = ColorManager::GetProfileBytes(image.organization);
    if (!profile)
        profile = metadata.SourceProfile();
    const Short compression = CompressionFor(WriteOptions(), sourcePath, image);
    const auto open = [&](TiffMemory& memory) {
        TiffFile tiff = OpenTiffForWriting(memory);
        if (!tiff)
            return tiff;
        if (profile)
            TIFFSetField(tiff.get(), TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(profile->size()), profile->data());
        if (WriteOptions().metadataMode == MetadataMode::All)
            TIFFSetField(tiff.get(), TIFFTAG_SOFTWARE, ExportCreatorText().constData());
        WriteLayout(tiff.get(), image, compression);
        return tiff;
    };
    // Every tag that a JPEG export keeps, though TIFF readers warn of those they do not know, such as a rating.
    const QString profileName = profile ? ColorManager::ColorSpaceName(ColorSpaceId::Embedded, profile) : QString();
    const ExportedImage exported{image.rect.Size(), profileName, false};

    // Uncompressed strips have lengths that follow from the picture's size alone, so a head can be
    // made before the samples exist. Compressed lengths are known only after encoding.
    if (compression == COMPRESSION_NONE) {
        if (std::optional<WriteImageResult> written =
                WriteHeadBeforeRows(image, rows, open, metadata, exported, targetPath, abort))
            return *written;
    }
    // The whole layout needs the whole picture.
    if (rows) {
        const std::shared_ptr<const OVImageBuffer> result = rows->WaitForEnd(abort);
        if (!result)
            return abort && abort->IsAborted() ? WriteImageResult::Aborted() : WriteImageResult::Failure();
        // The profile, compression and layout above were made for `picture`, so another result
        // starts over with its own. With `rows` null this happens once at most.
        if (result.get() != &picture)
            return Write(*result, targetPath, sourcePath, abort, nullptr);
    }
    TiffMemory memory;
    constexpr std::size_t kRoomForTags = 1 << 20;
    // Reserved before the next two lines, which take the address and capacity of this block. It
    // also spares the string from growing step by step as libtiff appends.
    memory.bytes.reserve(image.ByteCount() + kRoomForTags);
    AdviseHugePages(memory.bytes.data(), memory.bytes.capacity());
    std::optional<PagesBroughtIn> pages(std::in_place, memory.bytes.data(), memory.bytes.capacity());
    TiffFile tiff = open(memory);
    if (!tiff)
        return WriteImageResult::Failure();

    // A source's own scheme may be either of the two codes; both mean zlib streams, which is what
    // `Deflate` makes.
    const bool deflates = compression == COMPRESSION_DEFLATE || compression == COMPRESSION_ADOBE_DEFLATE;
    const WriteImageResult result = deflates ? WriteDeflatedStrips(tiff.get(), image, abort)
                                    : compression == COMPRESSION_NONE
                                        ? WriteUncompressedStrips(tiff.get(), image, abort)
                                        : WriteScanlines(tiff.get(), image, abort);
    if (!result.Succeeded())
        return result;
    // Closing the handle completes the bytes. `pages` goes next, because it was given the address
    // of bytes that are reworked from here on.
    tiff.reset();
    pages.reset();

    if (const std::optional<TiffStrips> strips = TiffStrips::Find(memory.bytes)) {
        // The metadata writer would copy the whole picture into a file of its own.
        strips->Shrink(memory.bytes);
        std::optional<std::string> head = metadata.Embed(memory.bytes, exported);
        // Restored whether or not a head was made: both the samples below and the last `Commit`
        // need the full bytes.
        strips->Restore(memory.bytes);
        if (head) {
            // The head is cut where the samples begin, and these then follow from the layout in
            // memory, so the two are never joined in a further copy.
            if (const std::optional<std::size_t> length = strips->Fit(*head)) {
                return CommitImageFile(targetPath,
                                       {std::string_view(*head).substr(0, *length), strips->Samples(memory.bytes)},
                                       metadata.Options(), abort);
            }
        }
    }
    // Reached when the strips were not found, the metadata could not be put in or the head did not
    // fit. The metadata writer then works on the whole file.
    return metadata.Commit(memory.bytes, exported, targetPath, abort);
} catch (const std::exception&) {
    return WriteImageResult::Failure(WriteFailReason::EncodeError);
}
