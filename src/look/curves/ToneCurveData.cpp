/*
 * Repairs curve data in place: a channel with too few points becomes the identity, surplus points
 * go from the end, and coordinates are clamped without being reordered.
 */
#include "look/curves/ToneCurveData.h"

#include <algorithm>

std::vector<CurvePoint> IdentityCurvePoints()
{
    return {{0, 0}, {1, 1}};
}

void ToneCurveData::Sanitize()
{
    for (Channel& channel : channels) {
        if (channel.points.size() < 2)
            channel.points = IdentityCurvePoints();
        if (channel.points.size() > kMaxCurvePoints)
            channel.points.resize(kMaxCurvePoints);
        for (CurvePoint& point : channel.points)
            point = {std::clamp(point.x, 0.0F, 1.0F), std::clamp(point.y, 0.0F, 1.0F)};
    }
}
