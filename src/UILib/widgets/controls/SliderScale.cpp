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
    // Where the positions are the values themselves, the distance is scaled before it is divided, so that a whole
    // value like 29 of 0..100 keeps its own position and is not cut to the one below by the rounding of 0.29. A
    // mid-point keeps its own rounding: at 0.29 of 0..100 the mid value goes to 28, where it reads back. Positions that
    // only approximate the values take the share of the segment first.
    const auto carry = [this](double x, double fromLow, double fromHigh, double toLow, double toHigh) {
        const double share = fromHigh == fromLow  ? 0
                             : positionsAreValues ? (x - fromLow) * (toHigh - toLow) / (fromHigh - fromLow)
                                                  : (x - fromLow) / (fromHigh - fromLow) * (toHigh - toLow);
        return std::isnan(share) ? toLow : share + toLow;
    };
    value = qBound(valueMinimum, std::isnan(value) ? 0 : value, valueMaximum);
    const double midPosition = midFraction * (lastPosition - firstPosition) + firstPosition;
    const double position = midFraction <= 0    ? carry(value, valueMinimum, valueMaximum, firstPosition, lastPosition)
                            : value <= midValue ? carry(value, valueMinimum, midValue, firstPosition, midPosition)
                                                : carry(value, midValue, valueMaximum, midPosition, lastPosition);
    return static_cast<int>(position);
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
