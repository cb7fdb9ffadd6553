#pragma once

#include "raw/color/RawStatistics.h"

/// An affine colour map that gives a developed 16-bit image the rendering of the camera's own preview.
struct PreviewMatch {
    /// Fits the whole colour distribution of `developed` to that of an 8-bit preview, as MeasureColorCovariance found
    /// it. From a grey preview only the luminance is taken.
    static PreviewMatch Fit(const ColorStatistics& preview, const OVImageBuffer& developed, SamplingStep step);

    /// Replaces each pixel's luma Y by gain x Y + offset, keeping its U and V.
    static PreviewMatch ScaleLumaInYuv(double gain, double offset);

    /// Applies the map, mixed with the unchanged image by `strength`.
    void Apply(OVImageBuffer& image, double strength = 1) const;

    RawMatrix3d matrix = RawMatrix3d::Identity();
    std::array<double, 3> offsets{};
};

/// Whether the statistics of an 8-bit preview are those of a black-and-white picture.
bool IsGreyPreview(const ColorStatistics& preview);

/// Half the number of stops, at most three, by which `developed` is darker than an 8-bit preview with these means.
float PreviewBrightnessEv(const std::array<double, 3>& previewMeans, const OVImageBuffer& developed, SamplingStep step);
