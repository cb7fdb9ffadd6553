#include "UILib/widgets/controls/SliderScale.h"

#include <QtGlobal>

#include <cmath>

namespace {

/// Where `x` lies between two bounds, carried over to two others. Bounds that coincide give `toLow`.
double Rescale(double x, double fromLow, double fromHigh, double toLow, double toHigh)
{
    const double share = fromHigh == fromLow ? 0 : (x - fromLow) / (fromHigh - fromLow);
    return share * (toHigh - toLow) + toLow;
}

} // namespace

void SliderScale::SetMidPoint(double fraction, double value)
{
    midFraction = fraction >= 0 && fraction <= 1 ? fraction : 0;
    midValue = value >= valueMinimum && value <= valueMaximum ? value : valueMinimum;
}

int SliderScale::ValueToPosition(double value) const
{
    value = qBound(valueMinimum, std::isnan(value) ? 0 : value, valueMaximum);
    const double midPosition = midFraction * (lastPosition - firstPosition) + firstPosition;
    const double position = midFraction <= 0 ? Rescale(value, valueMinimum, valueMaximum, firstPosition, lastPosition)
                            : value <= midValue ? Rescale(value, valueMinimum, midValue, firstPosition, midPosition)
                                                : Rescale(value, midValue, valueMaximum, midPosition, lastPosition);
    // 29 of 100 comes out as 28.999..., which must not be cut to 28.
    return static_cast<int>(position + std::copysign(1e-9, position));
}

double SliderScale::PositionToValue(int position) const
{
    const int midPosition = static_cast<int>(midFraction * (lastPosition - firstPosition) + firstPosition);
    const double value = midFraction <= 0 ? Rescale(position, firstPosition, lastPosition, valueMinimum, valueMaximum)
                         : position <= midPosition
                             ? Rescale(position, firstPosition, midPosition, valueMinimum, midValue)
                             : Rescale(position, midPosition, lastPosition, midValue, valueMaximum);
    return qBound(valueMinimum, value, valueMaximum);
}
