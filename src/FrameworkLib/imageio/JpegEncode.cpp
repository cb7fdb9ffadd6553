#include "FrameworkLib/imageio/JpegCodec.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/imageio/JpegCoders.h"
#include "FrameworkLib/imageio/JpegRestarts.h"
#include "FrameworkLib/imageio/JpegTables.h"
#include "ovlib/color/ColorManager.h"

#include <QFile>
#include <QFuture>
#include <QtConcurrentRun>
#include <QtEndian>

#include <span>
#include <string_view>

namespace {

constexpr std::size_t kLargestProfile = 255 * 65519; // The pieces are numbered in one byte.

/// A source JPEG that an export takes its sampling from, and its tables where the encoder can use them.
struct Model {
    Decompressor* jpeg = nullptr;
    bool tables = false;
};

/// Encodes `band` of `image` as a JPEG of its own. A `model` with tables takes the place of `quality`.
QByteArray EncodeBand(const OVImageBuffer& band, const OVImageBuffer& image, int quality, Model model)
{
    QByteArray encoded;
    Compressor jpeg(encoded);
    jpeg.in_color_space = JCS_RGB;
    jpeg.input_components = kRgbComponents;
    if (model.jpeg) {
        jpeg_copy_critical_parameters(model.jpeg, &jpeg);
        jpeg.in_color_space = JCS_RGB;
        if (!model.tables) {
            // The standard tables at the quality, the first for the brightness and the second for the colours.
            jpeg_set_quality(&jpeg, quality, TRUE);
            for (int component = 0; component < jpeg.num_components; ++component)
                jpeg.comp_info[component].quant_tbl_no = component == 0 ? 0 : 1;
        }
    } else {
        jpeg_set_defaults(&jpeg);
        jpeg_set_quality(&jpeg, quality, TRUE);
    }
    jpeg.image_width = band.Width();
    jpeg.image_height = band.Height();
    jpeg.restart_in_rows = band.rect == image.rect ? 0 : 1;

    jpeg_start_compress(&jpeg, TRUE);
    const IccProfileBytes profile =
        band.rect.top == image.rect.top ? ColorManager::GetProfileBytes(image.organization) : nullptr;
    if (profile && !profile->empty() && profile->size() <= kLargestProfile)
        jpeg_write_icc_profile(&jpeg, profile->data(), static_cast<unsigned>(profile->size()));
    for (int y = band.rect.top; y < band.rect.bottom; ++y) {
        auto row = const_cast<JSAMPROW>(band.At<JSAMPLE>(band.rect.left, y));
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    return encoded;
}

int NextSegment(const QByteArray& encoded, int segment)
{
    return segment + kMarkerBytes + qFromBigEndian<quint16>(encoded.constData() + segment + kMarkerBytes);
}

/// Where the first segment with one of the marker `codes` starts. Our own output always has the ones asked for.
int FindSegment(const QByteArray& encoded, std::string_view codes)
{
    int segment = kMarkerBytes;
    while (codes.find(encoded[segment + 1]) == std::string_view::npos)
        segment = NextSegment(encoded, segment);
    return segment;
}

/// The coder starts afresh at a restart marker, so bands that hold whole cycles of them join into one scan, with the
/// cycle's last marker in place of the end of each.
QByteArray JoinBands(const std::vector<QByteArray>& bands, int height)
{
    constexpr int kHeightInFrameHeader = 5;
    qint64 size = 0;
    for (const QByteArray& band : bands)
        size += band.size();

    QByteArray joined;
    joined.reserve(SaturateToInt(size)); // Throws when that is more than a byte array holds.
    joined.append(bands.front());
    for (const QByteArray& band : std::span(bands).subspan(1)) {
        joined.back() = static_cast<char>(JPEG_RST0 + kRestartCycle - 1);
        const int scan = JpegScanOffset(band);
        joined.append(band.constData() + scan, band.size() - scan);
    }
    qToBigEndian(static_cast<quint16>(height), joined.data() + FindSegment(joined, "\xC0\xC1") + kHeightInFrameHeader);
    return joined;
}

/// How the bands of a picture are encoded: with the source's model where it has one that fits, at the quality
/// otherwise, in bands of whole cycles of restart markers.
class BandEncoder {
public:
    BandEncoder(const OVImageBuffer& image, int quality, const QByteArray& modelBytes) : m_image(image)
    {
        if (image.rect.IsEmpty() || image.Height() > JPEG_MAX_DIMENSION)
            throw LibjpegException();
        m_hasModel = m_model.ReadHeader(modelBytes) && m_model.IsColour() && m_model.num_components == kRgbComponents;
        m_tables = m_hasModel && TablesFitEncoder(m_model);
        // Tables that the encoder cannot take are replaced by the standard ones of the quality that they stand for.
        m_quality = m_hasModel && !m_tables ? QualityOfTables(m_model).value_or(quality) : quality;
        constexpr int kDefaultSampling = 2;
        m_bandHeight = kRestartCycle * DCTSIZE * (m_hasModel ? m_model.max_v_samp_factor : kDefaultSampling);
    }

    int BandHeight() const { return m_bandHeight; }
    int BandCount() const { return (m_image.Height() + m_bandHeight - 1) / m_bandHeight; }
    IntRect Band(int index) const
    {
        const int top = m_image.rect.top + index * m_bandHeight;
        return {m_image.rect.left, top, m_image.rect.right, std::min(top + m_bandHeight, m_image.rect.bottom)};
    }

    QByteArray operator()(const OVImageBuffer& band) const
    {
        return EncodeBand(band, m_image, m_quality, {m_hasModel ? &m_model : nullptr, m_tables});
    }

private:
    const OVImageBuffer& m_image;
    // Its header only is read; the encoders copy from it.
    mutable Decompressor m_model;
    bool m_hasModel = false;
    bool m_tables = false;
    int m_quality = 0;
    int m_bandHeight = 0;
};

QByteArray Encode(const OVImageBuffer& image, int quality, const QByteArray& modelBytes)
{
    const BandEncoder encoder(image, quality, modelBytes);
    const auto encode = [&encoder](const OVImageBuffer& band) { return encoder(band); };
    return JoinBands(EncodeBands(image, encoder.BandHeight(), encode), image.Height());
}

} // namespace

std::optional<QByteArray> ReadJpegMarkers(const QString& path)
{
    constexpr unsigned char kStartOfImage = 0xD8;
    constexpr unsigned char kStartOfScan = 0xDA;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray bytes;
    const auto have = [&](int count) {
        while (bytes.size() < count && !file.atEnd()) {
            const QByteArray more = file.read(kChunk);
            if (more.isEmpty())
                return false;
            bytes.append(more);
        }
        return bytes.size() >= count;
    };
    const auto byteAt = [&](int at) { return static_cast<unsigned char>(bytes[at]); };

    // Walks the segments from the start of image to the header of the first scan. Anything else that is met there
    // is left to the decoder, which then gets the whole file.
    int segment = kMarkerBytes;
    if (have(kMarkerBytes) && byteAt(0) == 0xFF && byteAt(1) == kStartOfImage) {
        while (have(segment + 2 * kMarkerBytes) && byteAt(segment) == 0xFF) {
            const unsigned char code = byteAt(segment + 1);
            if (code == 0xFF) {
                ++segment; // A fill byte.
                continue;
            }
            if (code == JPEG_EOI || code == 0x01 || code == 0x00 || (code >= JPEG_RST0 && code < JPEG_RST0 + 8))
                break;
            const int end =
                segment + kMarkerBytes + qFromBigEndian<quint16>(bytes.constData() + segment + kMarkerBytes);
            if (code == kStartOfScan) {
                if (!have(end))
                    break;
                bytes.truncate(end);
                return bytes;
            }
            segment = end;
        }
    }
    if (!file.atEnd())
        bytes.append(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

int JpegScanOffset(const QByteArray& encoded)
{
    return NextSegment(encoded, FindSegment(encoded, "\xDA"));
}

WriteImageResult EncodeImageBufferToJpeg(const OVImageBuffer& image, QByteArray& out, int quality,
                                         const QByteArray& model)
{
    out.clear();
    if (image.organization.colorModel != ColorModel::RGB || image.bytesPerChannel != 1 ||
        image.pixelStep != kRgbComponents)
        return WriteImageResult::Failure();
    try {
        out = Encode(image, quality, model);
        return WriteImageResult::Success();
    } catch (const std::exception&) {
        return WriteImageResult::Failure(WriteFailReason::EncodeError, WriteFailInfo::EncoderFailed);
    }
}

WriteImageResult EncodeJpegAsRowsCome(const OVImageBuffer& image, int quality, const QByteArray& model,
                                      const JpegRowsAsTheyCome& rows)
{
    constexpr int kHeightInFrameHeader = 5;
    if (image.organization.colorModel != ColorModel::RGB || image.bytesPerChannel != 1 ||
        image.pixelStep != kRgbComponents)
        return WriteImageResult::Failure();
    std::optional<BandEncoder> encoder;
    try {
        encoder.emplace(image, quality, model);
    } catch (const std::exception&) {
        return WriteImageResult::Failure(WriteFailReason::EncodeError, WriteFailInfo::EncoderFailed);
    }

    // Each band is encoded on the pool as soon as its rows are there, and handed over in order: its coded data with
    // the last marker of its cycle of restart markers in place of its end, as the whole encode joins them.
    const int count = encoder->BandCount();
    std::vector<QFuture<std::optional<QByteArray>>> bands(static_cast<std::size_t>(count));
    const auto begin = [&](int index) {
        bands[std::size_t(index)] = QtConcurrent::run([&encoder, &image, band = encoder->Band(index)] {
            try {
                return std::optional<QByteArray>((*encoder)(OVImageBuffer(image, band)));
            } catch (const std::exception&) {
                return std::optional<QByteArray>();
            }
        });
    };
    // Whatever is under way finishes before the encoder and the picture go.
    const auto waitForAll = [&] {
        for (auto& band : bands)
            band.waitForFinished();
    };

    int begun = 0;
    bool failed = false;
    bool stopped = false;
    for (int index = 0; index < count && !failed && !stopped; ++index) {
        if (begun == index) {
            if (!rows.waitForRows(encoder->Band(index).bottom)) {
                stopped = true;
                break;
            }
            begin(begun++);
        }
        for (const int ready = rows.readyBottom(); begun < count && encoder->Band(begun).bottom <= ready;)
            begin(begun++);

        // Let go of as it is handed over: a band's bytes are not held while the rest renders.
        std::optional<QByteArray> encoded = bands[std::size_t(index)].result();
        bands[std::size_t(index)] = {};
        if (!encoded) {
            failed = true;
            break;
        }
        const int scan = JpegScanOffset(*encoded);
        if (index == 0) {
            QByteArray markers = encoded->left(scan);
            qToBigEndian(static_cast<quint16>(image.Height()),
                         markers.data() + FindSegment(markers, "\xC0\xC1") + kHeightInFrameHeader);
            stopped = !rows.giveMarkers(std::string_view(markers.constData(), std::size_t(markers.size())));
        }
        if (index != count - 1)
            encoded->back() = static_cast<char>(JPEG_RST0 + kRestartCycle - 1);
        stopped =
            stopped || !rows.give(std::string_view(encoded->constData() + scan, std::size_t(encoded->size() - scan)));
    }
    waitForAll();
    if (failed)
        return WriteImageResult::Failure(WriteFailReason::EncodeError, WriteFailInfo::EncoderFailed);
    return stopped ? WriteImageResult::Aborted() : WriteImageResult::Success();
}
