#pragma once

#include "raw/color/RawMatrix.h"
#include "raw/demosaic/FourColorPlanes.h"
#include "raw/demosaic/RawSamples.h"

/// Takes camera values to linear RGB, white balance included.
struct CameraTransform {
    /// Each channel's value for white, as a fraction of the range. Clipping there keeps blown highlights neutral.
    CameraValues clipLevels{1, 1, 1, 1};
    CameraOutputMatrix matrix = CameraOutputMatrix::Identity();

    /// For a transform that ends in ProPhoto RGB: the one that ends in `space`.
    CameraTransform Into(ColorSpaceId space) const;

    /// Converts the first `Channels` of values in 0..65535. The result is not clamped.
    template <int Channels = kRgbChannels>
    std::array<float, kRgbChannels> Apply(const auto& values) const
    {
        std::array<float, kRgbChannels> rgb{};
        for (int channel = 0; channel < Channels; ++channel) {
            const float clipped = std::min<float>(values[channel], clipLevels[channel] * kRawMax);
            for (int row = 0; row < kRgbChannels; ++row)
                rgb[row] += matrix(row, channel) * clipped;
        }
        return rgb;
    }
};

/// Stores three values in a pixel, truncated and clamped.
inline void StoreRawPixel(const std::array<float, kRgbChannels>& rgb, std::uint16_t* pixel)
{
    for (int channel = 0; channel < kRgbChannels; ++channel)
        pixel[channel] = TruncateToRaw(rgb[channel]);
}

/// How the pixels of a 16-bit RGB buffer hold a sensor's data.
enum class RawColorKind {
    Rgb = -1,             ///< Three channels at every pixel.
    ThreeColorMosaic = 0, ///< One sample at every pixel, under a red, green or blue filter.
    FourColorMosaic = 1,  ///< One sample at every pixel, under one of four filters.
    Unsupported = 2,
};

/// Converts an image that has all three channels at every pixel.
void ClipAndConvertRgb(OVImageBuffer& image, const CameraTransform& transform);

/// Converts a demosaiced four-colour image into `image`.
void CombineFourColorPlanes(const FourColorPlanes& planes, OVImageBuffer& image, const CameraTransform& transform);

/// Converts a mosaic that was not demosaiced, giving each 2x2 cell (3x3 for a 6x6 pattern) a single colour.
void ConvertMosaicCells(OVImageBuffer& image, RawColorKind kind, const CfaPattern& pattern,
                        const CameraTransform& transform);

/// Averages photosites by their colour.
class PhotositeMean {
public:
    explicit PhotositeMean(RawColorKind kind) : m_fourColours(kind == RawColorKind::FourColorMosaic) {}

    void Add(int colourCode, float sample)
    {
        if (colourCode >= Cfa::AllColours) {
            for (int channel = 0; channel < Cfa::AllColours; ++channel)
                Add(channel, sample);
            return;
        }
        const int channel = ChannelOf(colourCode);
        m_sums[channel] += sample;
        ++m_counts[channel];
    }

    /// Forgets the samples of one colour.
    void Drop(int colourCode)
    {
        if (colourCode < Cfa::AllColours)
            m_sums[ChannelOf(colourCode)] = m_counts[ChannelOf(colourCode)] = 0;
    }

    /// The mean of one channel; 0 without samples.
    float Mean(int channel) const { return m_sums[channel] / std::max(m_counts[channel], 1.0F); }

    /// The linear RGB of the means; a channel without samples counts as 0.
    std::array<float, kRgbChannels> Convert(const CameraTransform& transform) const
    {
        CameraValues means{};
        for (std::size_t channel = 0; channel < means.size(); ++channel)
            means[channel] = m_sums[channel] / std::max(m_counts[channel], 1.0F);
        return transform.Apply<4>(means);
    }

private:
    int ChannelOf(int code) const { return code == Cfa::SecondGreen && !m_fourColours ? Cfa::Green : code; }

    bool m_fourColours;
    CameraValues m_sums{};
    CameraValues m_counts{};
};
