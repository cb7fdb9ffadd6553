/*
 * Fills images, copies between channel layouts, tests for uniform content and convolves single
 * pixels. Fills and copies clip their region first and then work row by row. CopyFrom uses the
 * plain buffer copy when the layouts match and otherwise rearranges samples through CopyPixels,
 * which FillWithPixel shares.
 */
#include "ovlib/image/Image.h"

#include <algorithm>

namespace {

/// Whether the two differ at most in where alpha sits.
bool HoldSameChannels(const PixelOrganization& a, const PixelOrganization& b)
{
    // Data counts as compatible with every colour model; the channel counts must still agree.
    const bool modelsAgree =
        a.colorModel == b.colorModel || a.colorModel == ColorModel::Data || b.colorModel == ColorModel::Data;
    return modelsAgree && a.colorChannels == b.colorChannels && a.hasAlpha == b.hasAlpha &&
           (!a.hasAlpha || a.alphaKind == b.alphaKind);
}

/// Copies colour, and alpha if asked, into a row. A `sourceStep` of 0 repeats one pixel.
template <typename T>
void CopyPixels(const T* source, int sourceStep, const PixelOrganization& from, std::span<T> row,
                const PixelOrganization& to, bool withAlpha)
{
    const int colors = std::min(from.colorChannels, to.colorChannels);
    const int fromColor = from.FirstColorIndex();
    const int toColor = to.FirstColorIndex();
    const int step = to.Channels();
    // The loop stops only on exact equality, so the row must hold whole pixels: 12 samples with 4
    // channels make three rounds.
    for (T* pixel = row.data(); pixel != row.data() + row.size(); pixel += step, source += sourceStep) {
        for (int c = 0; c < colors; ++c)
            pixel[toColor + c] = source[fromColor + c];
        // Both layouts must have alpha when this is asked for.
        if (withAlpha)
            pixel[to.AlphaIndex()] = source[from.AlphaIndex()];
    }
}

} // namespace

template <typename T>
void Image<T>::Fill(T value, const IntRect& region)
{
    // Every sample in the row is set, alpha included.
    const IntRect area = region.Intersection(rect);
    for (int y = area.top; y < area.bottom; ++y)
        std::ranges::fill(Row(y, area.left, area.right), value);
}

template <typename T>
void Image<T>::FillWithPixel(const Pixel<T>& pixel, const IntRect& region)
{
    const IntRect area = region.Intersection(rect);
    // A pixel without alpha leaves the image's alpha unchanged.
    const bool withAlpha = organization.hasAlpha && pixel.organization.hasAlpha;
    for (int y = area.top; y < area.bottom; ++y)
        CopyPixels(pixel.Values(), 0, pixel.organization, Row(y, area.left, area.right), organization, withAlpha);
}

template <typename T>
void Image<T>::CopyFrom(const Image& source, const IntRect& area)
{
    const bool sameChannels = HoldSameChannels(organization, source.organization);
    // The same channels starting at the same place need no rearranging.
    if (sameChannels && organization.FirstColorIndex() == source.organization.FirstColorIndex())
        return OVImageBuffer::CopyFrom(area, source);

    const IntRect common = area.Intersection(rect).Intersection(source.rect);
    for (int y = common.top; y < common.bottom; ++y) {
        // Alpha travels along only if the channels agree apart from their position. Otherwise just
        // the colours both sides have are copied, and the target's alpha stays.
        CopyPixels(source.At(common.left, y), source.pixelStep, source.organization, Row(y, common.left, common.right),
                   organization, sameChannels);
    }
}

template <typename T>
bool SingleChannelImage<T>::IsUniform(T value) const
{
    // An empty image counts as uniform for any value. For floating-point samples a NaN differs
    // from everything, even from a NaN passed in.
    if (this->rect.IsEmpty())
        return true;
    for (int y = this->rect.top; y < this->rect.bottom; ++y) {
        if (std::ranges::any_of(this->Row(y), [value](T sample) { return sample != value; }))
            return false;
    }
    return true;
}

float ConvolvePixel(const ConvolutionKernel& kernel, const Image<float>& image, int channel, Vector2<int> position)
{
    const double* weight = kernel.weights.data();
    double sum = 0;
    for (int i = 0; i < kernel.size; ++i) {
        // Nothing here clips the window, so the caller must keep it inside the image: size 3 and
        // radius 1 at (5, 5) read columns and rows 4 to 6.
        const float* row = image.At(position.x - kernel.radius, position.y - kernel.radius + i) + channel;
        // Weights are consumed row by row from the top left, without mirroring, and the sum is not
        // divided by their total.
        for (int j = 0; j < kernel.size; ++j)
            sum += *weight++ * row[j * image.pixelStep];
    }
    return static_cast<float>(sum);
}

// The template bodies are in this file, so these four sample types are the ones that link.
template class Image<std::uint8_t>;
template class Image<std::uint16_t>;
template class Image<float>;
template class Image<double>;
template class SingleChannelImage<std::uint8_t>;
template class SingleChannelImage<std::uint16_t>;
template class SingleChannelImage<float>;
template class SingleChannelImage<double>;
