#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <array>
#include <optional>

/// Exposure as a curve over ProPhoto RGB values.
struct ExposureSettings {
    /// The way from one working space to another, with pure power curves on both sides.
    struct Conversion {
        std::span<const float> decode;
        std::array<float, 9> matrix{};
        std::span<const float> encode;
    };

    static constexpr int kTableSize = 65536;

    std::vector<float> curve;
    bool brightens = false;
    std::optional<Conversion> toProPhoto;
    std::optional<Conversion> fromProPhoto;

    /// For an image in `space`; `exposure` is the slider's value, -3..3. Nothing when no pixel would change.
    static std::optional<ExposureSettings> From(float exposure, ColorSpaceId space);
};

/// Brightens an RGB image along a curve with a soft shoulder, keeping hues, or darkens it.
void ApplyExposure(const ExposureSettings& settings, OVImageBuffer& image);
