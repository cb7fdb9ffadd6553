/*
 * Maps a region's type and the part under the pointer to a tool tip and a cursor, which the
 * preview control asks for as the pointer moves. Cursors with a fixed picture are cached by path,
 * while those that follow an edge are built on each call, as their angle varies.
 */
#include "look/ui/lensblur/RegionHints.h"

#include "look/ui/lensblur/InPreviewRegionsControl.h"

#include <QPixmap>
#include <QTransform>

#include <map>
#include <numbers>
#include <string>

namespace {

// The turned picture may be larger than the original, but the default hot spot is its centre, so
// it stays on the pointer.
QCursor TurnedCursor(const char* path, double angle)
{
    return QCursor(QPixmap(path).transformed(QTransform().rotateRadians(angle), Qt::SmoothTransformation));
}

/// Made on first use and kept to the end of the process, which frees them with everything else.
const QCursor& FixedCursor(const char* path, bool hotSpotAtCorner)
{
    static auto& cursors = *new std::map<std::string, QCursor>;
    // The path alone is the key, so the hot spot of the first call sticks: ask for a path with the
    // same flag everywhere. Map entries do not move, so returned references stay valid as others
    // are added.
    auto found = cursors.find(path);
    if (found == cursors.end()) {
        const QPixmap picture(path);
        found = cursors.emplace(path, hotSpotAtCorner ? QCursor(picture, 0, 0) : QCursor(picture)).first;
    }
    return found->second;
}

} // namespace

QString RegionToolTip(RegionType type, RegionPart part)
{
    const bool radial = type == RegionType::Radial;
    switch (part) {
    case RegionPart::None:
        return {};
    case RegionPart::Marker:
        return InPreviewRegionsControl::tr("Click to expand this collapsed region");
    case RegionPart::InnerEdge:
        return radial ? InPreviewRegionsControl::tr("Drag to stretch or shrink the region")
                      : InPreviewRegionsControl::tr("Drag to rotate this region");
    case RegionPart::OuterEdge:
        return InPreviewRegionsControl::tr("Drag to increase or decrease feathering");
    // Left are the body and the handles. A radial region's handles stretch and turn it; those of
    // the other types carry the same hint as the body.
    default:
        return radial && part != RegionPart::Body
                   ? InPreviewRegionsControl::tr("Drag to stretch and rotate this region")
                   : InPreviewRegionsControl::tr("Click to drag this region");
    }
}

QCursor RegionCursor(const SingleRegion& region, RegionPart part, QPointF point, const IntRect& image)
{
    const bool radial = region.TypeNumber() == RegionType::Radial;
    switch (part) {
    case RegionPart::None:
        return RestingRegionCursor();
    case RegionPart::Marker:
        return FixedCursor(":/cursors/expand_16_cursor.png", false);
    case RegionPart::Body:
        return FixedCursor(":/cursors/pan_16_cursor.png", false);
    case RegionPart::InnerEdge:
        return TurnedCursor(radial ? ":/cursors/directional_resize_16_cursor.png" : ":/cursors/rotation_16_cursor.png",
                            region.AngleAt(point, image));
    case RegionPart::OuterEdge:
        // The edge of a planar region is straight, so the cursor has one angle all along it, a
        // quarter turn from the region's own. Around a radial one it follows the pointer.
        return TurnedCursor(":/cursors/directional_resize_16_cursor.png",
                            radial ? region.AngleAt(point, image) : region.geometry.angle + std::numbers::pi / 2);
    default:
        return FixedCursor(":/cursors/arrow_head_16_cursor.png", true);
    }
}

QCursor RestingRegionCursor()
{
    return FixedCursor(":/cursors/arrow_16_cursor.png", true);
}
