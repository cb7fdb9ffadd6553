#include "raw/develop/RawDeveloper.h"

#include "raw/develop/CameraFrame.h"
#include "raw/develop/CameraNames.h"
#include "raw/develop/RawReader.h"
#include "raw/develop/SensorDevelop.h"

namespace {

constexpr int kLargestFullBayerShrink = 3;
constexpr int kLargestFullXTransShrink = 11;
constexpr std::int64_t kLargestUnbinnedSensor = 1'000'000;
/// The size question unpacks sensor data that LibRaw must decode, on the thread that asks, before a render of the file
/// can start (plainly stored samples are only found to be there); four bands take most of what more would gain, and
/// leave cores to threads that ask about other files at the same time.
constexpr int kSizeReadBands = 4;

void UnpackOrThrow(RawFile& file, const RawDevelopRequest& request)
{
    const AbortTester& abort = request.abort;
    abort.ThrowIfAborted();
    if (!file.Unpack(std::max(request.threadCount, 1)))
        throw RenderException();
    abort.ThrowIfAborted();
}

OVImageBuffer InRequestedDepth(const OVImageBuffer& image, const RawDevelopRequest& request)
{
    return request.bits == 8 ? Copy16To8Bit(image) : image;
}

/// Gamma 2.2 on LibRaw's linear samples, tabulated on the 65536 scale with the exponent in single precision.
RawCurveTable LibRawGammaTable()
{
    const double exponent = static_cast<float>(1 / 2.2);
    RawCurveTable table(kRawLevels);
    for (int i = 0; i < kRawLevels; ++i)
        table[i] = static_cast<std::uint16_t>(std::min(65536 * std::pow(i / 65536.0, exponent), double{kRawMax}));
    return table;
}

/// Every `step`-th pixel of the kept part of LibRaw's picture, upright and gamma-encoded.
OVImageBuffer Subsample(const RawProcessedImage& processed, const IntRect& kept, int step,
                        const PixelOrganization& organization)
{
    static const RawCurveTable gamma = LibRawGammaTable();
    const OVImageBuffer& source = processed.pixels;
    const bool transposed = (processed.flip & 4) != 0;
    const Vector2<int> size = transposed ? Vector2<int>(kept.Height(), kept.Width()) : kept.Size();
    OVImageBuffer image = NewRawImage(organization, {{0, 0}, Binned(size, step)});
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int row = (transposed ? x : y) * step;
            const int column = (transposed ? y : x) * step;
            const std::uint16_t* from =
                source.At<std::uint16_t>(kept.left + (processed.flip & 1 ? kept.Width() - 1 - column : column),
                                         kept.top + (processed.flip & 2 ? kept.Height() - 1 - row : row));
            for (int channel = 0; channel < kRgbChannels; ++channel)
                image.At<std::uint16_t>(x, y)[channel] = gamma[from[processed.monochrome ? 0 : channel]];
        }
    }
    return image;
}

} // namespace

RawDeveloper::RawDeveloper(QString path, RawLibraryLookup lookup) : m_path(std::move(path)), m_lookup(std::move(lookup))
{}

bool RawDeveloper::IsXTransCamera(const RawFileInfo& info)
{
    return ContainsAnyName(info.make, "Fuji") && ContainsAnyName(info.model, "X");
}

std::optional<RawLibraryFacts> RawDeveloper::LibraryFacts() const
{
    return m_lookup ? m_lookup(m_path) : std::nullopt;
}

const RawGeometry& RawDeveloper::ResolveGeometry(const RawFile& file)
{
    const int exifOrientation = LibraryFacts().value_or(RawLibraryFacts()).exifOrientation;
    return m_geometry.emplace(RawGeometry::Resolve(file.Info(), m_portraitHint, exifOrientation));
}

bool RawDeveloper::Open(RawFile& file, Vector2<int> requestedSize)
{
    if (!file.Open(m_path))
        return false;
    const std::optional<RawLibraryFacts> facts = LibraryFacts();
    const Vector2<int> shape = facts ? facts->pixelSize : requestedSize;
    if (shape.x > 0 && shape.y > 0 && shape.x != shape.y)
        m_portraitHint = shape.x < shape.y ? PortraitHint::Portrait : PortraitHint::Landscape;
    return true;
}

std::optional<Vector2<int>> RawDeveloper::ReadPixelSize(bool upright)
{
    if (!m_keptSize || !m_geometry) {
        // A file whose sensor data cannot be read has no size, as it has no develop.
        RawFile file;
        if (!file.Open(m_path) || !file.CanUnpack(kSizeReadBands))
            return std::nullopt;
        const RawGeometry& geometry = ResolveGeometry(file);
        const std::optional<EmbeddedPreview> preview = EmbeddedPreview::Of(file, geometry);
        m_keptSize =
            KeptPartOfVisible(file.Info(), geometry, preview ? std::optional(preview->Size()) : std::nullopt).Size();
    }
    return upright ? Turned(*m_keptSize, m_geometry->orientation) : *m_keptSize;
}

std::optional<OVImageBuffer> RawDeveloper::DevelopEmbeddedPreview(const RawFile& file, Vector2<int> requestedSize,
                                                                  const AbortTester& abort)
{
    const std::optional<EmbeddedPreview> preview = EmbeddedPreview::Of(file, ResolveGeometry(file));
    return preview ? preview->Decode(requestedSize, abort) : std::nullopt;
}

OVImageBuffer RawDeveloper::Develop(RawFile& file, const RawDevelopRequest& request)
{
    if (request.shrink > (IsXTransCamera(file.Info()) ? kLargestFullXTransShrink : kLargestFullBayerShrink))
        return DevelopBinned(file, request);

    // Plainly stored samples are read while the develop's settings are made from the headers.
    request.abort.ThrowIfAborted();
    if (!file.UnpackInBackground(std::max(request.threadCount, 1)))
        throw RenderException();
    SensorDevelop develop(file, ResolveGeometry(file), LibraryFacts().value_or(RawLibraryFacts()), request, 1);
    m_keptSize = develop.KeptSize();
    if (!file.FinishUnpack())
        throw RenderException();
    request.abort.ThrowIfAborted();
    const bool tiled = IsRawPipelineEnabled() && request.threadCount >= 2;
    return InRequestedDepth(tiled ? develop.Tiled() : develop.InPlace(), request);
}

OVImageBuffer RawDeveloper::DevelopBinned(RawFile& file, const RawDevelopRequest& request)
{
    UnpackOrThrow(file, request);
    if (request.shrink < 2 || IntRect({0, 0}, file.Info().rawSize).Area() <= kLargestUnbinnedSensor)
        return Develop(file, {request.abort, std::min(request.shrink, 2), 1, request.bits, request.colorSpace});

    const SensorDevelop develop(file, ResolveGeometry(file), LibraryFacts().value_or(RawLibraryFacts()), request,
                                request.shrink);
    return develop.BinnedDown();
}

OVImageBuffer RawDeveloper::DevelopWithLibRaw(RawFile& file, const RawDevelopRequest& request)
{
    UnpackOrThrow(file, request);
    const std::optional<RawProcessedImage> processed = file.Process(request.colorSpace);
    if (!processed)
        throw RenderException();
    request.abort.ThrowIfAborted();

    // The part that the camera's rules keep, as in every other develop.
    const RawGeometry& geometry = ResolveGeometry(file);
    const std::optional<EmbeddedPreview> preview = EmbeddedPreview::Of(file, geometry);
    const IntRect ruled =
        KeptPartOfVisible(file.Info(), geometry, preview ? std::optional(preview->Size()) : std::nullopt);
    const IntRect& whole = processed->pixels.rect;
    const IntRect kept = ruled == IntRect({0, 0}, geometry.visibleSize) ? whole : ruled.Intersection(whole);

    const int step = std::max(request.shrink, 1);
    OVImageBuffer image = Subsample(*processed, kept, step, request.Organization(processed->profile));
    m_geometry = {kept.Size(), OrientationFromFlip(processed->flip), IsMirroredFlip(processed->flip)};
    file.Release();
    if (image.rect.IsEmpty())
        throw RenderException();

    // The gamma's high bytes, matched in the depth delivered.
    image = InRequestedDepth(image, request);
    // Sampled at the step between the whole develop and the preview, though the picture is subsampled.
    if (const std::optional<EmbeddedPreview> preview = EmbeddedPreview::Of(file, *m_geometry))
        preview->MatchColour(image);
    return image;
}
