#pragma once

#include "raw/demosaic/DemosaicContext.h"

#include <array>

/// An estimate along one direction, and how much the picture changes along it.
struct DirectionalEstimate {
    int gradient;
    int doubledValue;
};

/// The rounded mean of the estimates whose gradient is within 1.5 times the smallest, or below the noise floor.
inline int VoteOnDirections(const DemosaicContext& context, const std::array<DirectionalEstimate, 4>& directions)
{
    const int smallest = std::ranges::min(directions, {}, &DirectionalEstimate::gradient).gradient;
    const int threshold = std::max((3 * smallest) >> 1, context.gradientFloor - 1);
    int sum = 0;
    int count = 0;
    for (const DirectionalEstimate& direction : directions) {
        const int accepted = direction.gradient <= threshold ? 1 : 0;
        sum += accepted * direction.doubledValue;
        count += accepted;
    }
    return (sum + count) / (2 * count);
}
