#pragma once

#include "look/lensblur/TileMemory.h"
#include "ovlib/image/Image.h"

#include <vector>

/// One channel of a picture, a focus map, or a kernel. Like every image it is a view: copies share the samples.
using FloatPlane = SingleChannelImage<float>;

/// The channels of one picture, over one rectangle.
using FloatPlanes = std::vector<FloatPlane>;

/// Allocates a plane, without clearing it, in the memory of the blur's tiles.
inline FloatPlane MakeFloatPlane(const IntRect& bounds)
{
    return FloatPlane(OVImageBuffer(PixelOrganization::Data(), bounds, sizeof(float), TileMemory::Allocate));
}

/// Allocates planes, without clearing them, in the memory of the blur's tiles.
inline FloatPlanes MakeFloatPlanes(std::size_t count, const IntRect& bounds)
{
    FloatPlanes planes;
    while (planes.size() < count)
        planes.push_back(MakeFloatPlane(bounds));
    return planes;
}

/// Views of the part of `area` inside the planes.
inline FloatPlanes ViewsOf(const FloatPlanes& planes, const IntRect& area)
{
    FloatPlanes views;
    for (const FloatPlane& plane : planes)
        views.emplace_back(plane, area);
    return views;
}

/// 0 up to `low`, 1 from `high` on, and an S-curve between.
inline float SmoothRamp(float value, float low, float high)
{
    if (value <= low || value >= high)
        return value < high ? 0 : 1;
    const float t = (value - low) / (high - low);
    return t * t * (3 - 2 * t);
}
