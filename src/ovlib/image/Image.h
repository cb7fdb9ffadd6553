#pragma once

#include "ovlib/image/ImageIterator.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/image/Pixel.h"

#include <span>

/// A buffer seen through its sample type: `unsigned char`, `unsigned short`, `float` or `double`.
///
///     for (int y = image.rect.top; y < image.rect.bottom; ++y)
///         BrightenRow(image.Row(y));
template <typename T>
class Image : public OVImageBuffer {
public:
    using LeftToRightTopToBottomIterator = ImageIterator<T>;
    using LeftToRightTopToBottomConstIterator = ImageIterator<const T>;
    using TopToBottomLeftToRightIterator = ImageIterator<T, ScanOrder::Columns>;

    Image() = default;

    /// Allocates pixels, without clearing them.
    Image(const PixelOrganization& layout, const IntRect& bounds) : OVImageBuffer(layout, bounds, sizeof(T)) {}

    /// A view of a buffer, or of the part of `area` inside it, whose samples are of type T.
    explicit Image(const OVImageBuffer& buffer) : OVImageBuffer(buffer) {}
    Image(const OVImageBuffer& parent, const IntRect& area) : OVImageBuffer(parent, area) {}

    /// The first sample of pixel (x, y).
    T* At(int x, int y) { return OVImageBuffer::At<T>(x, y); }
    const T* At(int x, int y) const { return OVImageBuffer::At<T>(x, y); }

    /// All samples of row y.
    std::span<T> Row(int y) { return Row(y, rect.left, rect.right); }
    std::span<const T> Row(int y) const { return Row(y, rect.left, rect.right); }

    /// The samples of row y from column `left` up to column `right`.
    std::span<T> Row(int y, int left, int right) { return {At(left, y), std::size_t(right - left) * pixelStep}; }
    std::span<const T> Row(int y, int left, int right) const
    {
        return {At(left, y), std::size_t(right - left) * pixelStep};
    }

    /// Sets every sample, alpha included, in the part of `region` inside the image.
    void Fill(T value, const IntRect& region);
    void Fill(T value) { Fill(value, rect); }

    /// Sets the colour, and alpha when both have it, in the part of `region` inside the image.
    void FillWithPixel(const Pixel<T>& pixel, const IntRect& region);

    /// Copies the pixels of `area` that lie in both images. When the layouts differ in more than where alpha sits,
    /// only the colour channels that both have are copied, and this image keeps its alpha.
    void CopyFrom(const Image& source, const IntRect& area);
};

/// An image of one sample per pixel: a mask, a depth map, weights.
template <typename T>
class SingleChannelImage : public Image<T> {
public:
    SingleChannelImage() = default;

    /// Allocates a plain data channel, without clearing it.
    explicit SingleChannelImage(const IntRect& bounds) : Image<T>(PixelOrganization::Data(), bounds) {}

    /// A view of a one-channel buffer, or of the part of `area` inside it.
    explicit SingleChannelImage(const OVImageBuffer& buffer) : Image<T>(buffer) {}
    SingleChannelImage(const OVImageBuffer& parent, const IntRect& area) : Image<T>(parent, area) {}

    T& operator()(int x, int y) { return *this->At(x, y); }
    T operator()(int x, int y) const { return *this->At(x, y); }

    /// The sample at any position: `outsideValue` beyond the rectangle.
    T ValueAt(int x, int y) const { return this->rect.Contains(x, y) ? *this->At(x, y) : outsideValue; }

    using Image<T>::CopyFrom;

    /// Copies the pixels that lie in both images.
    void CopyFrom(const SingleChannelImage& source) { OVImageBuffer::CopyFrom(source.rect, source); }

    /// Whether every sample has this value; true for an empty image.
    bool IsUniform(T value) const;

    T outsideValue{};
};

/// A square of weights around a pixel.
struct ConvolutionKernel {
    int radius = 0;
    int size = 0;
    std::vector<double> weights; ///< `size` x `size`, row by row.
};

/// The weighted sum of one channel around `position`. The window must lie inside the image.
float ConvolvePixel(const ConvolutionKernel& kernel, const Image<float>& image, int channel, Vector2<int> position);

/// Calls `function` with a value of the buffer's sample type, to pick a template: `[&]<typename T>(T) { ... }`.
template <typename Function>
decltype(auto) WithSampleType(const OVImageBuffer& buffer, Function&& function)
{
    switch (buffer.bytesPerChannel) {
    case 1:
        return function(std::uint8_t{});
    case 2:
        return function(std::uint16_t{});
    default:
        return function(float{});
    }
}
