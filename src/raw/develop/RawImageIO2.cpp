/*
 * Turns a read request into a picture by one of several roads: the embedded preview where the
 * caller allows it, a full develop, a binned one, or LibRaw's. The scaled and the banded entry
 * points both end in Read, which opens the file, derives a shrink from the requested size and
 * passes it to Develop. What is thrown on the way is caught in Read and becomes a result code.
 */
#include "raw/develop/RawImageIO2.h"

#include <bit>

namespace {

/// Thumbnails are planned for a sensor of this size, whatever the file's.
constexpr Vector2<int> kAssumedSensorSize(4000, 3000);
constexpr int kLargestThumbnail = 600;

// The larger of the two side ratios, rounded down and at least 1. A request for 500 x 500 is
// planned on 4000 x 3000, where the ratios 8 and 6 give 8.
int ShrinkFor(const RawFileInfo& info, Vector2<int> requested)
{
    // Also keeps the divisions below from dividing by zero.
    if (requested.x <= 0 || requested.y <= 0)
        return 1;
    const Vector2<int> sensor =
        std::max(requested.x, requested.y) <= kLargestThumbnail ? kAssumedSensorSize : info.rawSize;
    return std::max({1, sensor.x / requested.x, sensor.y / requested.y});
}

} // namespace

OVImageBuffer RawImageIO2::Develop(RawFile& file, const RawDevelopRequest& request, ReadSuccessInfo& info)
{
    // A bin must hold a whole repeat of the colour pattern. X-Trans shrinks of 1 to 5 are
    // therefore developed in full, but for other sensors only a shrink of 1 is.
    const int patternSize = RawDeveloper::IsXTransCamera(file.Info()) ? CfaPattern::kXTransSize : 2;
    RawDevelopRequest reduced = request;
    if (request.shrink < patternSize) {
        try {
            return m_developer.Develop(file, request);
        } catch (const UnsupportedSensorException&) {
            // Set before the develop, so that it also stands when LibRaw throws.
            info = ReadSuccessInfo::DecodedImage;
            reduced.shrink = 1;
            return m_developer.DevelopWithLibRaw(file, reduced);
        }
    }

    info = ReadSuccessInfo::DecodedImage;
    // Rounds down to a power of two, so the picture never comes out coarser than planned: 10
    // becomes 8, and 7 becomes 4.
    reduced.shrink = static_cast<int>(std::bit_floor(static_cast<unsigned>(request.shrink)));
    OVImageBuffer image;
    // A failure to bin is not reported; LibRaw then gets the same reduced request.
    if (OVResult::Catching([&] { image = m_developer.DevelopBinned(file, reduced); }).Succeeded())
        return image;
    return m_developer.DevelopWithLibRaw(file, reduced);
}

ReadImageResult RawImageIO2::ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                             const AbortTester* abort, bool allowPreview)
{
    return Read(out, {width, height}, partCount, abort, allowPreview, nullptr);
}

ReadImageResult RawImageIO2::ReadImageInBands(std::shared_ptr<OVImageBuffer>& out, RowBandSink& sink, int partCount,
                                              const AbortTester* abort)
{
    return Read(out, {kFullSize, kFullSize}, partCount, abort, false, &sink);
}

ReadImageResult RawImageIO2::Read(std::shared_ptr<OVImageBuffer>& out, Vector2<int> requested, int partCount,
                                  const AbortTester* abort, bool allowPreview, RowBandSink* parts)
{
    const DummyAbortTester neverAborted;
    // Lets the code below ask for a cancellation without testing for null.
    const AbortTester& tester = abort ? *abort : neverAborted;

    ReadImageResult result;
    const OVResult outcome = OVResult::Catching([&] {
        RawFile file;
        if (!m_developer.Open(file, requested))
            throw RenderException();

        std::optional<OVImageBuffer> image;
        if (allowPreview)
            image = m_developer.DevelopEmbeddedPreview(file, requested, tester);
        if (image) {
            image->isThumbnail = true;
            result.successInfo = ReadSuccessInfo::EmbeddedPreview;
        } else {
            RawDevelopRequest request{tester, ShrinkFor(file.Info(), requested), partCount};
            request.parts = parts;
            image = Develop(file, request, result.successInfo);
        }
        // Asked before `out` is touched, so a cancelled read leaves the caller's pointer as it
        // was.
        tester.ThrowIfAborted();
        out = parts && image->rect.IsEmpty() ? nullptr : std::make_shared<OVImageBuffer>(std::move(*image));
    });

    // Any other failure keeps the code that a new result starts with.
    if (outcome.Succeeded())
        result.code = ImageResultCode::Success;
    else if (outcome == OVResult::Aborted)
        result.code = ImageResultCode::Aborted;
    return result;
}

ReadImageResult RawImageIO2::ReadImageSize(Vector2<int>& out, bool applyOrientation)
{
    std::optional<Vector2<int>> size;
    // What is thrown shows only as a size that stays unset, and `out` is then left unchanged.
    OVResult::Catching([&] { size = m_developer.ReadPixelSize(applyOrientation); });
    if (!size)
        return ReadImageResult::Failure();
    out = *size;
    return ReadImageResult::Success();
}
