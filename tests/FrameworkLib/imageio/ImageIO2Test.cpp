/*
 * Writes pictures with the ImageIO2 writers, reads them back and checks pixels, profiles, metadata
 * and result codes, with command-line tools such as cjpeg, djpeg, tiffcp and ExifTool as an
 * independent second opinion. Write and Read take bare names and place them under the home path,
 * so a later step finds a file by the name an earlier one gave it. Marked and Noise supply known
 * pixels, while RecordingSink and ReadWithParts cover reads that deliver rows in bands or split
 * the decoding. The orientation lookup stays set until it is replaced, so tests that set it also
 * clear it again.
 */
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/imageio/ImageBufferToQImage.h"
#include "FrameworkLib/imageio/JpegCodec.h"
#include "ovlib/color/ColorManager.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/OddJpegs.h"
#include "support/Pictures.h"
#include "support/Printers.h"

#include <QColorSpace>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Image = std::shared_ptr<OVImageBuffer>;

/// 64 x 48: white in the top left quarter, a dark texture elsewhere.
OVImageBuffer Marked(int sampleBytes = 1, bool alpha = false, ColorSpaceId space = ColorSpaceId::SRGB)
{
    OVImageBuffer image(PixelOrganization::RGB(alpha, space), {0, 0, 64, 48}, sampleBytes);
    for (int y = 0; y < 48; ++y) {
        // All bytes of a pixel get the same value, alpha included, so a white 16-bit sample is
        // 0xFFFF and a dark one at most 0x3C3C. The remainder of 61 never exceeds 60, which leaves
        // a wide gap to 255 for checks on lossy files.
        for (int x = 0; x < 64; ++x)
            std::fill_n(image.At<unsigned char>(x, y), image.bytesPerPixel, x < 32 && y < 24 ? 255 : x * y % 61);
    }
    return image;
}

/// Tall enough to be encoded in several bands, and no multiple of a JPEG block.
OVImageBuffer Noise(int sampleBytes = 1)
{
    OVImageBuffer image(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 301, 653}, sampleBytes);
    // The fixed seed gives the same bytes on every call, so a test may call Noise again and still
    // compare with an earlier picture.
    QRandomGenerator random(1);
    std::generate_n(image.data, image.ByteCount(), [&] { return static_cast<unsigned char>(random.generate()); });
    return image;
}

WriteImageResult Write(const OVImageBuffer& image, const QString& name, const ImageWriteOptions& options = {},
                       const QString& source = {}, const AbortTester* abort = nullptr)
{
    const std::shared_ptr<ImageIO2> writer = CreateImageIO2ForType(FileTypeOfPath(name));
    writer->SetWriteOptions(options);
    // An empty source is handed on as it is, because joined to the home path it would no longer be
    // empty and would name a source.
    return writer->WriteImage(image, HomePath(name), source.isEmpty() ? source : HomePath(source), abort);
}

// A width and height of -1 ask for the full size, and the 1 passed on asks for a single decoder.
// The name needs a suffix that has a reader, as the pointer is used without a check.
ReadImageResult Read(const QString& name, Image& out, int width = -1, int height = -1)
{
    return CreateImageIO2ForPath(HomePath(name))->ReadImageScaled(out, width, height, 1, nullptr, false);
}

/// The values that ExifTool prints, separated by '|'.
QString ExifTool(const QString& name, const QStringList& arguments)
{
    QProcess tool;
    // With -s3 bare values are printed, -n keeps them numeric, and -f prints '-' for a missing
    // tag, so every requested tag keeps its place between the bars. Arguments that assign, such as
    // -Orientation=6, make the same call write to the file instead.
    tool.start("exiftool", QStringList{"-s3", "-n", "-f", "-m"} + arguments + QStringList{HomePath(name)});
    tool.waitForFinished();
    return QString(tool.readAllStandardOutput()).trimmed().replace('\n', '|');
}

TEST(ImageIO2, LosslessFormatsKeepEverySample)
{
    // There is no 16-bit PNG here, because those are read as eight bit and could not match sample
    // for sample.
    const std::tuple<const char*, int, bool> cases[] = {
        {"a.tif", 1, false}, {"a.tif", 2, false}, {"a.tif", 2, true}, {"a.png", 1, false}, {"a.png", 1, true}};
    for (const auto& [name, sampleBytes, alpha] : cases) {
        const OVImageBuffer written = Marked(sampleBytes, alpha);
        ASSERT_TRUE(Write(written, name, {.tiffCompression = "zip"}).Succeeded());
        Image image;
        ASSERT_EQ(Read(name, image), ReadImageResult::Decoded());
        ASSERT_EQ(image->rect, written.rect);
        EXPECT_EQ(image->maxValue, sampleBytes == 1 ? kMaxValue8 : kMaxValue16);
        for (int y = 0; y < written.Height(); ++y)
            ASSERT_TRUE(std::ranges::equal(image->Row<unsigned char>(y), written.Row<unsigned char>(y))) << name;
    }
}

TEST(ImageIO2, JpegDecodesAtTheSmallestScaleThatCovers)
{
    Write(Marked(), "a.jpg");
    // The third number is the decoded width, in steps of an eighth of 64. For 9 x 6 one eighth
    // gives 8 x 6, too narrow, so two eighths give 16. For 8 x 25 four eighths give 24 rows, one
    // too few, so five eighths give 40 x 30. The scale ends at sixteen eighths, so 500 x 500 gets
    // 128 although that does not cover it.
    const std::array<int, 3> cases[] = {{-1, -1, 64}, {1, 1, 8},   {9, 6, 16},
                                        {32, 24, 32}, {8, 25, 40}, {500, 500, 128}};
    for (const auto& [width, height, decoded] : cases) {
        Image image;
        EXPECT_TRUE(Read("a.jpg", image, width, height).Succeeded());
        EXPECT_EQ(image->Width(), decoded);
    }
}

TEST(ImageIO2, TurningUprightKeepsRangeAndColourSpace)
{
    // The lookup answers 6 for every path, and the tag written below says the same, so both
    // sources of the orientation agree while the pixels are read.
    SetLibraryOrientationLookup([](const QString&) { return 6; });
    for (const auto& [name, sampleBytes] : {std::pair{"a.jpg", 1}, {"a.tif", 2}}) {
        Write(Marked(sampleBytes, false, ColorSpaceId::AdobeRGB), name);
        ExifTool(name, {"-Orientation=6"});
        Image image;
        ASSERT_TRUE(Read(name, image).Succeeded());
        ASSERT_EQ(image->rect, IntRect(0, 0, 48, 64));
        // Orientation 6 turns the picture a quarter clockwise: (x, y) moves to (47 - y, x).
        // Position (44, 3) therefore shows the original (3, 3), which is white. Unturned, that
        // position would hold 44 * 3 % 61 = 10.
        EXPECT_GT(*image->At<unsigned char>(44, 3), 250);
        EXPECT_EQ(image->maxValue, sampleBytes == 1 ? kMaxValue8 : kMaxValue16);
        // The pixels are upright now, so the orientation must read 1, or a later step would turn
        // them a second time.
        EXPECT_EQ(image->organization.orientation, 1);
        EXPECT_EQ(*image->organization.iccProfile,
                  *ColorManager::GetProfileBytes(PixelOrganization::RGB(false, ColorSpaceId::AdobeRGB)));
    }
    // With the lookup cleared, the 6 that ExifTool wrote into a.jpg is what makes the size come
    // out as 48 x 64.
    SetLibraryOrientationLookup({});

    Vector2<int> size;
    CreateImageIO2ForPath(HomePath("a.jpg"))->ReadImageSize(size, true);
    EXPECT_EQ(size, Vector2<int>(48, 64));
}

TEST(ImageIO2, ExportsCarryTheirOwnProfileAndTheSourcesMetadata)
{
    for (const char* source : {"source.jpg", "source.tif"}) {
        Write(Marked(), source);
        ExifTool(source, {"-Artist=Ada", "-EXIF:Orientation=6", "-XMP-tiff:Orientation=6", "-GPS:GPSLatitude=50",
                          "-XMP-exif:GPSLatitude=50", "-GPS:GPSAltitude=7"});
        // A view of 40 x 30 pixels that starts at (8, 8), so that an export which took the whole
        // buffer would show in its width.
        const OVImageBuffer image(Marked(1, false, ColorSpaceId::ProPhotoRGB), {8, 8, 48, 38});
        const QStringList tags{"-ProfileDescription", "-Artist",      "-EXIF:Orientation", "-XMP:Orientation",
                               "-EXIF:ImageWidth",    "-CreatorTool", "-GPSLatitude",      "-GPS:GPSAltitude"};
        for (const char* target : {"out.jpg", "out.tif"}) {
            ASSERT_TRUE(Write(image, target, {}, source).Succeeded());
            // The source's orientation of 6 becomes 1 in both places, because the exported pixels
            // are already upright. The width is the view's 40 and not the source's 64. Of the
            // position the latitude is dropped, from EXIF and XMP alike, while the altitude of 7
            // stays.
            EXPECT_EQ(ExifTool(target, tags), "ProPhoto RGB|Ada|1|1|40|Orvella Velumine 7|-|7") << source << target;
            Image readBack;
            ASSERT_TRUE(Read(target, readBack).Succeeded());
            // Position (3, 3) of the export is (11, 11) of the marked picture, well inside the
            // white quarter.
            EXPECT_GT(*readBack->At<unsigned char>(3, 3), 250);

            Write(image, target, {.metadataMode = MetadataMode::None}, source);
            // Without metadata the profile, the EXIF orientation and the width remain, for they
            // describe the exported pixels and owe nothing to the source.
            EXPECT_EQ(ExifTool(target, tags), "ProPhoto RGB|-|1|-|40|-|-|-") << source << target;
        }
    }
    Write(Marked(1, false, ColorSpaceId::ProPhotoRGB), "out.png");
    EXPECT_EQ(ExifTool("out.png", {"-ProfileDescription"}), "ProPhoto RGB");
}

TEST(ImageIO2, OriginalSettingsFollowTheSource)
{
    Write(Marked(), "low.jpg", {.jpegQuality = 30});
    // Default options let the export follow its source, so it takes over quality 30. The next call
    // names the file type, which sets the source's quality aside and gives 100.
    Write(Marked(), "same.jpg", {}, "low.jpg");
    Write(Marked(), "best.jpg", {.fileType = FileType::Jpeg}, "low.jpg");
    EXPECT_EQ(ExifTool("same.jpg", {"-JPEGQualityEstimate"}), "30");
    EXPECT_EQ(ExifTool("best.jpg", {"-JPEGQualityEstimate"}), "100");

    Write(Marked(), "plain.tif");
    QProcess::execute("tiffcp", {"-c", "lzw:2", HomePath("plain.tif"), HomePath("lzw.tif")});
    // In the Compression tag 5 is LZW, 32946 is Deflate and 1 is none. A JPEG source has no TIFF
    // compression to follow, and ORIGINAL then gives Deflate. Although lzw.tif was made with
    // predictor 2, the exports carry no Predictor tag, hence the '-' after each bar.
    const std::array<const char*, 3> cases[] = {
        {"ORIGINAL", "lzw.tif", "5|-"}, {"ORIGINAL", "low.jpg", "32946|-"}, {"NONE", "lzw.tif", "1|-"}};
    for (const auto& [choice, source, expected] : cases) {
        Write(Marked(), "out.tif", {.tiffCompression = choice}, source);
        EXPECT_EQ(ExifTool("out.tif", {"-Compression", "-Predictor"}), expected);
    }
}

TEST(ImageIO2, ASourcesTablesAreReadFromItsMarkersAlone)
{
    Write(Marked(), "low.jpg", {.jpegQuality = 30});
    const QByteArray low = ReadFile(HomePath("low.jpg"));
    // Long comments push the scan past the first reads, and fill bytes may stand before any marker.
    QByteArray padded = low.left(2);
    // Each round adds two fill bytes, the comment marker FF FE and the length EA 62, which is
    // 60002: the 60000 characters and the two length bytes themselves. Three rounds push the
    // tables about 180,000 bytes into the file.
    for (int i = 0; i < 3; ++i)
        padded += QByteArray("\xFF\xFF\xFF\xFE\xEA\x62", 6) + QByteArray(60000, 'c');
    padded += low.mid(2);
    WriteFile(HomePath("padded.jpg"), padded);
    // After the start marker the run of 'x' reads as a marker with length 0x7878, or 30840. The
    // jump lands on another 'x' where an FF is required, so the chain of segments breaks there.
    WriteFile(HomePath("not.jpg"), QByteArray("\xFF\xD8\xFF", 3) + QByteArray(100000, 'x'));

    const std::tuple<const char*, QByteArray, bool> cases[] = {
        {"low.jpg", low, true}, {"padded.jpg", padded, true}, {"not.jpg", ReadFile(HomePath("not.jpg")), false}};
    for (const auto& [name, whole, followed] : cases) {
        const std::optional<QByteArray> markers = ReadJpegMarkers(HomePath(name));
        ASSERT_TRUE(markers) << name;
        EXPECT_TRUE(whole.startsWith(*markers)) << name;
        if (!followed) {
            EXPECT_EQ(*markers, whole) << name; // What cannot be followed goes to the decoder whole.
            continue;
        }
        // Everything up to the coded pixels, and none of them.
        const int scan = whole.indexOf("\xFF\xDA");
        // The length of the scan header stands big-endian after its marker and counts its own two
        // bytes but not the marker, hence the added 2. With three components it is 12, and the
        // markers end 14 bytes after the FF.
        EXPECT_EQ(markers->size(), scan + 2 + (uchar(whole[scan + 2]) << 8 | uchar(whole[scan + 3]))) << name;
        ASSERT_TRUE(ReadJpegHeader(*markers)) << name;
        EXPECT_EQ(ReadJpegHeader(*markers)->size, Vector2<int>(64, 48)) << name;
    }
    // A file that cannot be opened gives no value at all, unlike one that opens but cannot be
    // followed.
    EXPECT_FALSE(ReadJpegMarkers(HomePath("missing.jpg")));

    // An export like its source takes the source's tables, however long its markers.
    Write(Marked(), "same.jpg", {}, "padded.jpg");
    EXPECT_EQ(ExifTool("same.jpg", {"-JPEGQualityEstimate"}), "30");
}

TEST(ImageIO2, AFailedWriteLeavesTheOldFile)
{
    ProgressAbortDelegate cancelled;
    // Aborted before the first write begins, so each writer meets the request already set and has
    // to leave the file alone.
    cancelled.Abort();
    for (const char* name : {"a.jpg", "a.tif", "a.png"}) {
        WriteFile(HomePath(name), "old");
        EXPECT_EQ(Write(Marked(), name, {}, {}, &cancelled).code, ImageResultCode::Aborted);
        {
            // The braces end the life of fullDisk before the old content is checked and the next
            // round writes its own file.
            const FullDisk fullDisk;
            EXPECT_EQ(Write(Marked(), name).failInfo, WriteFailInfo::AccessOrWriteFailed);
        }
        EXPECT_EQ(ReadFile(HomePath(name)), "old");
    }

    // A JPEG stores its width in two bytes, at most 65535, so 70000 columns cannot be encoded. The
    // TIFF and PNG writers are not asked.
    OVImageBuffer tooWide(PixelOrganization::RGB(), {0, 0, 70000, 1}, 1);
    tooWide.Clear();
    EXPECT_EQ(Write(tooWide, "a.jpg").failReason, WriteFailReason::EncodeError);
    // Samples of 16 bits are an error for a JPEG and are not quietly reduced to eight.
    EXPECT_FALSE(Write(Marked(2), "a.jpg").Succeeded());
    EXPECT_EQ(ReadFile(HomePath("a.jpg")), "old");
}

TEST(ImageIO2, UnusableFilesGiveTheirCodes)
{
    using enum ReadFailReason;
    using Info = ReadFailInfo;
    for (const QString suffix : {".jpg", ".tif", ".png"}) {
        Write(Marked(), "good" + suffix);
        const QByteArray good = ReadFile(HomePath("good" + suffix));
        WriteFile(HomePath("cut" + suffix), good.left(good.size() * 3 / 4));
        WriteFile(HomePath("empty" + suffix), {});
    }
    WriteFile(HomePath("head.jpg"), HeadOf(ReadFile(HomePath("good.jpg")), 4));
    const QImage grey = ImageBufferToQImage(Marked()).convertToFormat(QImage::Format_Grayscale8);
    grey.save(HomePath("grey.jpg"));
    grey.save(HomePath("grey.png"));
    // Only one tag changes, the strips stay as they were written. Tag 262 is the colour model,
    // where 1 means grey, 258 the bits per sample, and 257 the height, so tall.tif claims 9000
    // rows while its strips hold 48.
    for (const auto& [name, tag, value] :
         {std::array{"grey.tif", "262", "1"}, {"bits.tif", "258", "12"}, {"tall.tif", "257", "9000"}}) {
        Write(Marked(), name);
        QProcess::execute("tiffset", {"-s", tag, value, HomePath(name)});
    }

    const auto refused = [](RefusedKind kind, ReadFailInfo info) { return ReadImageResult::Refused(kind, info); };
    // The expected result of cut.jpg is a normal decode with endsEarly set: the read succeeds, yet
    // the caller can tell that rows are missing.
    ReadImageResult endedEarly = ReadImageResult::Decoded();
    endedEarly.endsEarly = true;
    // Similar damage has a different outcome by format. A JPEG cut to three quarters still
    // decodes, while a TIFF or PNG cut the same way is a ReadError. An empty JPEG is a
    // DecodeError, an empty TIFF a ReadError. Files that are sound but of an unsupported kind are
    // refused and name that kind.
    const std::pair<const char*, ReadImageResult> cases[] = {
        {"missing.jpg", ReadImageResult::Failure(ReadError, Info::OpenFailed)},
        {"empty.jpg", ReadImageResult::Failure(DecodeError, Info::HeaderUnreadable)},
        {"good.jpg", ReadImageResult::Decoded()},
        {"cut.jpg", endedEarly}, // Grey where its pixels are missing, as libjpeg's warnings allow.
        {"head.jpg", ReadImageResult::Failure(DecodeError, Info::PixelsUnreadable)}, // It would be grey alone.
        {"grey.jpg", refused(RefusedKind::Greyscale, Info::UnsupportedColorModel)},
        {"empty.tif", ReadImageResult::Failure(ReadError)},
        {"cut.tif", ReadImageResult::Failure(ReadError)},
        {"tall.tif", ReadImageResult::Failure(DecodeError, Info::PixelsUnreadable)},
        {"bits.tif", refused(RefusedKind::OtherDepth, {})},
        {"grey.tif", refused(RefusedKind::Greyscale, Info::UnsupportedColorModel)},
        {"cut.png", ReadImageResult::Failure(ReadError, Info::LoadFailed)},
        {"grey.png", refused(RefusedKind::Greyscale, Info::UnsupportedColorModel)},
    };
    for (const auto& [name, expected] : cases) {
        Image image;
        EXPECT_EQ(Read(name, image), expected) << name;
    }

    // A PNG whose header is sound but whose pixels are cut off has no size either.
    for (const auto& [name, expected] : {std::pair{"good.png", ReadImageResult::Success()},
                                         {"cut.png", ReadImageResult::Failure(ReadError, Info::LoadFailed)}}) {
        Vector2<int> size;
        EXPECT_EQ(CreateImageIO2ForPath(HomePath(name))->ReadImageSize(size, false), expected) << name;
        // On failure the size must still be the default one, so a caller never sees the 64 x 48
        // that the intact header of cut.png states.
        EXPECT_EQ(size, expected.Succeeded() ? Vector2<int>(64, 48) : Vector2<int>()) << name;
    }

    Image image;
    EXPECT_EQ(CreateImageIO2ForPath(kHostImagePath)->ReadImage(image).failReason, ReadError);
    // A suffix without a reader gives a null pointer instead of a reader that fails, so callers
    // have to test for it before use.
    EXPECT_FALSE(CreateImageIO2ForPath("photo.gif"));
}

TEST(ImageIO2, AJpegEncodedInBandsHasThePixelsOfOneEncodedWhole)
{
    const OVImageBuffer image = Noise();
    // A PPM holds the pixels without loss, so cjpeg starts from exactly those that Write gets.
    ImageBufferToQImage(image).save(HomePath("noise.ppm"));
    // The rows of one coded unit differ with the sampling: 16 for 2x2, 8 for 2x1 and 1x1, 32 for
    // 1x4. The 653 rows are a multiple of none of them and leave 13, 5 and 13 rows for the last
    // unit.
    for (const char* sampling : {"2x2", "2x1", "1x1", "1x4"}) {
        QProcess::execute("cjpeg", {"-sample", sampling, "-outfile", HomePath("whole.jpg"), HomePath("noise.ppm")});
        // Naming whole.jpg as the source makes the writer take over its tables and sampling; with
        // other settings the pixels could not agree.
        ASSERT_TRUE(Write(image, "bands.jpg", {}, "whole.jpg").Succeeded());
        const QImage bands(HomePath("bands.jpg"));
        const QImage whole(HomePath("whole.jpg"));
        ASSERT_EQ(bands.size(), QSize(301, 653));
        // Qt decodes both files, so a difference can only come from how they were encoded.
        EXPECT_TRUE(std::equal(whole.bits(), whole.bits() + whole.sizeInBytes(), bands.bits())) << sampling;
    }
}

TEST(ImageIO2, ALargeJpegDecodesToTheReferenceDecodersPixels)
{
    // Large enough that other threads bring in its pages while the decoder writes the first rows.
    OVImageBuffer image(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 2600, 2500}, 1);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            // Red rises from left to right, green from top to bottom, and blue runs diagonally and
            // wraps at 256. At (1300, 1250) that gives 127, 127 and 25350 % 256 = 6. A row or
            // column out of place would therefore change the values.
            const std::array<int, 3> rgb{x * 255 / image.Width(), y * 255 / image.Height(), (x * 7 + y * 13) % 256};
            std::ranges::copy(rgb, image.At<unsigned char>(x, y));
        }
    }
    ASSERT_TRUE(Write(image, "large.jpg").Succeeded());
    // The reference has to use the float transform, because the integer ones round differently and
    // the comparison below allows no difference at all.
    QProcess::execute("djpeg", {"-dct", "float", "-outfile", HomePath("large.ppm"), HomePath("large.jpg")});
    const QImage reference(HomePath("large.ppm"));
    ASSERT_EQ(reference.size(), QSize(2600, 2500));

    Image decoded;
    ASSERT_TRUE(Read("large.jpg", decoded).Succeeded());
    // Images of different formats never compare equal, so ours is brought into the format of the
    // reference first.
    const QImage ours = ImageBufferToQImage(*decoded).convertToFormat(reference.format());
    ASSERT_EQ(ours.size(), reference.size());
    EXPECT_TRUE(ours == reference);
}

/// Keeps the rows it is given in a picture of its own, and what it was told about them: the bands in the order in
/// which they came, and how many runs of rows they make: a reader that decodes parts of the picture at once, on one
/// thread after another or on several, starts a run for each.
class RecordingSink final : public RowBandSink {
public:
    explicit RecordingSink(bool accepts) : m_accepts(accepts) {}

    bool Begin(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes) override
    {
        // Counted before the answer is given, so a sink that declined can be told from one that
        // was never asked.
        ++begun;
        if (m_accepts)
            picture = std::make_shared<OVImageBuffer>(layout, bounds, sampleBytes);
        return m_accepts;
    }
    // Needs a Begin that was accepted, as the view is cut from the picture made there. Several
    // decoders may call it at once, hence the lock around the bookkeeping. The views share the
    // picture's pixels, and each caller fills its own rows after the lock is released.
    OVImageBuffer& BandFor(const IntRect& band) override
    {
        const std::lock_guard lock(m_mutex);
        bands.push_back(band);
        // The first band of a thread is inserted here and always starts a run. Later ones do so
        // only if they do not continue the band before: 0 to 16, 16 to 32 and then 500 to 516 on
        // one thread make two runs. A thread that takes up its next part exactly where the last
        // one ended adds none.
        const auto [last, first] = m_lastBandOf.try_emplace(std::this_thread::get_id(), band);
        if (first || last->second.bottom != band.top)
            ++runs;
        last->second = band;
        return m_views.emplace_back(*picture, band);
    }
    // Bands are noted as they are finished, which with several decoders need not be the order in
    // which they were asked for.
    void BandFilled(OVImageBuffer& band) override
    {
        const std::lock_guard lock(m_mutex);
        filled.push_back(band.rect);
    }

    int begun = 0;
    std::vector<IntRect> bands;
    std::vector<IntRect> filled;
    int runs = 0;
    Image picture;

private:
    bool m_accepts;
    // Guards the lists, the views, the run count and the map. The picture is not covered: Begin
    // sets it before any band can be asked for.
    std::mutex m_mutex;
    std::deque<OVImageBuffer> m_views; ///< Never moved while a reader fills them.
    std::map<std::thread::id, IntRect> m_lastBandOf;
};

TEST(ImageIO2, AJpegHandsItsRowsToASinkThatTakesThemFromTheTop)
{
    Write(Noise(), "a.jpg", {}, {});
    ExifTool("a.jpg", {"-Orientation=1"});
    // Read in one piece first, as the reference for the rows that go through the sinks below.
    Image whole;
    ASSERT_TRUE(Read("a.jpg", whole).Succeeded());

    SetLibraryOrientationLookup([](const QString&) { return 1; });
    RecordingSink sink(true);
    Image out;
    ASSERT_TRUE(CreateImageIO2ForPath(HomePath("a.jpg"))->ReadImageInBands(out, sink, 1, nullptr).Succeeded());
    // The rows went to the sink, so nothing may be left in the caller's own picture as well.
    EXPECT_FALSE(out);
    ASSERT_TRUE(sink.picture);
    // With one decoder a band is filled before the next is asked for, so both lists agree even in
    // their order.
    EXPECT_EQ(sink.filled, sink.bands);
    for (std::size_t i = 0; i < sink.bands.size(); ++i) {
        // Every band starts where the one before it ended: no gap, no overlap, and the first at
        // row 0.
        EXPECT_EQ(sink.bands[i].top, i == 0 ? 0 : sink.bands[i - 1].bottom);
        EXPECT_EQ(sink.bands[i].Width(), 301);
    }
    EXPECT_EQ(sink.bands.back().bottom, 653);
    EXPECT_EQ(sink.picture->organization.orientation, 1);
    EXPECT_TRUE(ImageBufferToQImage(*sink.picture) == ImageBufferToQImage(*whole));

    // A sink that declines, and a picture that has to be turned, leave the whole picture to the caller.
    SetLibraryOrientationLookup([](const QString&) { return 6; });
    // A turned picture cannot be delivered from its top row downwards as it is decoded. Neither
    // sink is even asked, whether it would accept or not, and the caller gets the picture turned
    // to 653 x 301.
    for (const bool accepts : {false, true}) {
        RecordingSink other(accepts);
        ASSERT_TRUE(CreateImageIO2ForPath(HomePath("a.jpg"))->ReadImageInBands(out, other, 1, nullptr).Succeeded());
        ASSERT_TRUE(out);
        EXPECT_EQ(out->rect, IntRect(0, 0, 653, 301));
        EXPECT_EQ(other.begun, 0);
    }
    SetLibraryOrientationLookup({});
    // Upright again, so the sink is asked once. It declines, and the whole picture has to replace
    // the turned one that out still holds from the loop.
    RecordingSink declining(false);
    ASSERT_TRUE(CreateImageIO2ForPath(HomePath("a.jpg"))->ReadImageInBands(out, declining, 1, nullptr).Succeeded());
    EXPECT_EQ(declining.begun, 1);
    ASSERT_TRUE(out);
    EXPECT_TRUE(ImageBufferToQImage(*out) == ImageBufferToQImage(*whole));
}

/// A photograph's worth of detail over smooth tones, in a size that is no multiple of any block or band.
QImage Scene(int width, int height)
{
    return PictureOf(width, height, 3, [&](int x, int y, QRandomGenerator& random) {
        // The grain is 0 to 47. Red therefore reaches at most 199 + 47 = 246, green 199 + 40 and
        // blue 127 + 47, so no channel wraps around and leaves a hard edge that the formula does
        // not intend.
        const int grain = static_cast<int>(random.bounded(48));
        return std::array{x * 200 / width + grain, y * 200 / height + (x / 37 % 2) * 40, (x + y) % 256 / 2 + grain};
    });
}

/// What a read gave: its result, and the rows as the caller got them.
struct Decoded {
    ReadImageResult result;
    Image picture;
    // Stays 0 for a read without a sink, where nothing counts the runs.
    int runs = 0;
};

// Reads a file with up to partCount decoders, either into a sink or straight into a picture, and
// returns both in the same form so that the tests can compare them.
Decoded ReadWithParts(const QString& name, int partCount, bool toSink)
{
    // Fixed at upright, because a picture that has to be turned would bypass the sink.
    SetLibraryOrientationLookup([](const QString&) { return 1; });
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(HomePath(name));
    // Grey files are refused otherwise, and several of the cases are grey.
    reader->SetGreyAsColour(true);
    Decoded decoded;
    if (toSink) {
        RecordingSink sink(true);
        decoded.result = reader->ReadImageInBands(decoded.picture, sink, partCount, nullptr);
        // Decoders that work at once finish in no fixed order, so the bands are sorted by their
        // top before they are checked for gaps and overlaps. A failed read may leave rows out and
        // is not checked.
        std::ranges::sort(sink.filled, {}, &IntRect::top);
        for (std::size_t i = 0; decoded.result.Succeeded() && i < sink.filled.size(); ++i)
            EXPECT_EQ(sink.filled[i].top, i == 0 ? 0 : sink.filled[i - 1].bottom) << name.toStdString();
        // In this branch the picture comes from the sink alone; it is null if the reader never
        // called Begin.
        decoded.picture = sink.picture;
        decoded.runs = sink.runs;
    } else {
        decoded.result = reader->ReadImageScaled(decoded.picture, -1, -1, partCount, nullptr, false);
    }
    SetLibraryOrientationLookup({});
    return decoded;
}

// No profile gives an empty vector, so two pictures without one compare equal and no caller has to
// test for null.
std::vector<unsigned char> ProfileOf(const OVImageBuffer& image)
{
    return image.organization.iccProfile ? *image.organization.iccProfile : std::vector<unsigned char>();
}

TEST(ImageIO2, AJpegDecodedInPartsAtOnceHasEveryRowOfOneDecoder)
{
    ASSERT_TRUE(Scene(1203, 1010).save(HomePath("scene.ppm")));
    // The samplings whose upsampling reads the rows around each row, grey, arithmetic coding, restart markers at the
    // start of every row of blocks or only of some, and a file that has to be decoded from the top in one piece;
    // with the number of decoders that share it.
    const std::tuple<const char*, QStringList, int> cases[] = {
        {"420.jpg", {"-sample", "2x2"}, 8},
        {"422.jpg", {"-sample", "2x1", "-quality", "97"}, 8},
        {"440.jpg", {"-sample", "1x2"}, 8},
        {"444.jpg", {"-sample", "1x1", "-optimize"}, 8},
        {"grey.jpg", {"-grayscale"}, 8},
        {"arithmetic.jpg", {"-arithmetic"}, 3},
        {"restarts.jpg", {"-sample", "2x2", "-restart", "1"}, 8},
        {"grey-restarts.jpg", {"-grayscale", "-restart", "2"}, 8},
        {"few-restarts.jpg", {"-sample", "2x1", "-restart", "7B"}, 8},
        {"progressive.jpg", {"-progressive", "-restart", "1"}, 1},
    };
    std::vector<std::pair<QString, int>> files;
    // A restart option of 1 puts a marker after each row of blocks, 7B one after every 7 coded
    // units. In few-restarts.jpg a unit is 16 pixels wide, so 1203 columns make 76 units. As 7
    // does not divide 76, a marker meets the start of a row only after 532 units, once in 7 rows.
    for (const auto& [name, options, decoders] : cases) {
        ASSERT_EQ(QProcess::execute("cjpeg", options + QStringList{"-outfile", HomePath(name), HomePath("scene.ppm")}),
                  0);
        files.emplace_back(name, decoders);
    }
    // Coded rows below the picture's height, which no decoder may take for context, and which differ from its last.
    QImage taller = Scene(1203, 1024);
    // Rows 1010 to 1023 turn white, so any use of them as neighbours of row 1009 would change its
    // colours visibly.
    for (int y = 1010; y < taller.height(); ++y)
        std::fill_n(taller.scanLine(y), 3 * taller.width(), 255);
    ASSERT_TRUE(taller.save(HomePath("taller.ppm")));
    ASSERT_EQ(QProcess::execute("cjpeg", {"-restart", "1", "-outfile", HomePath("padded.jpg"), HomePath("taller.ppm")}),
              0);
    QFile padded(HomePath("padded.jpg"));
    ASSERT_TRUE(padded.open(QIODevice::ReadWrite));
    QByteArray coded = padded.readAll();
    const int frame = coded.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    // The height stands 5 bytes after the start of the frame marker, behind the marker, a two-byte
    // length and the sample precision. With units of 16 rows, 1010 needs 64 of them just as 1024
    // does, so the coded data still fits the new header.
    qToBigEndian(quint16{1010}, coded.data() + frame + 5);
    // The content keeps its length, so writing it over the old from the start leaves no remains
    // behind.
    padded.seek(0);
    padded.write(coded);
    padded.close();
    files.emplace_back("padded.jpg", 8);

    // Our own encoder's bands, with a profile and Exif data.
    OVImageBuffer scene(PixelOrganization::RGB(false, ColorSpaceId::AdobeRGB), {0, 0, 1203, 1010}, 1);
    const QImage pixels = Scene(1203, 1010);
    // Copied row by row because QImage pads its lines to a multiple of four bytes: 3609 bytes of
    // pixels take up 3612.
    for (int y = 0; y < scene.Height(); ++y)
        std::copy_n(pixels.constScanLine(y), 3 * scene.Width(), scene.At<unsigned char>(0, y));
    ASSERT_TRUE(Write(scene, "ours.jpg").Succeeded());
    ExifTool("ours.jpg", {"-Artist=Ada", "-overwrite_original"});
    files.emplace_back("ours.jpg", 8);

    for (const auto& [name, decoders] : files) {
        // One decoder without a sink gives the reference against which both ways of reading in
        // parts are measured.
        const Decoded serial = ReadWithParts(name, 1, false);
        ASSERT_TRUE(serial.result.Succeeded()) << name.toStdString();
        for (const bool toSink : {false, true}) {
            const Decoded parts = ReadWithParts(name, 8, toSink);
            ASSERT_TRUE(parts.result.Succeeded()) << name.toStdString();
            ASSERT_TRUE(parts.picture) << name.toStdString();
            EXPECT_TRUE(SameRows(*parts.picture, *serial.picture)) << name.toStdString() << toSink;
            EXPECT_EQ(ProfileOf(*parts.picture), ProfileOf(*serial.picture)) << name.toStdString();
            // As many decoders as the file allows, or fewer when the pool is busy with work left by earlier tests.
            if (toSink) {
                EXPECT_LE(parts.runs, decoders) << name.toStdString();
                // Where the file can be shared, at least two runs are required, or the test could
                // pass without any parallel decoding. For progressive.jpg min(1, 2) is 1, which
                // with the upper bound means exactly one run.
                EXPECT_GE(parts.runs, std::min(decoders, 2)) << name.toStdString();
            }
        }
    }
    // The loop compares the profiles of two reads, which would also agree if both had lost theirs;
    // this holds one against the real bytes.
    EXPECT_EQ(ProfileOf(*ReadWithParts("ours.jpg", 8, true).picture),
              *ColorManager::GetProfileBytes(scene.organization));

    // A file that ends early, is damaged where a later part starts, or has lost a restart marker, gives what it gives
    // in one piece. Without the marker, a decoder that started at the next would start a row too low.
    for (const char* source : {"420.jpg", "restarts.jpg"}) {
        QFile file(HomePath(source));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QByteArray damaged = bytes;
        // Overwrites 64 bytes at four fifths of the file with FF, which lies in the share of a
        // later decoder.
        std::fill_n(damaged.begin() + damaged.size() * 4 / 5, 64, '\xFF');
        std::vector<QByteArray> contents{bytes.left(bytes.size() * 2 / 3), damaged};
        // Searches for restart marker 3 from the middle of the file. Coded data follows an FF of
        // its own with a zero, so the pair can only be a marker there. 420.jpg has no restart
        // markers and is left with two damaged contents, while restarts.jpg gets a third that
        // lacks this marker.
        if (const int marker = bytes.indexOf("\xFF\xD3", bytes.size() / 2); marker > 0) {
            contents.push_back(QByteArray(bytes).remove(marker, 2));
        }
        for (const QByteArray& content : contents) {
            QFile broken(HomePath("broken.jpg"));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write(content);
            broken.close();
            const Decoded serial = ReadWithParts("broken.jpg", 1, false);
            for (const bool toSink : {false, true}) {
                const Decoded parts = ReadWithParts("broken.jpg", 8, toSink);
                // The results have to agree as well as the rows, so an error or an early end must
                // be reported the same way however many decoders took part.
                ASSERT_EQ(parts.result, serial.result) << source;
                // A failed read need not have a picture, so the rows are compared only after
                // success.
                if (serial.result.Succeeded()) {
                    EXPECT_TRUE(SameRows(*parts.picture, *serial.picture)) << source;
                }
            }
        }
    }
}

TEST(ImageIO2, ATiffDeflatedInStripsKeepsEverySample)
{
    // Random bytes do not shrink under Deflate and even grow a little, so a strip can come out
    // longer than it went in. The picture checks that nothing is lost then.
    const OVImageBuffer written = Noise(2);
    Write(Marked(), "source.jpg");
    ASSERT_TRUE(Write(written, "a.tif", {.tiffCompression = "ZIP"}, "source.jpg").Succeeded());
    Image image;
    ASSERT_TRUE(Read("a.tif", image).Succeeded());
    for (int y = 0; y < written.Height(); ++y)
        ASSERT_TRUE(std::ranges::equal(image->Row<unsigned char>(y), written.Row<unsigned char>(y))) << y;
}

TEST(ImageIO2, AnUncompressedTiffIsTheSameFileFromAPictureOrFromAViewIntoALargerOne)
{
    // The picture's rows go to the file as they lie, the view's are laid out in memory first. With metadata, a head is
    // made for them: strips of several rows with a short last one, strips of one row, and strips too long for lengths
    // of two bytes, one, two and three of them (whose table lies in its entry, or beyond the directory).
    Write(Marked(), "source.jpg");
    ExifTool("source.jpg", {"-Artist=Ada", "-overwrite_original"});
    // Sample bytes, width and height. A row takes 900 bytes in the first case, 8400 in the second
    // and 66000 in the others, beyond the 65535 that two bytes can hold. A directory entry has
    // room for four bytes of value, so one long length fits into it, while two or three need a
    // table elsewhere.
    const std::tuple<int, int, int> cases[] = {
        {1, 300, 653}, {2, 1400, 40}, {2, 11000, 1}, {2, 11000, 2}, {2, 11000, 3}};
    for (const auto& [sampleBytes, width, height] : cases) {
        OVImageBuffer whole(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, width, height}, sampleBytes);
        QRandomGenerator random(2);
        std::generate_n(whole.data, whole.ByteCount(), [&] { return static_cast<unsigned char>(random.generate()); });
        // Seven columns more on the left and five on the right, so the view's rows do not lie end
        // to end in memory.
        OVImageBuffer wider(whole.organization, {-7, 0, width + 5, height}, sampleBytes);
        // Fills the surroundings with a fixed byte, so that columns taken from outside the view
        // would make the two files differ.
        std::fill_n(wider.data, wider.ByteCount(), 0x5a);
        OVImageBuffer view(wider, whole.rect);
        // The view shares the pixels of the wider picture, so this copies the same samples into
        // its middle.
        view.CopyFrom(whole.rect, whole);

        for (const QString source : {"", "source.jpg"}) {
            ASSERT_TRUE(Write(whole, "whole.tif", {}, source).Succeeded());
            ASSERT_TRUE(Write(view, "view.tif", {}, source).Succeeded());
            EXPECT_EQ(ReadFile(HomePath("whole.tif")), ReadFile(HomePath("view.tif"))) << width << source.toStdString();
            // The '-' in last place means that ExifTool had no warning about the file's structure.
            // The artist appears only when a source was given.
            EXPECT_EQ(ExifTool("whole.tif", {"-Artist", "-ImageWidth", "-Warning"}),
                      QString(source.isEmpty() ? "-|%1|-" : "Ada|%1|-").arg(width))
                << width;
            Image image;
            ASSERT_EQ(Read("whole.tif", image), ReadImageResult::Decoded());
            ASSERT_EQ(image->rect, whole.rect);
            for (int y = 0; y < height; ++y)
                ASSERT_TRUE(std::ranges::equal(image->Row<unsigned char>(y), whole.Row<unsigned char>(y))) << y;
        }
    }
}

TEST(ImageIO2, SixteenBitPngsAndTiffsWithFurtherChannelsComeAsEightBit)
{
    QImage deep(8, 8, QImage::Format_RGBA64);
    deep.fill(QColor(200, 100, 50));
    deep.save(HomePath("deep.png"));
    // Each pixel is five bytes: 200, 100 and 50 for the colour, then FF and 07 for the two further
    // channels. Repeated 64 times they fill 8 x 8 pixels.
    WriteFile(HomePath("five.raw"), QByteArray("\xC8\x64\x32\xFF\x07").repeated(64));
    QProcess::execute("raw2tiff", {"-M", "-w", "8", "-l", "8", "-b", "5", "-p", "rgb", "-c", "none",
                                   HomePath("five.raw"), HomePath("five.tif")});
    for (const char* name : {"deep.png", "five.tif"}) {
        Image image;
        ASSERT_TRUE(Read(name, image).Succeeded()) << name;
        // The last pixel is checked because a wrong step from pixel to pixel adds up and shows
        // there most surely.
        EXPECT_EQ(ImageBufferToQImage(*image).pixel(7, 7), qRgb(200, 100, 50)) << name;
    }
}

TEST(ImageIO2, ALargeProfileSurvivesInSeveralMarkers)
{
    OVImageBuffer image = Marked(1, false, ColorSpaceId::AdobeRGB);
    std::vector<unsigned char> profile = *ColorManager::GetProfileBytes(image.organization);
    // A segment's length of at most 65535 covers its own 2 bytes, the 12 of the name and 2 for the
    // piece numbers, which leaves 65519 for the profile. One byte more forces a second segment
    // that holds this byte alone.
    profile.resize(65520);
    image.organization.colorSpace = ColorSpaceId::Embedded;
    image.organization.iccProfile = std::make_shared<const std::vector<unsigned char>>(profile);
    Write(image, "a.jpg");
    EXPECT_EQ(ReadFile(HomePath("a.jpg")).count("ICC_PROFILE"), 2);

    Image readBack;
    ASSERT_TRUE(Read("a.jpg", readBack).Succeeded());
    ASSERT_TRUE(readBack->organization.iccProfile);
    EXPECT_EQ(*readBack->organization.iccProfile, profile);
}

/// Where the APP2 segments that hold a piece of a profile stand in a JPEG, marker included, in file order.
std::vector<std::pair<qsizetype, qsizetype>> ProfileSegments(const QByteArray& jpeg)
{
    std::vector<std::pair<qsizetype, qsizetype>> segments;
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(jpeg.at(at)); };
    // Starts behind the two bytes of the start marker and goes from segment to segment until the
    // scan begins, fewer than four bytes are left or no FF stands where a marker should. It
    // expects no fill bytes between the segments.
    for (qsizetype at = 2; at + 4 <= jpeg.size() && byte(at) == 0xFF && byte(at + 1) != 0xDA;) {
        // The stored length leaves out the marker, so 2 is added to reach the next segment.
        const qsizetype length = 2 + (byte(at + 2) << 8 | byte(at + 3));
        // The 12 bytes compared are the 11 letters and the NUL that ends the name.
        if (byte(at + 1) == 0xE2 && jpeg.mid(at + 4, 12) == QByteArray("ICC_PROFILE", 12))
            segments.emplace_back(at, length);
        at += length;
    }
    return segments;
}

/// A segment of a profile's piece, numbered `sequence` of `count`.
QByteArray Numbered(QByteArray segment, int sequence, int count)
{
    // The numbers follow 2 bytes of marker, 2 of length and 12 of name, at offsets 16 and 17. The
    // segment is taken by value, so the caller's piece keeps its own numbers.
    segment[16] = char(sequence);
    segment[17] = char(count);
    return segment;
}

TEST(ImageIO2, ProfilePiecesJoinInTheOrderOfTheirNumbersAndAnInconsistentSetGivesNone)
{
    // A profile in two pieces, written in order; the test then rearranges them.
    OVImageBuffer image = Marked(1, false, ColorSpaceId::AdobeRGB);
    std::vector<unsigned char> profile = *ColorManager::GetProfileBytes(image.organization);
    // Exactly one full piece of 65519 bytes and a second of 1000. The added bytes are 7, so the
    // second piece has content that can be recognised.
    profile.resize(65519 + 1000, 7);
    image.organization.colorSpace = ColorSpaceId::Embedded;
    image.organization.iccProfile = std::make_shared<const std::vector<unsigned char>>(profile);
    Write(image, "two.jpg");
    const QByteArray file = ReadFile(HomePath("two.jpg"));
    const auto segments = ProfileSegments(file);
    ASSERT_EQ(segments.size(), 2U);
    // The pieces have to be neighbours, as the test replaces them as one stretch and would
    // otherwise drop whatever stood between them.
    ASSERT_EQ(segments[0].first + segments[0].second, segments[1].first);
    const QByteArray first = file.mid(segments[0].first, segments[0].second);
    const QByteArray second = file.mid(segments[1].first, segments[1].second);
    const QByteArray before = file.left(segments[0].first);
    const QByteArray after = file.mid(segments[1].first + segments[1].second);

    // Pieces 2 and 1 in that order still make the profile: the numbers, not the places, put a profile together.
    const std::pair<QByteArray, bool> cases[] = {
        {second + first, true},
        {Numbered(first, 1, 2) + Numbered(second, 1, 2), false},
        {Numbered(first, 1, 2) + Numbered(second, 2, 3), false},
        {Numbered(first, 0, 2) + second, false},
        {Numbered(first, 1, 2) + Numbered(second, 3, 2), false},
        {first, false},
    };
    // After the swapped pair, each set breaks one rule: number 1 twice, counts of 2 and 3, a
    // number 0, a number 3 out of 2, and a piece that is absent. The read still succeeds each
    // time; the picture merely comes without a profile, never with part of one.
    for (const auto& [pieces, whole] : cases) {
        WriteFile(HomePath("rearranged.jpg"), before + pieces + after);
        Image readBack;
        ASSERT_TRUE(Read("rearranged.jpg", readBack).Succeeded());
        EXPECT_EQ(ProfileOf(*readBack), whole ? profile : std::vector<unsigned char>()) << pieces.size();
    }

    // APP2 segments that are no piece of a profile, a name one letter off or without its NUL and one too short, are
    // passed over, though they claim to be piece 1 of 1.
    Write(Marked(1, false, ColorSpaceId::AdobeRGB), "one.jpg");
    const QByteArray single = ReadFile(HomePath("one.jpg"));
    const auto only = ProfileSegments(single);
    // This profile fits into one segment, so the strangers can go directly before the complete
    // profile.
    ASSERT_EQ(only.size(), 1U);
    // Builds an APP2 segment whose length, high byte first, counts itself: a payload of 19 bytes
    // is stored as 21.
    const auto segment = [](const QByteArray& payload) {
        return QByteArray("\xFF\xE2", 2) + char((payload.size() + 2) >> 8) + char((payload.size() + 2) & 0xFF) +
               payload;
    };
    const QByteArray strangers = segment(QByteArray("ICC_PROFILF\0\x01\x01piece", 19)) +
                                 segment(QByteArray("ICC_PROFILEX\x01\x01piece", 19)) +
                                 segment(QByteArray("ICC_PROFILE\0\x01", 13));
    // The strangers come first, so a reader that accepted one would meet a false piece 1 before
    // the real one.
    WriteFile(HomePath("strangers.jpg"), single.left(only[0].first) + strangers + single.mid(only[0].first));
    Image withStrangers;
    ASSERT_TRUE(Read("strangers.jpg", withStrangers).Succeeded());
    EXPECT_EQ(ProfileOf(*withStrangers),
              *ColorManager::GetProfileBytes(PixelOrganization::RGB(false, ColorSpaceId::AdobeRGB)));
}

TEST(ImageIO2, ASidecarLendsItsMetadataButNeitherItsPlaceNorItsLayout)
{
    // The sidecar describes a raw file's layout along with its camera and rating. Orientation,
    // compression and colour model belong to those other pixels and would be wrong for the export.
    ExifTool("raw.xmp", {"-XMP:Rating=4", "-XMP-tiff:Model=X-T1", "-XMP-tiff:Orientation=6", "-XMP-tiff:Compression=7",
                         "-XMP-tiff:PhotometricInterpretation=32803", "-XMP-exif:GPSLatitude=50"});
    for (const char* target : {"out.jpg", "out.tif"}) {
        ASSERT_TRUE(Write(Marked(), target, {}, "raw.xmp").Succeeded());
        // The rating is kept and the model also reaches EXIF, while the orientation is 1 in both
        // places and the latitude is gone.
        EXPECT_EQ(ExifTool(target, {"-Rating", "-EXIF:Model", "-EXIF:Orientation", "-XMP:Orientation", "-GPSLatitude"}),
                  "4|X-T1|1|1|-");
        Image image;
        // Reading the export back would fail if the sidecar's compression or colour model had
        // replaced the file's own.
        EXPECT_TRUE(Read(target, image).Succeeded()) << target;
    }
}

} // namespace

TEST(ImageIO2, TiledTiffsReadAsTheirStripedTwins)
{
    // Noise is no multiple of the tile size, so the tiles at the edges reach past the picture.
    const std::tuple<OVImageBuffer, const char*> sources[] = {
        {Noise(1), "8"}, {Noise(2), "16"}, {Marked(1, true), "8a"}, {Marked(2, true), "16a"}};
    // With tiles of 32 x 32 a noise picture takes 10 across and 21 down, since 301 = 9 * 32 + 13
    // and 653 = 20 * 32 + 13. In the last column and row only 13 pixels of a tile count, and the
    // rest must not reach the picture.
    for (const auto& [written, depth] : sources) {
        const QString striped = QString("striped%1.tif").arg(depth);
        ASSERT_TRUE(Write(written, striped).Succeeded());
        // None of these compressions loses anything, so the tiled copy has to match the written
        // picture byte for byte.
        for (const char* compression : {"none", "lzw", "zip", "packbits"}) {
            const QString tiled = QString("tiled%1-%2.tif").arg(depth, compression);
            ASSERT_EQ(QProcess::execute("tiffcp", {"-t", "-w", "32", "-l", "32", "-c", compression, HomePath(striped),
                                                   HomePath(tiled)}),
                      0);
            Image image;
            ASSERT_EQ(Read(tiled, image), ReadImageResult::Decoded()) << tiled.toStdString();
            ASSERT_EQ(image->rect, written.rect);
            ASSERT_EQ(image->bytesPerChannel, written.bytesPerChannel);
            ASSERT_EQ(image->organization.hasAlpha, written.organization.hasAlpha);
            for (int y = 0; y < written.Height(); ++y)
                ASSERT_TRUE(std::ranges::equal(image->Row<unsigned char>(y), written.Row<unsigned char>(y)))
                    << tiled.toStdString() << " row " << y;
        }
    }

    // JPEG compression keeps its colours as YCbCr; the orientation of a tiled file is applied as well.
    ASSERT_TRUE(Write(Marked(), "marked.tif").Succeeded());
    ASSERT_EQ(QProcess::execute(
                  "tiffcp", {"-t", "-w", "16", "-l", "16", "-c", "jpeg", HomePath("marked.tif"), HomePath("jpeg.tif")}),
              0);
    // Tag 274 is the orientation. It is set after the conversion, so the tiles still hold the
    // unturned 64 x 48 pixels.
    QProcess::execute("tiffset", {"-s", "274", "6", HomePath("jpeg.tif")});
    Image image;
    ASSERT_EQ(Read("jpeg.tif", image), ReadImageResult::Decoded());
    ASSERT_EQ(image->rect, IntRect(0, 0, 48, 64));
    const QImage upright = ImageBufferToQImage(*image);
    // Upright (40, 10) comes from (10, 7) in the white quarter, and (10, 50) from (50, 37), where
    // 1850 % 61 gives 20. The bounds of 240 and 80 leave room for what JPEG compression changes.
    EXPECT_GE(qGray(upright.pixel(40, 10)), 240) << "the white quarter is now at the top right";
    EXPECT_LE(qGray(upright.pixel(10, 50)), 80);
}

TEST(ImageIO2, APngIsReadThroughItsOwnProfile)
{
    // The copy gives the QImage pixels of its own, because the buffer from Marked is gone at the
    // end of the statement.
    QImage picture = ImageBufferToQImage(Marked()).copy();
    picture.setColorSpace(QColorSpace::AdobeRgb);
    ASSERT_TRUE(picture.save(HomePath("adobe.png")));
    ASSERT_TRUE(ImageBufferToQImage(Marked()).copy().save(HomePath("plain.png")));

    Image image;
    ASSERT_EQ(Read("adobe.png", image), ReadImageResult::Decoded());
    // A PNG with a profile is marked as embedded and identified through the profile's bytes;
    // plain.png below has none and counts as sRGB.
    EXPECT_EQ(image->organization.colorSpace, ColorSpaceId::Embedded);
    EXPECT_EQ(ColorManager::ColorSpaceName(image->organization.colorSpace, image->organization.iccProfile),
              "AdobeRGB (1998)");
    ASSERT_EQ(Read("plain.png", image), ReadImageResult::Decoded());
    EXPECT_EQ(image->organization.colorSpace, ColorSpaceId::SRGB);
}

TEST(ImageIO2, ExportsDescribeTheirOwnPixelsAndNotTheSources)
{
    ASSERT_TRUE(Write(Marked(), "camera.jpg").Succeeded());
    // The source makes claims that do not fit its own 64 x 48 pixels, so a value copied into an
    // export is easy to recognise.
    ASSERT_EQ(QProcess::execute("exiftool", {"-q", "-overwrite_original", "-ColorSpace=sRGB",
                                             "-CompressedBitsPerPixel=4", "-ExifImageWidth=4000",
                                             "-ExifImageHeight=3000", "-InteropIndex=R98", HomePath("camera.jpg")}),
              0);
    const QStringList tags{"-ColorSpace",      "-InteropIndex",           "-ExifImageWidth",
                           "-ExifImageHeight", "-CompressedBitsPerPixel", "-Warning"};
    // ColorSpace is 1 for sRGB and 65535 for anything else, and the index is R98 for sRGB, R03 for
    // Adobe RGB and absent for ProPhoto RGB. The JPEGs state their own 64 x 48 instead of 4000 x
    // 3000. The source's bits per pixel are dropped everywhere, since they described its own
    // compression.
    const std::tuple<const char*, ColorSpaceId, const char*> cases[] = {
        {"srgb.jpg", ColorSpaceId::SRGB, "1|R98|64|48|-|-"},
        {"adobe.jpg", ColorSpaceId::AdobeRGB, "65535|R03|64|48|-|-"},
        {"prophoto.jpg", ColorSpaceId::ProPhotoRGB, "65535|-|64|48|-|-"},
        // The pixel dimensions are those of a JPEG's data.
        {"srgb.tif", ColorSpaceId::SRGB, "1|R98|-|-|-|-"},
        {"adobe.tif", ColorSpaceId::AdobeRGB, "65535|R03|-|-|-|-"},
    };
    for (const auto& [name, space, expected] : cases) {
        ASSERT_TRUE(Write(Marked(1, false, space), name, {}, "camera.jpg").Succeeded());
        EXPECT_EQ(ExifTool(name, tags), expected) << name;
    }
    // Sound to a validating reader, but for the interoperability index, which a JPEG export keeps too; libtiff's own
    // tools merely say that they do not know some of the tags.
    QProcess tool;
    // Run directly and not through the helper, because validation can give several warnings, which
    // -a lists one to a line.
    tool.start("exiftool", {"-validate", "-warning", "-a", "-s3", HomePath("adobe.tif")});
    ASSERT_TRUE(tool.waitForFinished());
    for (const QString& line : QString(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("[")) {
            EXPECT_TRUE(line.contains("InteropIndex is not allowed in TIFF")) << line.toStdString();
        }
    }
}
