#pragma once

#include "look/lensblur/regions/SingleRegion.h"

/// An ellipse that is sharp inside and fades to blur across its feathered edge.
class RadialRegion final : public SingleRegion {
public:
    RegionType TypeNumber() const override { return RegionType::Radial; }
    void Reset() override { geometry = {}; }
    RegionDrawing BuildGeometry(float size, const IntRect& image) const override;
    float HandleFade(const IntRect& image, float viewScale) const override;

private:
    QPainterPath DetailedOutline(const IntRect& image) const override;
    RegionPart PartAt(QPointF local, const IntRect& image, float viewScale) const override;
    RegionGeometry Dragged(const RegionDrag& drag, const IntRect& image) const override;
};
