#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <array>

/// The pattern of film grain: five octaves of seeded lattice noise over output pixels, in up to three independent
/// channels. It does not change once built, so threads may share it.
class GrainNoise {
public:
    static constexpr int kLatticeSize = 8192;
    static constexpr int kGradientSlots = 512;

    /// A corner's value is `x` times its offset in x, plus `y` times its offset in y, plus `constant`.
    struct Gradient {
        float x;
        float y;
        float constant;
        float padding; ///< Makes the gradients of a corner's three channels one vector.
    };

    struct Tables {
        std::array<std::uint16_t, kLatticeSize> permutation;
        std::array<std::uint16_t, kLatticeSize> gradientOffset; ///< In bytes, of the first channel's gradient.
        std::array<Gradient, kGradientSlots + 4> gradients;
        /// From each slot on, the gradients of a corner's three channels and the one after them, each slot a cache
        /// line of its own, so that no vector of a corner straddles two lines.
        alignas(64) std::array<std::array<Gradient, 4>, kGradientSlots> corners;
    };

    /// `featureSize` is the coarsest octave's lattice spacing, in pixels.
    GrainNoise(int seed, float featureSize);

    /// Fills a float image of one or three channels with the noise, -1..1, at its coordinates.
    void Sample(OVImageBuffer& field) const;

private:
    Tables m_tables{};
    float m_inverseFeatureSize;
};
