#pragma once

#include "look/lensblur/regions/SingleRegion.h"

/// A sharp line across the picture, from which the blur grows over a band of twice `radiusY` on either side. A
/// half-planar region has the band above the unturned line only, and is sharp below.
class PlanarRegion final : public SingleRegion {
public:
    explicit PlanarRegion(bool half);

    RegionType TypeNumber() const override { return m_half ? RegionType::HalfPlanar : RegionType::Planar; }
    void Reset() override;
    void Validate() override;
    RegionGeometry FocusEllipse() const override;
    RegionDrawing BuildGeometry(float size, const IntRect& image) const override;

private:
    QPainterPath DetailedOutline(const IntRect& image) const override;
    RegionPart PartAt(QPointF local, const IntRect& image, float viewScale) const override;
    RegionGeometry Dragged(const RegionDrag& drag, const IntRect& image) const override;

    /// From the line to the edge of the band, in pixels.
    double BandWidth(const IntRect& image) const;

    bool m_half;
};
