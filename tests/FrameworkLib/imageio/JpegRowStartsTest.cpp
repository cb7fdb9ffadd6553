/*
 * Checks that a JPEG can be decoded from starts found at rows of blocks inside its coded data, and
 * that a picture read in parts equals one read whole. Synthetic pictures are written to disk,
 * coded by the cjpeg and jpegtran programs and read back as bytes. CheckEveryStart splices a
 * patched header onto each start and compares its rows with those of a decoder for the whole file.
 * ReadWithParts goes through DecodeJpegFromMemory instead, so that one part and eight can be
 * compared. Two of the tests also damage the bytes, with fixed seeds so that each run sees the
 * same damage.
 */
#include "FrameworkLib/imageio/JpegRowStarts.h"
#include "FrameworkLib/imageio/JpegCodec.h"
#include "FrameworkLib/imageio/JpegCoders.h"
#include "support/Files.h"
#include "support/Pictures.h"
#include "support/Printers.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

/// Smooth colours under a fine grain, as a photograph codes.
QImage Photograph(int width, int height)
{
    // No channel passes 255, so nothing is clipped: red reaches at most 30 + 179 + 19 = 228, green
    // 50 + 159 + 30 = 239 and blue 80 + 139 + 19 = 238. Green also steps by 30 every 29 columns,
    // which does not line up with blocks of 8.
    return PictureOf(width, height, 3, [&](int x, int y, QRandomGenerator& random) {
        const int grain = static_cast<int>(random.bounded(20));
        return std::array{30 + x * 180 / width + grain, 50 + y * 160 / height + (x / 29 % 2) * 30,
                          80 + (x + y) % 140 + grain};
    });
}

/// Blocks of black, white and saturated colour beside noise: DC differences of the largest categories, and codes
/// that an optimised table may lack.
QImage EdgesAndNoise(int width, int height)
{
    return PictureOf(width, height, 11, [](int x, int y, QRandomGenerator& random) {
        // Cells are 8 by 8, as the blocks of a JPEG are. One cell to the right adds 7 and one down
        // adds 13, neither a multiple of 5, so cells that share a side always differ. Along the
        // top row the order is 0, 2, 4, 1, 3: black, red, noise, white, blue.
        const int cell = (x / 8 * 7 + y / 8 * 13) % 5;
        std::array<int, 3> rgb{};
        for (int c = 0; c < 3; ++c) {
            const int noise = static_cast<int>(random.bounded(256));
            const int values[] = {0, 255, c == 0 ? 255 : 0, c == 2 ? 255 : 0, noise};
            rgb[c] = values[cell];
        }
        return rgb;
    });
}

// The coded file stays on disk under its name, where Jpegtran can take it as input. A failure of
// cjpeg is reported but does not end the test.
QByteArray Cjpeg(const QString& name, const QImage& scene, const QStringList& options)
{
    const QString ppm = HomePath(name + ".ppm");
    EXPECT_TRUE(scene.save(ppm));
    EXPECT_EQ(QProcess::execute("cjpeg", options + QStringList{"-outfile", HomePath(name), ppm}), 0)
        << name.toStdString();
    return ReadFile(HomePath(name));
}

// The file named by from must already have been written by Cjpeg or Jpegtran.
QByteArray Jpegtran(const QString& name, const QString& from, const QStringList& options)
{
    EXPECT_EQ(QProcess::execute("jpegtran", options + QStringList{"-outfile", HomePath(name), HomePath(from)}), 0);
    return ReadFile(HomePath(name));
}

/// The rows that one decoder makes, as libjpeg goes on past damage; fewer where it gives up.
std::vector<QByteArray> DecodeWith(Decompressor& jpeg)
{
    std::vector<QByteArray> rows;
    try {
        // jpeg_start_decompress acts on the method chosen, so it must be set first. Whole files
        // and parts both come through here, and so get the same arithmetic and can be compared
        // byte for byte.
        jpeg.dct_method = JDCT_FLOAT;
        jpeg_start_decompress(&jpeg);
        while (jpeg.output_scanline < jpeg.output_height) {
            QByteArray row(static_cast<int>(jpeg.output_width * jpeg.output_components), '\0');
            JSAMPROW samples = reinterpret_cast<JSAMPROW>(row.data());
            jpeg_read_scanlines(&jpeg, &samples, 1);
            // Added only once libjpeg has filled it, so an exception leaves just the finished
            // rows.
            rows.push_back(row);
        }
    } catch (const LibjpegException&) {
    }
    return rows;
}

std::vector<QByteArray> DecodeWhole(const QByteArray& bytes)
{
    Decompressor jpeg;
    return jpeg.ReadHeader(bytes) ? DecodeWith(jpeg) : std::vector<QByteArray>();
}

/// Checks that a decoder that starts at each start found has every row from the one that it keeps to the bottom of
/// the whole file's decoder. Gives how many were found.
int CheckEveryStart(const QByteArray& bytes, const std::string& name)
{
    Decompressor jpeg;
    if (!jpeg.ReadHeader(bytes))
        return 0;
    const std::unique_ptr<CodedRowFinder> finder = CodedRowFinder::For(jpeg, bytes);
    if (!finder)
        return 0;
    const std::vector<QByteArray> whole = DecodeWhole(bytes);
    // Row 0 is left out, and so is the last: with 10 rows of blocks this asks for 1 to 8. The
    // lower bound of 0 keeps a picture of one row from giving a negative size.
    std::vector<int> every(static_cast<std::size_t>(std::max(finder->Rows() - 2, 0)));
    std::iota(every.begin(), every.end(), 1);
    finder->Seek(every);
    const std::atomic<bool> stop = false;
    // stop stays false, so the search is not told to end early, and Run has returned before the
    // first WaitFor below.
    finder->Run(stop);

    // Reading the header leaves the source just behind the scan header, so this is the offset of
    // the first coded byte.
    const auto codedStart =
        static_cast<std::size_t>(jpeg.src->next_input_byte - reinterpret_cast<const JOCTET*>(bytes.constData()));
    // Pixel rows in one row of coded units: 16 where the largest vertical sampling factor is 2,
    // and 8 where it is 1.
    const int rowsPerUnit = DCTSIZE * jpeg.max_v_samp_factor;
    int found = 0;
    for (std::size_t k = 0; k < every.size(); ++k) {
        // WaitFor takes the index into the rows asked for, not the row itself: k = 0 is row 1. An
        // empty result means that no start was found there, which is no failure here; the callers
        // judge the count.
        const std::optional<CodedRowStart>& start = finder->WaitFor(k);
        if (!start)
            continue;
        ++found;
        EXPECT_EQ(start->row, every[k]) << name;
        const int top = start->row * rowsPerUnit;
        QByteArray markers = bytes.left(static_cast<int>(codedStart));
        // The part must declare only the rows left to it, or its decoder would expect more than
        // the data holds. With a height of 517, 16 rows to a unit and a start at row 3, top is 48
        // and the height written is 469. markers is a copy, so bytes keeps its own height.
        qToBigEndian(static_cast<quint16>(static_cast<int>(jpeg.image_height) - top),
                     markers.data() + FrameHeightAt(bytes, codedStart));
        SplicedSource source(markers, std::string_view(start->head.constData(), start->head.size()), start->rest);
        // Declared after source, so it is destroyed first and never outlives what it reads from.
        Decompressor part;
        EXPECT_TRUE(part.ReadHeader(source)) << name;
        const std::vector<QByteArray> rows = DecodeWith(part);
        // The rows from the second row of blocks on, which have the same neighbours as in the whole picture.
        const auto keep = static_cast<std::size_t>(rowsPerUnit);
        EXPECT_EQ(rows.size() + static_cast<std::size_t>(top), whole.size()) << name << " row " << start->row;
        for (std::size_t y = keep; y < rows.size() && y + top < whole.size(); ++y) {
            if (rows[y] != whole[y + top]) {
                ADD_FAILURE() << name << ": from row of blocks " << start->row << ", row " << y + top << " differs";
                break;
            }
        }
    }
    return found;
}

/// Ours, by one decoder or by many, to be compared.
struct Read {
    ReadImageResult result;
    // Left empty where the read failed or gave no buffer, so two failed reads are equal if their
    // results are.
    std::vector<QByteArray> rows;
    bool operator==(const Read&) const = default;
};

Read ReadWithParts(const QByteArray& bytes, int partCount, JpegDamage damage = JpegDamage::FilledWithGrey,
                   QSize size = {ImageIO2::kFullSize, ImageIO2::kFullSize})
{
    std::shared_ptr<OVImageBuffer> out;
    Read read{DecodeJpegFromMemory(bytes, out, size.width(), size.height(), nullptr, true, nullptr, partCount, damage),
              {}};
    if (read.result.Succeeded() && out) {
        for (int y = out->rect.top; y < out->rect.bottom; ++y) {
            const auto row = out->Row<unsigned char>(y);
            // Copies the samples, as out is released when this function returns.
            read.rows.emplace_back(reinterpret_cast<const char*>(row.data()), static_cast<int>(row.size()));
        }
    }
    return read;
}

} // namespace

TEST(JpegRowStarts, EveryStartFoundDecodesTheRowsBelowItAsTheWholeFileDoes)
{
    // Samplings, qualities and optimised tables, sizes that are not whole units, and what jpegtran writes.
    const QImage photograph = Photograph(333, 517);
    const QImage edges = EdgesAndNoise(301, 403);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"420", Cjpeg("420.jpg", photograph, {"-sample", "2x2"})},
        {"422-q50", Cjpeg("422.jpg", photograph, {"-sample", "2x1", "-quality", "50"})},
        {"440-q100", Cjpeg("440.jpg", photograph, {"-sample", "1x2", "-quality", "100"})},
        {"444-optimised", Cjpeg("444.jpg", photograph, {"-sample", "1x1", "-optimize", "-quality", "85"})},
        {"grey", Cjpeg("grey.jpg", photograph, {"-grayscale", "-quality", "75"})},
        {"edges-q100", Cjpeg("edges.jpg", edges, {"-quality", "100"})},
        {"edges-optimised", Cjpeg("edges-optimised.jpg", edges, {"-quality", "95", "-optimize", "-sample", "1x1"})},
        {"grey-edges-optimised", Cjpeg("grey-edges.jpg", edges, {"-grayscale", "-optimize"})},
    };
    cases.push_back({"jpegtran-optimised", Jpegtran("t-optimised.jpg", "420.jpg", {"-optimize"})});
    // A vertical flip cannot move the partial unit at the bottom edge, so -trim drops it: 517 rows
    // become 512, which is 32 units of 16.
    cases.push_back({"jpegtran-flipped", Jpegtran("t-flipped.jpg", "420.jpg", {"-flip", "vertical", "-trim"})});
    const QByteArray restarts = Cjpeg("restarts.jpg", edges, {"-restart", "1", "-sample", "1x2"});
    cases.push_back({"jpegtran-restarts-dropped", Jpegtran("t-plain.jpg", "restarts.jpg", {"-copy", "all"})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckEveryStart also gives 0 when there is no finder, and would then have compared
        // nothing; asking for more than 0 rules that out.
        EXPECT_GT(CheckEveryStart(c.bytes, c.name), 0);
    }

    // The files that keep the road of today: no finder at all.
    const QByteArray others[] = {
        Cjpeg("progressive.jpg", photograph, {"-progressive"}),
        restarts,
        Cjpeg("arithmetic.jpg", photograph, {"-arithmetic"}),
    };
    for (const QByteArray& bytes : others) {
        Decompressor jpeg;
        ASSERT_TRUE(jpeg.ReadHeader(bytes));
        EXPECT_FALSE(CodedRowFinder::For(jpeg, bytes));
    }
}

TEST(JpegRowStarts, DamagedCodesGiveNoStartBelowTheDamageAndNeverAWrongOne)
{
    const QByteArray plain = Cjpeg("small.jpg", Photograph(240, 176), {"-sample", "2x2"});
    Decompressor header;
    ASSERT_TRUE(header.ReadHeader(plain));
    const int codedStart =
        static_cast<int>(header.src->next_input_byte - reinterpret_cast<const JOCTET*>(plain.constData()));
    QRandomGenerator random(5);
    for (int trial = 0; trial < 300; ++trial) {
        QByteArray bytes = plain;
        // At or behind the first coded byte and before the end, so the header stays whole and the
        // damage falls in what the finder has to walk through.
        const int at = codedStart + static_cast<int>(random.bounded(plain.size() - codedStart));
        switch (trial % 4) {
        case 0:
            bytes.truncate(at);
            break;
        case 1:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.bounded(8)));
            break;
        case 2:
            bytes[at] = '\xFF';
            break;
        default:
            // An end of image marker in the middle, with the rest of the coded data still behind
            // it.
            bytes.insert(at, QByteArray("\xFF\xD9", 2));
            break;
        }
        // The count is not checked, since damage near the top may leave no start to find. Each
        // start that is found must still match the whole decoder's rows, including those that
        // libjpeg makes up past the damage.
        CheckEveryStart(bytes, "trial " + std::to_string(trial));
        if (HasFailure())
            break;
    }
}

TEST(JpegRowStarts, APictureInPartsIsThatOfOneDecoderAndDamageGivesWhatItGivesInOne)
{
    const QImage photograph = Photograph(1203, 1010);
    const QByteArray files[] = {
        Cjpeg("large-420.jpg", photograph, {"-sample", "2x2"}),
        Cjpeg("large-444.jpg", photograph, {"-sample", "1x1", "-optimize"}),
        Cjpeg("large-edges.jpg", EdgesAndNoise(1100, 1001), {"-quality", "98"}),
        Cjpeg("large-restarts.jpg", photograph, {"-restart", "1"}),
    };
    QRandomGenerator random(9);
    for (const QByteArray& bytes : files) {
        // The reading by one decoder is the reference for all that follows.
        const Read whole = ReadWithParts(bytes, 1);
        ASSERT_TRUE(whole.result.Succeeded());
        EXPECT_TRUE(ReadWithParts(bytes, 8) == whole);
        // Asked for by its own size rather than the full size: the same, at full size, in every part.
        QImage size;
        ASSERT_TRUE(size.loadFromData(bytes));
        EXPECT_TRUE(ReadWithParts(bytes, 8, JpegDamage::FilledWithGrey, size.size()) == whole);

        // Cut in the coded data, a changed byte, a marker where none belongs, and bytes after the end.
        std::vector<QByteArray> damaged = {bytes.left(bytes.size() / 3), bytes.left(bytes.size() * 9 / 10),
                                           bytes.chopped(2), bytes + QByteArray(4000, '\x5A')};
        for (int i = 0; i < 6; ++i) {
            QByteArray flipped = bytes;
            // Skips the first eighth of the file and its last two bytes, the end marker. For 80000
            // bytes this gives 10000 to 79997.
            const int at = bytes.size() / 8 + static_cast<int>(random.bounded(bytes.size() * 7 / 8 - 2));
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << random.bounded(8)));
            damaged.push_back(flipped);
        }
        damaged.push_back(QByteArray(bytes).insert(bytes.size() / 2, QByteArray("\xFF\xD0", 2)));
        for (const QByteArray& content : damaged) {
            // Both ways of treating damage must agree between one part and eight: the same result,
            // and the same rows, or none where the read fails.
            for (const JpegDamage damage : {JpegDamage::FilledWithGrey, JpegDamage::Fails}) {
                const Read one = ReadWithParts(content, 1, damage);
                const Read parts = ReadWithParts(content, 8, damage);
                EXPECT_EQ(parts.result, one.result) << content.size();
                EXPECT_TRUE(parts.rows == one.rows) << content.size();
            }
        }
    }
}
