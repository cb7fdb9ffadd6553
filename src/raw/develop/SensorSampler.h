#pragma once

#include "raw/develop/RawFile.h"

/// Reads a sensor's photosites, scaled from black and white level to 0..65535, onto the grid that is developed: the
/// raw image itself, or for a sensor rotated by 45 degrees an upright grid in which it forms a diamond.
class SensorSampler {
public:
    /// `white` must lie above `black`. The file's data must outlive the sampler.
    SensorSampler(const RawFileInfo& info, const RawSensorData& data, RawColorKind filterKind, float black,
                  float white);

    const OVImageBuffer& Samples() const { return m_samples; }

    /// The whole grid, and the part of it that is not masked.
    const IntRect& Frame() const { return m_frame; }
    const IntRect& Visible() const { return m_visible; }

    /// In grid coordinates.
    const CfaPattern& Pattern() const { return m_pattern; }

    /// How the images that Fill writes are to be read.
    RawColorKind Kind() const { return m_kind; }

    /// Writes the grid into a 16-bit RGB image: a mosaic's sample into all three channels, 0 where there is none.
    void Fill(OVImageBuffer& image) const;

    /// Writes linear RGB, one pixel for every `factor` photosites each way, from one repeat of the pattern each. For
    /// an 8-bit develop (`bits` 8) camera RGB is held in 8 bits before it is converted, as an image of it would be.
    void Bin(OVImageBuffer& image, int factor, const CameraTransform& transform, int bits = 16) const;

private:
    /// The stored sample that lands on a grid position of a rotated sensor; null when there is none.
    const std::uint16_t* RotatedSample(int y, int x) const;

    /// The photosites that a binned pixel is taken from. Pixels over the masked margins repeat the visible edge; a
    /// window of a mosaic is moved inside, one of three components per pixel is cut.
    IntRect BinWindow(int y, int x, int factor) const;

    void FillRow(std::uint16_t* pixel, int y, int left, int right) const;

    RawFileInfo m_info;
    OVImageBuffer m_samples;
    RawColorKind m_kind;
    IntRect m_frame;
    IntRect m_visible;
    CfaPattern m_pattern;
    float m_black;
    float m_scale;                       ///< From above the black level to 0..65535.
    std::vector<std::uint16_t> m_scaled; ///< By stored value.
};
