/*
 * Converts between a QColor and the strip and field coordinates of the colour dialog, and gives
 * the ranges of the strip and of the field's horizontal axis. Of and ToColor must order the
 * components alike for each id.
 */
#include "UILib/widgets/color/ColorCoordinates.h"

#include <algorithm>

namespace {

constexpr int kFullTurn = 360;
constexpr int kByteRange = 255;

} // namespace

ColorCoordinates ColorCoordinates::Of(const QColor& color, DominantComponentId id)
{
    using enum DominantComponentId;
    // Qt gives a grey the hue -1, which lies outside the 0..360 axis.
    const int hue = std::max(color.hsvHue(), 0);
    switch (id) {
    case Hue:
        return {id, hue, color.hsvSaturation(), color.value()};
    case Saturation:
        return {id, color.hsvSaturation(), hue, color.value()};
    case Brightness:
        return {id, color.value(), hue, color.hsvSaturation()};
    case Red:
        return {id, color.red(), color.green(), color.blue()};
    case Green:
        return {id, color.green(), color.red(), color.blue()};
    case Blue:
        return {id, color.blue(), color.red(), color.green()};
    }
    return {id};
}

QColor ColorCoordinates::ToColor() const
{
    using enum DominantComponentId;
    switch (id) {
    case Hue:
        // The axis includes 360 but fromHsv accepts only hues below it, so 360 wraps to 0 while
        // 359 stays.
        return QColor::fromHsv(dominant % kFullTurn, first, second);
    case Saturation:
        return QColor::fromHsv(first % kFullTurn, dominant, second);
    case Brightness:
        return QColor::fromHsv(first % kFullTurn, second, dominant);
    case Red:
        return {dominant, first, second};
    case Green:
        return {first, dominant, second};
    case Blue:
        return {first, second, dominant};
    }
    return Qt::black;
}

int ColorCoordinates::DominantRange() const
{
    return id == DominantComponentId::Hue ? kFullTurn : kByteRange;
}

int ColorCoordinates::FirstRange() const
{
    // Hue lies across the field only for these two ids; for Hue itself it is on the strip.
    return id == DominantComponentId::Saturation || id == DominantComponentId::Brightness ? kFullTurn : kByteRange;
}
