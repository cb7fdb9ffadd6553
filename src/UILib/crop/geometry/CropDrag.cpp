#include "UILib/crop/geometry/CropDrag.h"

#include "UILib/crop/geometry/DragLimits.h"

#include <algorithm>
#include <cmath>

CropFrame CropDrag::DragTo(QPointF pointer)
{
    const CropFrame& frame = m_start.frame;
    if (m_start.handle == CropHandle::Outside)
        return Rotated(pointer);
    // It is the picture that follows the pointer.
    if (m_start.handle == CropHandle::Inside)
        return MovedInside(frame, frame.centre - frame.ToImageAxes(Offset(pointer)), m_start.image);
    if (!m_start.keepsRatio)
        return Resized(GrowthAt(pointer));
    ChooseOrientation(pointer);
    return Scaled(GrowthAt(pointer));
}

CropFrame CropDrag::Rotated(QPointF pointer)
{
    // Angles of the pointer about the centre, with y pointing up.
    const float pressed = std::atan2(-float(m_start.pointer.y()), float(m_start.pointer.x()));
    const float now = std::atan2(-float(pointer.y()), float(pointer.x()));
    constexpr float kDegreesPerRadian = 57.29577951F;
    float angle = (pressed - now) * kDegreesPerRadian + float(m_start.frame.angle);
    // Across the pointer's half turn, where the two angles jump, the turn is the short way round.
    angle = std::remainder(angle, 360.0F);
    const CropFrame rotated = RotatedInside(m_start.frame, angle, m_start.image);
    // Starting over at the stop lets a turn back act at once.
    if (std::abs(rotated.angle) == CropAndRotationParameters::kLargestAngle) {
        m_start.frame.angle = rotated.angle;
        m_start.pointer = pointer;
    }
    return rotated;
}

QPointF CropDrag::Offset(QPointF pointer) const
{
    return {float(pointer.x()) - float(m_start.pointer.x()), float(pointer.y()) - float(m_start.pointer.y())};
}

QPointF CropDrag::GrowthAt(QPointF pointer) const
{
    const QPoint sides = SidesOf(m_start.handle);
    // Twice the pointer's way, since centring the frame takes half of it back.
    QPointF way = 2 * Offset(pointer);
    if (m_start.keepsRatio ? sides.manhattanLength() == 1 : m_start.handle == CropHandle::Top)
        way *= std::cos(float(m_start.frame.angle) * CropAndRotationParameters::kRadiansPerDegree);
    return {sides.x() * way.x(), sides.y() * way.y()};
}

CropFrame CropDrag::Resized(QPointF growth) const
{
    const QPoint sides = SidesOf(m_start.handle);
    const auto limits = GrowthLimits(m_start.frame, sides, SmallestSide(), m_start.image);
    return GrownBy(m_start.frame, sides, ClampToHalfPlanes(growth, limits));
}

CropFrame CropDrag::Scaled(QPointF growth) const
{
    const QPoint sides = SidesOf(m_start.handle);
    const CropFrame frame = Oriented(m_flipped);
    const double byWidth = (m_start.frame.size.width() + growth.x()) / frame.size.width();
    const double byHeight = (m_start.frame.size.height() + growth.y()) / frame.size.height();
    const double wanted = sides.y() == 0 ? byWidth : sides.x() == 0 ? byHeight : std::min(byWidth, byHeight);
    const double largest = LargestScaleInside(frame, Anchor(), m_start.image);
    return frame.ScaledAbout(Anchor(), std::min(std::max(wanted, SmallestScale(frame)), largest));
}

/// A corner flips the frame when it passes the diagonal that the flipped frame would have.
void CropDrag::ChooseOrientation(QPointF pointer)
{
    const QPoint sides = SidesOf(m_start.handle);
    const QPointF outward(std::max(sides.x() * pointer.x(), 0.0), std::max(sides.y() * pointer.y(), 0.0));
    const double ratio = Oriented(m_flipped).Ratio();
    const double belowDiagonal = outward.y() - ratio * outward.x();
    if (sides.manhattanLength() < 2 || (ratio - 1) * belowDiagonal <= 0)
        return;

    const CropFrame other = Oriented(!m_flipped);
    if (m_flipped || LargestScaleInside(other, Anchor(), m_start.image) >= std::min(SmallestScale(other), 1.0))
        m_flipped = !m_flipped;
}

CropFrame CropDrag::Oriented(bool flipped) const
{
    const double surplus = flipped ? m_start.frame.size.width() - m_start.frame.size.height() : 0;
    return GrownBy(m_start.frame, SidesOf(m_start.handle), {-surplus, surplus});
}

float CropDrag::SmallestSide() const
{
    return float(kSmallestSide) / float(m_start.scale);
}

double CropDrag::SmallestScale(const CropFrame& frame) const
{
    return SmallestSide() / std::min(frame.size.width(), frame.size.height());
}
