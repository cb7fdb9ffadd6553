#pragma once

#include "ovlib/color/ColorProfileWrapper.h"

/// How the samples of a row are stored. Alpha follows the colour.
struct ColorRowFormat {
    int bytesPerChannel = 4;
    int maxValue = 0; ///< White, of 2-byte samples: 32768 or 65535.
    bool hasAlpha = false;

    bool operator==(const ColorRowFormat&) const = default;
};

/// Converts rows of RGB or gray pixels from one profile and format to another. Any thread may use it.
///
/// Matrix profiles and gray take a vectorised path of our own; Little CMS serves the rest. Profiles that it refuses
/// leave the colours as they are and only change the format.
class ColorTransformWrapper {
public:
    /// `colorChannels` is 3 or 1. Gray changes its tone curve alone.
    ColorTransformWrapper(const ColorProfileWrapper& source, ColorRowFormat sourceFormat,
                          const ColorProfileWrapper& destination, ColorRowFormat destinationFormat, int colorChannels);

    /// Results are held to the format's range, and alpha is not written. With equal formats the rows may be the same.
    void TransformRow(const void* source, void* destination, int pixelCount) const;

    /// For a source of 2-byte samples: TransformRow of 8-bit samples once they are widened to the source's white
    /// (v * white / 255, cut), without the widened row between. The 8-bit row has the source's alpha.
    void TransformWidenedBytes(const std::uint8_t* source, void* destination, int pixelCount) const;

    const ColorRowFormat& SourceFormat() const { return m_steps.from; }

    /// False between profiles that are not open or are the same: such a transform only changes the format.
    bool ChangesColors() const;

    /// What the kernel works from.
    struct Steps {
        ColorRowFormat from, to;
        int colorChannels;
        std::array<std::shared_ptr<const ToneTable>, 3> toLinear{};
        std::optional<std::array<float, 9>> matrix{};
        std::array<std::shared_ptr<const ToneTable>, 3> fromLinear{};
        std::shared_ptr<void> libraryTransform{}; ///< In place of the three above.
        /// Of `toLinear` at every working code, where the source holds them; of `fromLinear` for 8-bit output. Owned
        /// by the curves.
        std::array<const float*, 3> ofWorkingCode{};
        std::array<const std::uint32_t*, 3> byteSteps{};
    };

    /// What the first step gives each byte of TransformWidenedBytes, for each channel.
    using ByteTables = std::array<std::array<float, 256>, 3>;

private:
    static Steps StepsBetween(const ColorProfileWrapper& source, ColorRowFormat sourceFormat,
                              const ColorProfileWrapper& destination, ColorRowFormat destinationFormat,
                              int colorChannels);

    Steps m_steps;
    ByteTables m_ofWidenedByte{};
};
