/*
 * Checks the raw file reader against LibRaw on generated DNG files, and the plain sample reader
 * against values worked out in the test. The first test opens each file once per route (LibRaw's
 * own reading, three bands, a yes-or-no question, a background read) and demands the same outcome
 * from them, for whole and shortened files alike. The second asks for the embedded preview in
 * different states of a reader. The last calls ReadPlainSamples directly, with byte order, curve
 * and band count varied.
 */
#include "raw/develop/RawFile.h"
#include "raw/develop/PlainSampleRead.h"
#include "raw/fixtures/TestDng.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Strict equality of two 16-bit buffers: one differing sample fails it. Rows run from rect.top up
// to but not including rect.bottom, so a rect need not start at zero. The colour organization is
// not compared.
bool SameSamples(const OVImageBuffer& a, const OVImageBuffer& b)
{
    if (a.rect != b.rect || a.pixelStep != b.pixelStep)
        return false;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        if (!std::ranges::equal(a.Row<std::uint16_t>(y), b.Row<std::uint16_t>(y)))
            return false;
    }
    return true;
}

/// What a file's unpacked sensor data say, read in `bandCount` bands (0 for LibRaw's own reading).
std::optional<RawSensorData> Unpacked(RawFile& file, const QString& path, int bandCount)
{
    // Unpack is tried only after a successful Open, and a failure of either gives the same
    // nullopt. The caller keeps the file, since the test goes on to ask it for Info and Process.
    if (!file.Open(path) || !file.Unpack(bandCount))
        return std::nullopt;
    return file.SensorData();
}

TEST(RawFile, ReadsPlainSamplesAsLibRawDoes)
{
    // The remainder keeps each channel below 60000, within 16 bits, while neighbours differ
    // strongly, so a shifted row or band shows. At (100, 10) red is 97700 + 1310 = 99010, which
    // becomes 39010.
    const TestScene waves = [](int x, int y) {
        return TestRgb{(x * 977 + y * 131) % 60000, (x * 37 + y * 997) % 60000, (x * 401 + y * 89) % 60000};
    };
    const TestDng files[] = {
        {.width = 600, .height = 700, .scene = waves},
        {.width = 300, .height = 200, .margins = {12, 6}, .scene = waves, .blackAsPattern = true},
        {.width = 300, .height = 200, .pattern = XTransTestPattern(), .scene = waves},
        {.width = 300, .height = 200, .scene = waves, .previewJpeg = JpegOfScene(waves, 160, 120)},
        // As simple writers make them: strips, no black level, white at full scale, a neutral of 1 1 1.
        {.width = 300,
         .height = 200,
         .scene = waves,
         .neutral = {1, 1, 1},
         .blackLevel = 0,
         .whiteLevel = 65535,
         .writesBlackLevel = false,
         .rowsPerStrip = 16},
        {.layout = TestDng::Layout::Linear},
    };
    for (const TestDng& dng : files) {
        QByteArray bytes = dng.Bytes();
        // Cut short, the file is refused by both.
        for (const QByteArray& variant : {bytes, bytes.left(bytes.size() - 1000)}) {
            // The subtraction gives the index of the file only because dng is a reference into the
            // array; a copy would break it.
            SCOPED_TRACE(testing::Message() << &dng - files << ", " << variant.size() << " bytes");
            const QString path = WriteFile(HomePath("shot.dng"), variant);
            RawFile byLibRaw;
            RawFile inBands;
            const std::optional<RawSensorData> expected = Unpacked(byLibRaw, path, 0);
            const std::optional<RawSensorData> read = Unpacked(inBands, path, 3);
            // This has to be an ASSERT: further down, read is dereferenced on the strength of
            // expected alone.
            ASSERT_EQ(read.has_value(), expected.has_value());
            // The size question asks only whether the samples are there, and must not find them where LibRaw does not.
            RawFile asked;
            EXPECT_EQ(asked.Open(path) && asked.CanUnpack(3), expected.has_value());
            // Read in the background, the samples are described at once and hold their values once it is over.
            RawFile behind;
            const bool started = behind.Open(path) && behind.UnpackInBackground(3);
            const std::optional<RawSensorData> described = started ? behind.SensorData() : std::nullopt;
            // A shortened file may be refused at the start or only at the finish; both count as
            // failure here. FinishUnpack is not called if nothing was started.
            ASSERT_EQ(started && behind.FinishUnpack(), expected.has_value());
            if (expected) {
                ASSERT_TRUE(described);
                // The description was taken before FinishUnpack but its samples are compared only
                // now, because until then the background read may still be filling them.
                EXPECT_TRUE(SameSamples(described->samples, expected->samples));
            }
            // Without this, two readers that both accepted a shortened file would agree and pass.
            if (variant.size() < bytes.size()) {
                EXPECT_FALSE(expected);
            }
            if (!expected)
                continue;
            EXPECT_TRUE(SameSamples(read->samples, expected->samples));
            EXPECT_EQ(read->pattern, expected->pattern);
            EXPECT_EQ(read->colourKind, expected->colourKind);
            EXPECT_EQ(read->blackLevel, expected->blackLevel);
            EXPECT_EQ(read->whiteLevel, expected->whiteLevel);
            EXPECT_EQ(read->cameraMatrix, expected->cameraMatrix);
            EXPECT_EQ(read->cameraToRgb, expected->cameraToRgb);
            EXPECT_EQ(read->asShotMultipliers, expected->asShotMultipliers);
            EXPECT_EQ(inBands.Info().rawSize, byLibRaw.Info().rawSize);
            EXPECT_EQ(inBands.Info().size, byLibRaw.Info().size);
            EXPECT_EQ(inBands.Info().margins, byLibRaw.Info().margins);

            // LibRaw's own processing still finds what it needs.
            const std::optional<RawProcessedImage> processed = inBands.Process(ColorSpaceId::SRGB);
            const std::optional<RawProcessedImage> processedByLibRaw = byLibRaw.Process(ColorSpaceId::SRGB);
            ASSERT_EQ(processed.has_value(), processedByLibRaw.has_value());
            if (processed) {
                EXPECT_TRUE(SameSamples(processed->pixels, processedByLibRaw->pixels));
            }
        }
    }
}

TEST(RawFile, TellsItsPreviewAsAReaderOfItsOwnWould)
{
    // A released file asks a reader of its own; an open or unpacked one may answer from its headers.
    const TestScene grey = [](int, int) { return TestRgb{9000, 9000, 9000}; };
    const TestDng files[] = {
        {.width = 300, .height = 200, .scene = grey},
        {.width = 300, .height = 200, .scene = grey, .previewJpeg = JpegOfScene(grey, 160, 120)},
    };
    for (const TestDng& dng : files) {
        const QString path = WriteFile(HomePath("shot.dng"), dng.Bytes());
        RawFile apart;
        ASSERT_TRUE(apart.Open(path));
        // Releasing first makes this answer independent of the opened state, so it can serve as
        // the yardstick for the two below.
        apart.Release();
        const QByteArray expected = apart.EmbeddedJpeg();
        EXPECT_EQ(expected.isEmpty(), dng.previewJpeg.isEmpty());

        RawFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_EQ(file.EmbeddedJpeg(), expected);
        ASSERT_TRUE(file.Unpack(2));
        EXPECT_EQ(file.EmbeddedJpeg(), expected);
    }
}

TEST(PlainSampleRead, TakesEitherByteOrderAndTheCurveInAnyNumberOfBands)
{
    // More samples than one band holds, and an odd remainder.
    constexpr std::size_t kCount = 600'001;
    constexpr std::int64_t kOffset = 37;
    QByteArray little(kOffset, 'x');
    QByteArray big = little;
    for (std::size_t i = 0; i < kCount; ++i) {
        // As 7919 is odd, the values run through all 65536 before repeating, so the whole curve is
        // exercised. For i = 9, 71271 wraps to 5735.
        const auto value = static_cast<std::uint16_t>(i * 7919);
        // The value 7919 is 0x1EEF: EF 1E in the little file, 1E EF in the big one.
        little += char(value & 0xFF);
        little += char(value >> 8);
        big += char(value >> 8);
        big += char(value & 0xFF);
    }
    std::vector<std::uint16_t> identity(65536);
    std::iota(identity.begin(), identity.end(), 0);
    std::vector<std::uint16_t> halved(65536);
    std::ranges::transform(identity, halved.begin(), [](std::uint16_t value) { return value / 2; });

    for (const bool bigEndian : {false, true}) {
        const QString path = WriteFile(HomePath("samples"), bigEndian ? big : little);
        for (const auto* curve : {&identity, &halved}) {
            // With 4 or 15 bands, 600001 samples leave one over, which must not be lost.
            for (const int bands : {1, 4, 15}) {
                // A fresh, zeroed buffer each time, so that results of an earlier round cannot
                // hide samples left unread.
                std::vector<std::uint16_t> samples(kCount);
                ASSERT_TRUE(ReadPlainSamples(path, {kOffset, bigEndian}, *curve, samples, bands));
                for (std::size_t i = 0; i < kCount; ++i)
                    ASSERT_EQ(samples[i], (*curve)[static_cast<std::uint16_t>(i * 7919)]) << i;
            }
        }
        // One sample more than the file holds: 1200041 bytes would be needed and there are
        // 1200039. The read must fail, not return a partly filled buffer as a success.
        std::vector<std::uint16_t> tooMany(kCount + 1);
        EXPECT_FALSE(ReadPlainSamples(path, {kOffset, bigEndian}, identity, tooMany, 4));
    }
    std::vector<std::uint16_t> some(10);
    EXPECT_FALSE(ReadPlainSamples(HomePath("missing"), {}, identity, some, 2));
}

} // namespace
