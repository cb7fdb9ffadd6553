#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"
#include "raw/develop/RawDeveloper.h"

/// Reads camera raw and DNG files: the embedded preview, a binned or a full develop, as the requested size calls for.
/// Develops are 16-bit sRGB over the whole range. It cannot write.
class RawImageIO2 final : public ImageIO2 {
public:
    explicit RawImageIO2(QString path, RawLibraryLookup lookup = {}) : m_developer(std::move(path), std::move(lookup))
    {}

    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                    const AbortTester* abort, bool allowPreview) override;

    /// A tiled develop hands its tiles to `sink` as they are finished; any other leaves the picture in `out`.
    ReadImageResult ReadImageInBands(std::shared_ptr<OVImageBuffer>& out, RowBandSink& sink, int partCount,
                                     const AbortTester* abort) override;

    /// The size of the develop, without the masked margins; with `applyOrientation` turned upright.
    ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) override;

private:
    /// `out` is null where `parts` took the develop.
    ReadImageResult Read(std::shared_ptr<OVImageBuffer>& out, Vector2<int> requested, int partCount,
                         const AbortTester* abort, bool allowPreview, RowBandSink* parts);

    /// Sets `info` as soon as the road is chosen.
    OVImageBuffer Develop(RawFile& file, const RawDevelopRequest& request, ReadSuccessInfo& info);

    RawDeveloper m_developer;
};
