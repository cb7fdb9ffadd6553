#include "FrameworkLib/imageio/ImageBufferToQImage.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "support/Files.h"
#include "support/OddJpegs.h"
#include "support/Printers.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Image = std::shared_ptr<OVImageBuffer>;

/// Smooth colours under a fine grain, which code much as a photograph does.
QImage Scene(QSize size)
{
    QImage scene(size, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = scene.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const int grain = static_cast<int>(random.bounded(24));
            row[3 * x] = static_cast<uchar>(40 + x * 160 / size.width() + grain);
            row[3 * x + 1] = static_cast<uchar>(60 + y * 150 / size.height() + grain);
            row[3 * x + 2] = static_cast<uchar>(90 + (x + y) % 120 + grain);
        }
    }
    return scene;
}

/// Encodes the scene with cjpeg and the options; returns the file's bytes.
QByteArray Encode(const QString& name, const QImage& scene, const QStringList& options)
{
    const QString ppm = HomePath(name + ".ppm");
    EXPECT_TRUE(scene.save(ppm));
    EXPECT_EQ(QProcess::execute("cjpeg", options + QStringList{"-outfile", HomePath(name), ppm}), 0);
    QFile::remove(ppm);
    return ReadFile(HomePath(name));
}

/// What libjpeg's own decoder makes of the file, damage and all.
QImage ReferenceDecode(const QString& name)
{
    QProcess djpeg;
    djpeg.setProcessChannelMode(QProcess::ForwardedOutputChannel); // Its warnings on the damage are expected.
    djpeg.start("djpeg", {"-dct", "float", "-outfile", HomePath(name + ".ppm"), HomePath(name)});
    EXPECT_TRUE(djpeg.waitForFinished());
    return QImage(HomePath(name + ".ppm")).convertToFormat(QImage::Format_RGB888);
}

/// Ours, at full size, by one decoder or by as many as it takes.
QImage Decode(const QString& name, int partCount, ReadImageResult* result = nullptr)
{
    Image out;
    const ReadImageResult read =
        CreateImageIO2ForPath(HomePath(name))
            ->ReadImageScaled(out, ImageIO2::kFullSize, ImageIO2::kFullSize, partCount, nullptr, false);
    if (result)
        *result = read;
    return read.Succeeded() && out ? ImageBufferToQImage(*out).convertToFormat(QImage::Format_RGB888) : QImage();
}

/// The first row from the top in which the pictures differ; their height when none does.
int FirstDifferentRow(const QImage& a, const QImage& b)
{
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(3 * a.width())) != 0)
            return y;
    }
    return std::min(a.height(), b.height());
}

/// Whether every pixel from the row down is the grey of coded blocks without content.
bool IsGreyFrom(const QImage& image, int top)
{
    for (int y = top; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (std::any_of(row, row + 3 * image.width(), [](uchar value) { return value != 128; }))
            return false;
    }
    return true;
}

/// Where the restart marker that follows `from` starts.
int NextRestartMarker(const QByteArray& bytes, int from)
{
    for (int at = bytes.indexOf('\xFF', from); at >= 0; at = bytes.indexOf('\xFF', at + 1)) {
        const auto code = static_cast<uchar>(bytes[at + 1]);
        if (code >= 0xD0 && code <= 0xD7)
            return at;
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShadowsAllocations = true;
#else
constexpr bool kShadowsAllocations = false;
#endif

/// The peak of this process's memory, in KiB, since the last `ResetMemoryPeak`.
long MemoryPeak()
{
    QFile status("/proc/self/status");
    EXPECT_TRUE(status.open(QIODevice::ReadOnly));
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

void ResetMemoryPeak()
{
    QFile clear("/proc/self/clear_refs");
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");
}

} // namespace

TEST(OddJpeg, ACutPhotographOpensWithTheRowsItHoldsAndGreyBelow)
{
    constexpr int kBlockRows = 16; // Of the 2 x 2 sampling, whose upsampling blends a row of blocks into the next.
    const QImage scene = Scene({3840, 2160});
    const QByteArray plain = Encode("plain.jpg", scene, {});
    const QByteArray restarts = Encode("restarts.jpg", scene, {"-restart", "1"});
    const QImage whole = ReferenceDecode("plain.jpg");
    ASSERT_EQ(whole.size(), scene.size());
    ASSERT_EQ(ReferenceDecode("restarts.jpg"), whole);

    // Two restart markers past the middle, and what lies between them.
    const int marker = NextRestartMarker(restarts, restarts.size() * 3 / 5);
    const int next = NextRestartMarker(restarts, marker + 2);
    ASSERT_GT(marker, 0);
    ASSERT_GT(next, marker + 100);
    const int inside = (marker + next) / 2;

    struct Case {
        const char* name;
        QByteArray bytes;
        bool cut; ///< Grey from where its coded pixels end to the bottom.
    };
    const Case cases[] = {
        {"cut-in-the-coded-pixels.jpg", plain.left(plain.size() * 2 / 5), true},
        {"cut-inside-a-restart-interval.jpg", restarts.left(inside), true},
        {"cut-before-the-end-marker.jpg", plain.chopped(2), false},
        {"restarts-cut-before-the-end-marker.jpg", restarts.chopped(2), false},
        // A data segment that ends early, and bytes that have no place before a marker.
        {"segment-ending-early.jpg", QByteArray(restarts).remove(inside, next - inside), false},
        {"bytes-before-a-marker.jpg", QByteArray(restarts).insert(next, "\x12\x34\x56"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(HomePath(c.name), c.bytes);
        const QImage reference = ReferenceDecode(c.name);
        ASSERT_EQ(reference.size(), scene.size());
        for (const int parts : {1, 8}) {
            ReadImageResult result;
            const QImage ours = Decode(c.name, parts, &result);
            ASSERT_TRUE(result.Succeeded()) << parts;
            EXPECT_TRUE(ours == reference) << parts;
        }

        const int firstDamaged = FirstDifferentRow(reference, whole);
        if (c.cut) {
            EXPECT_GT(firstDamaged, scene.height() / 4);
            EXPECT_TRUE(IsGreyFrom(reference, firstDamaged + 2 * kBlockRows));
        } else if (QByteArray(c.name).startsWith("segment")) {
            // One interval loses its end; the rows below it start afresh at the next marker.
            const int below = firstDamaged + 2 * kBlockRows;
            ASSERT_LT(below, scene.height());
            const QRect rest(0, below, scene.width(), scene.height() - below);
            EXPECT_TRUE(reference.copy(rest) == whole.copy(rest));
        } else {
            EXPECT_EQ(firstDamaged, scene.height());
        }
    }
}

TEST(OddJpeg, AHeaderThatAsksForMoreThanAnyPhotographWithoutThePixelsIsRefusedAtOnce)
{
    const QByteArray small = Encode("small.jpg", Scene({512, 512}), {});
    const auto claiming = [&](const char* name, int width, int height, int codedBytes = 1024) {
        return WriteFile(HomePath(name),
                         ClaimingSize(small, static_cast<quint16>(width), static_cast<quint16>(height), codedBytes));
    };

    // Within what a damaged photograph may have, the rest is grey, as in libjpeg's own decoder. All the rows that
    // the small one has: without one whole row of blocks, there would be no picture.
    claiming("tall.jpg", 512, 32000,
             small.size()); // Qt reads the reference decoder's pictures up to 32767 pixels high.
    const QImage tall = Decode("tall.jpg", 4);
    ASSERT_EQ(tall.size(), QSize(512, 32000));
    EXPECT_TRUE(tall == ReferenceDecode("tall.jpg"));
    // The bits that pad the last row are read as the start of the next, which the upsampling blends further down.
    constexpr int kBlockRows = 16;
    EXPECT_TRUE(IsGreyFrom(tall, 512 + 2 * kBlockRows));

    // Also with an end marker after what it holds, where the damage is found only by decoding.
    for (const auto& [name, width, height, ended] : {std::tuple{"huge.jpg", 65000, 65000, false},
                                                     {"wide.jpg", 65000, 6200, false},
                                                     {"high.jpg", 6200, 65000, false},
                                                     {"ended.jpg", 65000, 65000, true}}) {
        SCOPED_TRACE(name);
        const QString path = claiming(name, width, height);
        if (ended)
            WriteFile(path, ReadFile(path) + "\xFF\xD9");
        const auto reader = CreateImageIO2ForPath(path);
        Vector2<int> size;
        ASSERT_TRUE(reader->ReadImageSize(size, false).Succeeded());
        EXPECT_EQ(size, Vector2<int>(width, height));

        // A preview's read, then the whole picture's: neither gets far enough to fill memory with grey.
        ResetMemoryPeak();
        const long before = MemoryPeak();
        for (const int side : {2048, ImageIO2::kFullSize}) {
            Image out;
            const ReadImageResult result = reader->ReadImageScaled(out, side, side, 4, nullptr, false);
            ASSERT_EQ(result.refusedKind, RefusedKind::DamagedLarge) << side;
            EXPECT_EQ(result.failReason, ReadFailReason::UnsupportedFormat);
            // Far less than the grey of even a preview's read, 8125 x 8125 pixels. The address sanitiser keeps a
            // shadow of every allocation, of a picture that was decoded in part as well.
            if (!kShadowsAllocations || !ended) {
                ASSERT_LT(MemoryPeak() - before, 64 * 1024) << side;
            }
        }
    }
}

TEST(OddJpeg, AnExportLikeASourceWhoseTablesTheEncoderCannotTakeHasTheQualityTheyStandFor)
{
    const QByteArray source = Encode("q75.jpg", Scene({64, 48}), {"-quality", "75"});
    // Decoders take each of these tables; the encoder would divide by 0, or by 8192 x 8 cut to 16 bits.
    const std::tuple<const char*, int, int, int, int> cases[] = {
        {"zero-in-brightness.jpg", 0, 0, 0, 75}, {"zero-in-colour.jpg", 1, 9, 0, 75},
        {"overflowing.jpg", 0, 63, 8192, 75},    {"sixteen-bit.jpg", 1, 20, 300, 75},
        {"all-zero.jpg", 0, -1, 0, 90}, // Standing for no quality: the export's own.
    };
    for (const auto& [name, table, index, value, quality] : cases) {
        SCOPED_TRACE(name);
        const QString path = WriteFile(HomePath(name), WithQuantisationValue(source, table, index, value));
        Image decoded;
        ASSERT_TRUE(CreateImageIO2ForPath(path)->ReadImage(decoded).Succeeded());

        const auto writer = CreateImageIO2ForType(FileType::Jpeg);
        writer->SetWriteOptions({.jpegQuality = 90});
        ASSERT_TRUE(writer->WriteImage(*decoded, HomePath("out.jpg"), path, nullptr).Succeeded());
        EXPECT_EQ(QImage(HomePath("out.jpg")).size(), QSize(64, 48));
        QProcess tool;
        tool.start("exiftool", {"-s3", "-JPEGQualityEstimate", HomePath("out.jpg")});
        ASSERT_TRUE(tool.waitForFinished());
        EXPECT_EQ(tool.readAllStandardOutput().trimmed(), QByteArray::number(quality));
    }
}
