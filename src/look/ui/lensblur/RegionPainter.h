#pragma once

#include "look/lensblur/regions/SingleRegion.h"

#include <QColor>

class QPainter;

/// Draws focus regions over the preview, with lines and handles that keep their size on screen at any zoom.
class RegionPainter {
public:
    /// `painter` works in the coordinates of `image`, magnified by `viewScale`.
    RegionPainter(QPainter& painter, const QColor& color, const IntRect& image, float viewScale);

    /// `emphasis` runs from 0, a marker only, to 1, the region at its true size. The part `hovered` is lit up.
    void DrawRegion(const SingleRegion& region, double emphasis, RegionPart hovered) const;

private:
    QColor Color(bool lit) const;
    void DrawEdge(const QPainterPath& path, bool dashed, bool lit) const;
    void DrawHandle(QPointF centre, double screenRadius, bool round, bool lit, double opacity) const;

    QPainter& m_painter;
    QColor m_color;
    IntRect m_image;
    float m_viewScale;
};
