#include "UILib/crop/geometry/CropHandle.h"

#include <cmath>

namespace {

/// In view pixels.
constexpr double kReach = 15;

} // namespace

QPoint SidesOf(CropHandle handle)
{
    using enum CropHandle;
    const auto isOneOf = [handle](auto... handles) { return int(((handle == handles) || ...)); };
    return {isOneOf(Right, TopRight, BottomRight) - isOneOf(Left, TopLeft, BottomLeft),
            isOneOf(Bottom, BottomLeft, BottomRight) - isOneOf(Top, TopLeft, TopRight)};
}

CropHandle HandleAtPoint(QPointF point, QSizeF frame, double scale)
{
    using enum CropHandle;
    const double reach = std::trunc(kReach / scale);
    const bool left = point.x() <= 0;
    const bool top = point.y() <= 0;
    // From the nearer side; negative inside.
    const double beyondX = std::abs(point.x()) - frame.width() / 2;
    const double beyondY = std::abs(point.y()) - frame.height() / 2;
    const bool isInside = beyondX <= 0 && beyondY <= 0;

    // The handles of a small frame would leave nothing to move it by.
    if (isInside && std::min(frame.width(), frame.height()) <= 2 * reach)
        return Inside;
    // The nearest corner lies on the point's side of both axes.
    const float cornerX = float(std::abs(point.x())) - float(frame.width() / 2);
    const float cornerY = float(std::abs(point.y())) - float(frame.height() / 2);
    if (std::hypot(cornerX, cornerY) < float(reach))
        return top ? (left ? TopLeft : TopRight) : (left ? BottomLeft : BottomRight);
    if (std::abs(beyondY) < reach && beyondX < 0)
        return top ? Top : Bottom;
    if (std::abs(beyondX) < reach && beyondY < 0)
        return left ? Left : Right;
    return isInside ? Inside : Outside;
}

int RotateCursorQuarter(QPointF point, QSizeF frame)
{
    const double a = std::atan2(point.y(), point.x());
    // The top-right corner's angle; y points down, so it is 0 or less.
    const double k = std::atan2(-frame.height() / 2, frame.width() / 2);
    if (-k < a && a < k + M_PI)
        return 0;
    if (k < a && a < -k)
        return 1;
    if (-(k + M_PI) < a && a < -k)
        return 2;
    return 3;
}
