/*
 * Decodes the JPEG preview inside a raw file and measures it against the developed picture, so
 * that the develop can take on its colour or brightness. Construction settles the ratio between
 * the two pictures and a sampling step, on which the later measurements rely. For display the
 * preview is decoded at a requested size and turned; for measuring, a thinned copy is read and
 * compared with spaced pixels of the develop. Where decoding fails, the develop is left as it was.
 */
#include "raw/develop/EmbeddedPreview.h"

#include "FrameworkLib/imageio/JpegCodec.h"
#include "FrameworkLib/imageio/JpegCoders.h"
#include "raw/color/RawToneCurves.h"
#include "raw/develop/CameraNames.h"
#include "raw/develop/OutputGeometry.h"

namespace {

// A square has neither shape, so it is never opposite to anything.
bool HaveOppositeShapes(Vector2<int> a, Vector2<int> b)
{
    return (a.x < a.y && b.y < b.x) || (a.y < a.x && b.x < b.y);
}

std::optional<OVImageBuffer> DecodeRgb(const QByteArray& jpeg, Vector2<int> size, const AbortTester& abort)
{
    std::shared_ptr<OVImageBuffer> image;
    if (!DecodeJpegFromMemory(jpeg, image, size.x, size.y, &abort).Succeeded())
        return std::nullopt;
    return *image;
}

} // namespace

std::optional<EmbeddedPreview> EmbeddedPreview::Of(const RawFile& file, const RawGeometry& geometry)
{
    Vector2<int> stated;
    QByteArray jpeg = file.EmbeddedJpeg(&stated);
    const std::optional<JpegHeader> header = ReadJpegHeader(jpeg);
    if (!header)
        return std::nullopt;
    // The size that the raw file gives the preview, or where it gives none, the JPEG's own.
    const Vector2<int> size = stated.x > 0 && stated.y > 0 ? stated : header->size;
    return EmbeddedPreview(std::move(jpeg), size, geometry, ContainsAnyName(file.Info().CameraKey(), "Leica M"));
}

EmbeddedPreview::EmbeddedPreview(QByteArray jpeg, Vector2<int> size, const RawGeometry& geometry, bool hasBlackBand)
    : m_jpeg(std::move(jpeg)), m_size(size), m_geometry(geometry), m_hasBlackBand(hasBlackBand)
{
    const Vector2<float> developed(geometry.DevelopedSize());
    const Vector2<float> upright(LiesAcrossPicture() ? Vector2<int>(size.y, size.x) : size);
    m_ratio = {developed.x / upright.x, developed.y / upright.y};
    // Below 2 both ways, the preview is nearly as large as the develop. At 6000 x 4000 for both,
    // the step is the largest of 1, 13 and 15, and the ratio grows from 1 to 15: it now counts
    // developed pixels per sampled pixel.
    if (m_ratio.x < 2 && m_ratio.y < 2) {
        // About 400 x 300 pixels tell enough.
        m_measuringStep = std::max({1, std::min(size.x, size.y) / 300, std::max(size.x, size.y) / 400});
        m_ratio *= static_cast<float>(m_measuringStep);
    }
}

bool EmbeddedPreview::LiesAcrossPicture() const
{
    return IsQuarterTurn(m_geometry.orientation) && HaveOppositeShapes(m_geometry.DevelopedSize(), m_size);
}

std::optional<OVImageBuffer> EmbeddedPreview::Decode(Vector2<int> requestedSize, const AbortTester& abort) const
{
    using enum RawOrientation;
    RawOrientation turn = m_geometry.orientation;
    // Shapes decide the turn, as the JPEG may already be upright. When a quarter-turned file has a
    // 4000 x 6000 preview of a 4000 x 6000 picture, a request for 1000 x 1500 must not turn it
    // again.
    if (HaveOppositeShapes(requestedSize, m_size) && !IsQuarterTurn(turn))
        turn = turn == Upright ? Clockwise : CounterClockwise;
    else if (!HaveOppositeShapes(requestedSize, m_size) && IsQuarterTurn(turn) && !LiesAcrossPicture())
        turn = Upright;

    // Decoded at the size asked for, as the picture lies in the file, and turned afterwards.
    std::optional<OVImageBuffer> image = DecodeRgb(m_jpeg, requestedSize, abort);
    if (!image)
        return std::nullopt;

    // The raw file's orientation holds, whatever the JPEG says of its own.
    image->organization.orientation = 1;
    IntRect kept = image->rect;
    if (m_hasBlackBand) {
        kept.top = image->Height() / 9;
        kept.bottom = kept.top + std::max(image->Height() * 8 / 9, 1);
    }
    return OutputPlacement{kept, turn, m_geometry.mirrored}.Place(*image);
}

int EmbeddedPreview::MatchingBinFactor() const
{
    // Rounded up, then down to an even number, and at least 2: 5.3 gives 6, and 4.2 gives 4.
    return std::max(2, static_cast<int>(std::ceil(std::max(m_ratio.x, m_ratio.y))) / 2 * 2);
}

SamplingStep EmbeddedPreview::DevelopStep(int binFactor) const
{
    return {static_cast<int>(m_ratio.x) / binFactor, static_cast<int>(m_ratio.y) / binFactor};
}

std::optional<std::pair<OVImageBuffer, SamplingStep>> EmbeddedPreview::DecodeForMeasuring() const
{
    // Every k-th pixel of every k-th line, as decoded at full size; lines and pixels that the JPEG lacks stay black.
    const int k = m_measuringStep;
    OVImageBuffer image(PixelOrganization::RGB(), {0, 0, std::max(m_size.x / k, 1), std::max(m_size.y / k, 1)}, 1);
    image.Clear();
    Decompressor jpeg;
    if (!jpeg.ReadHeader(m_jpeg))
        return std::nullopt;
    try {
        // Reading the header sets a default colour space, so this has to come after it and before
        // decompression starts.
        jpeg.out_color_space = JCS_RGB;
        jpeg_start_decompress(&jpeg);
        const int lineWidth = static_cast<int>(jpeg.output_width);
        std::vector<JSAMPLE> line(std::size_t(lineWidth) * kRgbComponents);
        for (int y = 0; y < image.Height() && jpeg.output_scanline < jpeg.output_height; ++y) {
            JSAMPROW row = line.data();
            jpeg_read_scanlines(&jpeg, &row, 1);
            std::uint8_t* pixel = image.At<std::uint8_t>(0, y);
            for (int x = 0; x < image.Width() && x * k < lineWidth; ++x, pixel += image.pixelStep)
                std::copy_n(&line[std::size_t(x) * k * kRgbComponents], kRgbComponents, pixel);
            const JDIMENSION left = jpeg.output_height - jpeg.output_scanline;
            if (k > 1 && left > 0)
                jpeg_skip_scanlines(&jpeg, std::min<JDIMENSION>(k - 1, left));
        }
    } catch (const LibjpegException&) {
        return std::nullopt;
    }
    return std::pair{image, SamplingStep{1, 1}};
}

std::optional<PreviewMatch> EmbeddedPreview::FitColour(const OVImageBuffer& developed, int binFactor) const
{
    const auto sample = DecodeForMeasuring();
    if (!sample)
        return std::nullopt;
    // The sample is already thinned and is measured pixel by pixel; only the develop is walked in
    // larger steps.
    return PreviewMatch::Fit(MeasureColorCovariance(sample->first, sample->second), developed, DevelopStep(binFactor));
}

void EmbeddedPreview::MatchColour(OVImageBuffer& developed, int binFactor) const
{
    if (const std::optional<PreviewMatch> match = FitColour(developed, binFactor))
        match->Apply(developed);
}

void EmbeddedPreview::MatchBrightness(OVImageBuffer& developed) const
{
    if (const auto sample = DecodeForMeasuring()) {
        // Uses the step for bin factor 1, so the picture has to be developed unbinned.
        const float ev =
            PreviewBrightnessEv(MeasureChannelMeans(sample->first, sample->second), developed, DevelopStep(1));
        ApplyCurve16(developed, BuildEvGainTable(ev));
    }
}
