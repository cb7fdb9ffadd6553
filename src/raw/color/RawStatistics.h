#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "raw/color/RawMatrix.h"

#include <vector>

// These read 8-bit or 16-bit RGB images, and answer in the image's own sample units.

/// Every how many columns and rows a pixel is read, starting with the top-left one.
struct SamplingStep {
    int x = 1;
    int y = 1;
};

struct ColorStatistics {
    std::array<double, 3> means{};
    RawMatrix3d covariance;
};

/// Rec. 601 luma.
constexpr double LumaOf(double red, double green, double blue)
{
    return 0.299 * red + 0.587 * green + 0.114 * blue;
}

/// The statistics of a grey image of the same luma; only the diagonal of the covariance is filled.
ColorStatistics MeasureLumaStatistics(const OVImageBuffer& image, SamplingStep step = {});

/// Means and covariance in which saturated pixels weigh up to four times as much as grey ones.
ColorStatistics MeasureColorCovariance(const OVImageBuffer& image, SamplingStep step = {});

std::array<double, 3> MeasureChannelMeans(const OVImageBuffer& image, SamplingStep step = {});

/// The shares of the pixels in each of `binCount` bins, for red, green, blue and luma. Empty for fewer than two bins.
std::array<std::vector<float>, 4> BuildChannelHistograms(const OVImageBuffer& image, int binCount,
                                                         SamplingStep step = {});
