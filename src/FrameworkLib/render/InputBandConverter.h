#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "ovlib/image/RowBandSink.h"

#include <memory>

/// Makes the working image of an upright source at full size while a reader decodes it: each band of rows is widened
/// and converted on the pool's threads as soon as it is filled, instead of after the last row. The pixels are those
/// that `RenderInputImage` makes of the whole source. A source that needs more (a crop, a turn, scaling) is declined,
/// and the reader keeps it whole. A few bands are in work at a time, so the decoded picture never exists whole.
class InputBandConverter final : public RowBandSink {
public:
    /// `target` is the working image's rectangle, which the source must match; `params` as for `RenderInputImage`.
    InputBandConverter(const IntRect& target, const MediaParams& params);
    /// Waits for the bands in work, if `Finish` did not.
    ~InputBandConverter() override;
    InputBandConverter(const InputBandConverter&) = delete;
    InputBandConverter& operator=(const InputBandConverter&) = delete;

    bool Begin(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes) override;
    OVImageBuffer& BandFor(const IntRect& band) override;
    void BandFilled(OVImageBuffer& band) override;
    /// Converts the band on the caller's thread, into the working image at once.
    void TakeBand(const OVImageBuffer& band) override;

    /// Whether `Begin` accepted the source.
    bool Accepted() const;

    /// The layout and range of the source as the reader gave them.
    const PixelOrganization& SourceLayout() const;
    int SourceMaxValue() const;

    /// Waits for every band that was filled and gives the working image, or rethrows what a conversion threw.
    /// Rows that the reader never filled are undefined: call it only after a read that succeeded.
    std::shared_ptr<OVImageBuffer> Finish();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
