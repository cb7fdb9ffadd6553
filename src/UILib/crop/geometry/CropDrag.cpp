#include "UILib/crop/geometry/CropDrag.h"

#include <cmath>

namespace {

using Point = CropPoint;

/// The handle across the crop: the opposite side or corner.
CropHandle Opposite(CropHandle handle)
{
    using enum CropHandle;
    switch (handle) {
    case Top:
        return Bottom;
    case Bottom:
        return Top;
    case Left:
        return Right;
    case Right:
        return Left;
    case TopLeft:
        return BottomRight;
    case BottomRight:
        return TopLeft;
    case TopRight:
        return BottomLeft;
    case BottomLeft:
        return TopRight;
    default:
        break;
    }
    return handle;
}

bool IsCorner(CropHandle handle)
{
    return SidesOf(handle).manhattanLength() == 2;
}

} // namespace

CropDrag::CropDrag(const Start& start)
    : m_start(start), m_pressed(start.frame.ToCrop(start.image)), m_turned(start.frame), m_turnAngle(start.frame.angle),
      m_turnPointer(start.pointer)
{
    if (m_start.keepsRatio) {
        const CropCorners pressed = CropCorners::Of(m_pressed, m_start.image);
        m_pressedRatio = m_start.ratio > 0 ? m_start.ratio : pressed.width / pressed.height;
    }
    TakeHold(m_pressed);
}

void CropDrag::TakeHold(const CropAndRotationParameters& crop)
{
    m_corners = CropCorners::Of(crop, m_start.image);
    m_limits = DragLimits::For(m_start.handle, m_corners, SmallestSide(), KeptRatio());
}

float CropDrag::KeptRatio() const
{
    return m_flipped ? 1 / m_pressedRatio : m_pressedRatio;
}

CropFrame CropDrag::DragTo(QPointF pointer)
{
    if (!std::isfinite(pointer.x()) || !std::isfinite(pointer.y()))
        return m_start.frame;
    if (m_start.handle == CropHandle::Outside)
        return Rotated(pointer);

    const Point offset = Offset(pointer);
    CropAndRotationParameters crop;
    if (m_start.handle == CropHandle::Inside) {
        crop = Moved(offset);
    } else {
        if (m_start.keepsRatio)
            ChooseOrientation(pointer);
        // Twice the pointer's way, since centring the frame takes half of it back.
        const float scale = float(m_start.scale);
        const Point q = m_limits.Clamped(Point(2 * offset.x / scale, 2 * offset.y / scale) + m_exchangeShift);
        crop = m_start.keepsRatio ? Scaled(q) : Resized(q);
    }
    if (!m_start.keepsRatio && crop.angle == 0) {
        crop.left = std::max(crop.left, 0.0F);
        crop.top = std::max(crop.top, 0.0F);
        crop.right = std::min(crop.right, 1.0F);
        crop.bottom = std::min(crop.bottom, 1.0F);
    }
    return CropFrame::Of(crop, m_start.image);
}

CropFrame CropDrag::Rotated(QPointF pointer)
{
    // Angles of the pointer about the centre, with y pointing up.
    const float pressed = std::atan2(-float(m_turnPointer.y()), float(m_turnPointer.x()));
    const float now = std::atan2(-float(pointer.y()), float(pointer.x()));
    constexpr float kDegreesPerRadian = 57.29577951F;
    float angle = (pressed - now) * kDegreesPerRadian + m_turnAngle;
    // Across the pointer's half turn, where the two angles jump, the turn is the short way round.
    angle = std::remainder(angle, 360.0F);
    // Every turn is of the frame at the press, so that one that shrank on the way grows again; an angle that is
    // already the frame's changes nothing.
    if (angle != m_turned.angle)
        m_turned = RotatedInside(m_start.frame, angle, m_start.image);
    // Starting over at the stop lets a turn back act at once.
    if (std::abs(m_turned.angle) == CropAndRotationParameters::kLargestAngle) {
        m_turnAngle = m_turned.angle;
        m_turnPointer = pointer;
    }
    return m_turned;
}

/// It is the picture that follows the pointer: the crop goes the other way, in the axes of the image.
CropAndRotationParameters CropDrag::Moved(Point offset) const
{
    const CropCorners& c = m_corners;
    const float scale = float(m_start.scale);
    const float x = offset.x / scale;
    const float y = offset.y / scale;
    const Point d = m_limits.Clamped({x * c.cosine + y * c.sine, -x * c.sine + y * c.cosine});
    return CropBetween(c.angle, c.topLeft - d, c.bottomRight - d, m_start.image);
}

CropAndRotationParameters CropDrag::Resized(Point q) const
{
    using enum CropHandle;
    const CropCorners& c = m_corners;
    const Point u = c.Across();
    const Point v = c.Down();
    Point topLeft = c.topLeft;
    Point bottomRight = c.bottomRight;
    switch (m_start.handle) {
    case Top:
        topLeft = c.topLeft + v * (q.y * c.cosine);
        break;
    case Left:
        topLeft = c.topLeft + u * q.x;
        break;
    case Right:
        bottomRight = c.bottomRight + u * q.x;
        break;
    case Bottom:
        bottomRight = c.bottomRight + v * q.y;
        break;
    case TopLeft:
        topLeft = c.topLeft + u * q.x + v * q.y;
        break;
    case BottomRight:
        bottomRight = c.bottomRight + u * q.x + v * q.y;
        break;
    case TopRight:
    case BottomLeft: {
        // The dragged corner takes the two sides through it along; the opposite one stays.
        const bool right = m_start.handle == TopRight;
        const Point p = (right ? c.topRight : c.bottomLeft) + u * q.x + v * q.y;
        const Line2<float> keptForTopLeft = right ? Line2<float>(c.topLeft, v, true) : Line2<float>(c.topLeft, u, true);
        const Line2<float> keptForBottomRight =
            right ? Line2<float>(c.bottomLeft, u, true) : Line2<float>(c.topRight, v, true);
        // A crop without width or height has sides that never meet: it stays as it was pressed.
        if (keptForTopLeft.Intersection(Line2<float>(p, right ? u : v, true), topLeft) != 0 ||
            keptForBottomRight.Intersection(Line2<float>(p, right ? v : u, true), bottomRight) != 0)
            return m_pressed;
        break;
    }
    default:
        break;
    }
    return CropBetween(c.angle, topLeft, bottomRight, m_start.image);
}

CropAndRotationParameters CropDrag::Scaled(Point q) const
{
    using enum CropHandle;
    const CropCorners& c = m_corners;
    const float w = c.width;
    const float h = c.height;
    const CropHandle handle = m_start.handle;
    // The point that stays: the middle of the opposite side, or the opposite corner.
    const Point anchor = c.PointOf(Opposite(handle));
    float factor = 1;
    switch (handle) {
    case Top:
        factor = (h - q.y * c.cosine) / h;
        break;
    case Left:
        factor = (w - q.x * c.cosine) / w;
        break;
    case Right:
        factor = (w + q.x * c.cosine) / w;
        break;
    case Bottom:
        factor = (h + q.y * c.cosine) / h;
        break;
    case TopLeft: {
        const Point p = c.topLeft + c.Across() * q.x + c.Down() * q.y;
        const Line2<float> diagonal(c.bottomRight, c.topLeft);
        const bool besideTopRight =
            diagonal.DistanceFromLeftSideScreen(p) * diagonal.DistanceFromLeftSideScreen(c.topRight) > 0;
        factor = besideTopRight ? (w - q.x) / w : (h - q.y) / h;
        break;
    }
    // Like the top-left corner, these take the smaller of the two factors.
    case BottomRight:
        factor = std::min((w + q.x) / w, (h + q.y) / h);
        break;
    case TopRight:
        factor = std::min((w + q.x) / w, (h - q.y) / h);
        break;
    default:
        factor = std::min((w - q.x) / w, (h + q.y) / h);
        break;
    }
    return CropBetween(c.angle, anchor + (c.topLeft - anchor) * factor, anchor + (c.bottomRight - anchor) * factor,
                       m_start.image);
}

/// A corner exchanges width and height of the crop when the pointer passes the diagonal that the exchanged crop would
/// have, and back when it passes the crop's own.
void CropDrag::ChooseOrientation(QPointF pointer)
{
    using enum CropHandle;
    const CropHandle handle = m_start.handle;
    // The kept ratio, not the one the frame's corners give: a square crop, whose sides differ in their last bits,
    // has none to exchange.
    const float ratio = KeptRatio();
    if (!IsCorner(handle) || ratio == 1)
        return;
    const float dx = float(pointer.x());
    const float dy = float(pointer.y());
    const bool falling = handle == TopLeft || handle == BottomRight;
    const float t = falling ? dy - ratio * dx : dy + ratio * dx;
    const bool beyond = handle == TopLeft || handle == TopRight ? (ratio > 1 && t < 0) || (ratio < 1 && t > 0)
                                                                : (ratio > 1 && t > 0) || (ratio < 1 && t < 0);
    if (!beyond || (!m_flipped && !FitsExchanged()))
        return;
    m_flipped = !m_flipped;
    TakeHold(m_flipped ? Exchanged() : m_pressed);
    // The exchanged crop's corner lies elsewhere than the one pressed; measured from it, the offset keeps the corner
    // under the pointer.
    const QPoint sides = SidesOf(handle);
    const CropCorners pressed = CropCorners::Of(m_pressed, m_start.image);
    m_exchangeShift = Point(float(sides.x()) * (pressed.width - m_corners.width),
                            float(sides.y()) * (pressed.height - m_corners.height));
}

/// Whether the exchanged crop can be scaled about the corner that stays to the least size, or to its own, inside the
/// image. One that cannot would end up below the least size.
bool CropDrag::FitsExchanged() const
{
    const CropCorners c = CropCorners::Of(Exchanged(), m_start.image);
    const CropHandle handle = m_start.handle;
    std::vector<Point> corners{c.topLeft, c.topRight, c.bottomLeft, c.bottomRight};
    const Point anchor = c.PointOf(Opposite(handle));
    std::erase(corners, anchor);
    const float largest = LargestScaleInside(c, anchor, corners);
    return largest >= std::min(SmallestSide() / std::min(c.width, c.height), 1.0F);
}

CropAndRotationParameters CropDrag::Exchanged() const
{
    using enum CropHandle;
    const CropCorners c = CropCorners::Of(m_pressed, m_start.image);
    const Point u = c.Across();
    const Point v = c.Down();
    const float w = c.width;
    const float h = c.height;
    switch (m_start.handle) {
    case TopLeft:
        return CropBetween(c.angle, c.bottomRight - u * h - v * w, c.bottomRight, m_start.image);
    case BottomRight:
        return CropBetween(c.angle, c.topLeft, c.topLeft + u * h + v * w, m_start.image);
    case TopRight:
        return CropBetween(c.angle, c.bottomLeft - v * w, c.bottomLeft + u * h, m_start.image);
    default:
        break;
    }
    return CropBetween(c.angle, c.topRight - u * h, c.topRight + v * w, m_start.image);
}

Point CropDrag::Offset(QPointF pointer) const
{
    return {float(pointer.x() - m_start.pointer.x()), float(pointer.y() - m_start.pointer.y())};
}

float CropDrag::SmallestSide() const
{
    return kSmallestSide / float(m_start.scale);
}
