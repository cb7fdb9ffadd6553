/*
 * Builds one-row images from literal samples, reads rows back as vectors for comparison, and
 * records progress reports for a test to inspect.
 */
#pragma once

#include "ovlib/image/Image.h"

inline const PixelOrganization kGray = PixelOrganization::Gray();
inline const PixelOrganization kGrayAlpha = PixelOrganization::Gray(true);

/// One row that starts at `left`.
template <typename T = std::uint8_t>
Image<T> RowImage(const PixelOrganization& layout, std::initializer_list<int> samples, int left = 0)
{
    // The sample count must be a multiple of the channels: six samples in two channels make three
    // pixels.
    Image<T> image(layout, {left, 0, left + int(samples.size()) / layout.Channels(), 1});
    std::ranges::copy(samples, image.At(left, 0));
    return image;
}

template <typename T>
std::vector<T> Samples(const Image<T>& image, int y = 0)
{
    return {image.Row(y).begin(), image.Row(y).end()};
}

struct ProgressRecorder : ProgressUpdateSink {
    void SetProgress(double fraction) override { reports.push_back(fraction); }

    std::vector<double> reports;
};
