#pragma once

#include "ovlib/geometry/Vector2.h"

#include <array>
#include <variant>
#include <vector>

// Each model gives, for a point of the corrected picture, the factor by which its distance from the centre grows in
// the picture as the lens drew it.

/// A polynomial in the squared radius, about a measured centre.
struct LensProfile {
    float scale;            ///< The unit of the radius, as a fraction of the longer side.
    Vector2<float> centre;  ///< In fractions of the width.
    std::array<float, 4> k; ///< The factor is zoom (k0 + k1 r^2 + k2 r^4 + k3 r^6).
    float zoom;
};

/// The factor a r^3 + b r^2 + c r + (1 - a - b - c), where half the shorter side is radius 1.
struct SimpleLensModel {
    float a = 0;
    float b = 0;
    float c = 0;
    float zoom = 1;
};

/// A SimpleLensModel that is still to be fitted to positions on the full-size sensor.
struct LensPointPairs {
    std::vector<Vector2<float>> distorted;
    std::vector<Vector2<float>> corrected;
};

using NoLensModel = std::monostate;
using LensModel = std::variant<NoLensModel, LensProfile, SimpleLensModel, LensPointPairs>;
