#pragma once

#include "raw/color/CameraTransform.h"
#include "raw/demosaic/PerceptualEncoding.h"

/// The vectorised pixel loop behind RawToneCurves.
namespace RawToneKernel {

/// For each value, its table entry in the low half and the next entry in the high half: one gather fetches both.
using Curve = std::vector<std::int32_t>;

Curve Prepare(const RawCurveTable& table);

struct Curves {
    const std::int32_t* exposure;
    const std::int32_t* tone;
    const std::int32_t* gamma;
};

/// With a transform, applies that first and interpolates the curves; without one, reads them at whole values.
void Run(OVImageBuffer& image, const Curves& curves, const CameraTransform* transform);

} // namespace RawToneKernel
