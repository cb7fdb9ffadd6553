#pragma once

#include "ovlib/geometry/IntRect.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

/// The kinds of focus region. The numbers are stored.
enum class RegionType { Radial = 1, Planar = 2, HalfPlanar = 3 };

/// The part of a region under the pointer.
enum class RegionPart {
    None,
    Marker,      ///< All that shows of a region that is not being edited.
    Body,        ///< Inside the outer edge.
    InnerEdge,   ///< Of a planar region, its line.
    OuterEdge,   ///< Where the blur is complete.
    RightHandle, ///< The handles of the unturned region. A planar region has only this one, at its centre.
    TopHandle,
    LeftHandle,
    BottomHandle,
};

/// The length by which regions are measured.
float ImageDiagonal(const IntRect& image);

/// Where a region lies, whatever the size of the image: lengths are fractions of its diagonal.
struct RegionGeometry {
    QPointF centre; ///< From the middle of the image.
    float radiusX = 0.2F;
    float radiusY = 0.2F;
    float angle = 0;      ///< In radians, clockwise on screen.
    float feather = 0.4F; ///< The soft edge reaches this share of the radii inwards and outwards.

    float InnerFactor() const { return 1 - feather; }
    float OuterFactor() const { return 1 + feather; }
    bool IsFinite() const;

    QPointF CentreInImage(const IntRect& image) const;
};

/// What is drawn of a region, in image coordinates.
struct RegionDrawing {
    QPainterPath inner;
    QPainterPath outer;
    QPolygonF handles; ///< In the order of `RegionPart`.
};

/// A drag of one part of a region, from the press up to now.
struct RegionDrag {
    RegionPart part = RegionPart::None;
    RegionGeometry atPress;
    QPointF pressPoint;
    QPointF point;
    bool snap = false; ///< Holds moves and turns to multiples of 45 degrees.
};

/// An area that the lens blur keeps sharp. Points are in the coordinates of `image`, the rectangle of the whole
/// picture; `viewScale` is the number of screen pixels to an image pixel.
class SingleRegion {
public:
    virtual ~SingleRegion() = default;

    virtual RegionType TypeNumber() const = 0;

    /// Back to the default size, in the middle of the image.
    virtual void Reset() = 0;

    /// Replaces values that are not finite numbers by the defaults of a radial region, field by field.
    virtual void Validate();

    /// The ellipse whose feathered inside is this region's sharp area.
    virtual RegionGeometry FocusEllipse() const { return geometry; }

    /// The edges and handles, scaled about the centre by `size`.
    virtual RegionDrawing BuildGeometry(float size, const IntRect& image) const = 0;

    /// 1 when the region is too small on screen for its handles, 0 when they show in full.
    virtual float HandleFade(const IntRect& /*image*/, float /*viewScale*/) const { return 0; }

    /// The area that answers to the pointer. Unless `detailed`, here and in `HitTest`, the region is a marker only.
    QPainterPath OutlinePath(bool detailed, const IntRect& image) const;
    RegionPart HitTest(QPointF point, bool detailed, const IntRect& image, float viewScale) const;

    /// Follows the pointer. A step that has no finite outcome changes nothing.
    void Drag(const RegionDrag& drag, const IntRect& image);

    QPointF CentreInImage(const IntRect& image) const { return geometry.CentreInImage(image); }
    void SetCentreFromImagePoint(QPointF point, const IntRect& image);

    /// The direction of a point as seen from the centre: radians clockwise on screen, from -2 pi to 0.
    float AngleAt(QPointF point, const IntRect& image) const;

    /// In square diagonals.
    float Area() const;

    /// The stored form of the geometry: six numbers. Reading takes them off `tokens`, or leaves the defaults.
    QString WriteFields() const;
    void ReadFields(QStringList& tokens);

    RegionGeometry geometry;

protected:
    /// From the region's own frame, centred and unturned, to the image.
    QTransform ToImage(const IntRect& image) const;

    /// From the centre to a point, in diagonals.
    QPointF OffsetOf(QPointF point, const IntRect& image) const;

    /// How near, in image pixels, the pointer must come to pick something.
    static float PickTolerance(float viewScale);

    /// The geometry after a drag that moves the whole region.
    static RegionGeometry Moved(const RegionDrag& drag, const IntRect& image);

    static float SnappedAngle(float angle);

private:
    virtual QPainterPath DetailedOutline(const IntRect& image) const = 0;
    virtual RegionPart PartAt(QPointF local, const IntRect& image, float viewScale) const = 0;
    virtual RegionGeometry Dragged(const RegionDrag& drag, const IntRect& image) const = 0;
};
