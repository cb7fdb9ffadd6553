#pragma once

#include "ovlib/system/Progress.h"
#include "raw/color/PreviewMatch.h"
#include "raw/develop/RawGeometry.h"

/// The JPEG that the camera made of the picture: a quick stand-in for a develop, and the model for its colours.
class EmbeddedPreview {
public:
    /// Nothing when the file has no JPEG whose header reads.
    static std::optional<EmbeddedPreview> Of(const RawFile& file, const RawGeometry& geometry);

    /// As stored.
    Vector2<int> Size() const { return m_size; }

    /// The upright 8-bit picture, at least as large as requested if it can be (-1 for full size). Nothing when the
    /// JPEG is damaged.
    std::optional<OVImageBuffer> Decode(Vector2<int> requestedSize, const AbortTester& abort) const;

    /// The even bin factor that gives a develop about as many pixels as are measured of the preview.
    int MatchingBinFactor() const;

    /// The map that gives `developed`, binned by `binFactor`, the preview's colours. Nothing when the JPEG is damaged.
    std::optional<PreviewMatch> FitColour(const OVImageBuffer& developed, int binFactor) const;

    /// Fits that map and applies it.
    void MatchColour(OVImageBuffer& developed, int binFactor = 1) const;

    /// Brings a full-size develop half-way to the preview's brightness.
    void MatchBrightness(OVImageBuffer& developed) const;

private:
    EmbeddedPreview(QByteArray jpeg, Vector2<int> size, const RawGeometry& geometry, bool hasBlackBand);

    /// Whether the preview is stored as the sensor lies while the picture is turned by a quarter.
    bool LiesAcrossPicture() const;

    /// The preview at the size at which it is measured, and the step at which to sample it.
    std::optional<std::pair<OVImageBuffer, SamplingStep>> DecodeForMeasuring() const;

    SamplingStep DevelopStep(int binFactor) const;

    QByteArray m_jpeg;
    Vector2<int> m_size;
    RawGeometry m_geometry;
    bool m_hasBlackBand;
    int m_measuringStep = 1;
    Vector2<float> m_ratio; ///< Developed pixels to each measured one.
};
