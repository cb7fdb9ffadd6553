#include "ovlib/resample/ScaleCropAndRotate.h"

#include "ovlib/resample/SampleAlongLine.h"
#include "ovlib/resample/SeparableFilter.h"

namespace OVImageUtils {
namespace {

/// Where the pixels of the straightened picture lie in the image.
class TurnedGrid {
public:
    TurnedGrid(const CropAndRotationParameters& crop, const IntRect& image)
        : m_across(Vector2<double>(1, 0).Rotated(-crop.angle * crop.kRadiansPerDegree)), m_down(-m_across.y, m_across.x)
    {
        const Vector2<double> centre(crop.getCenter(image));
        const Vector2<double> size(crop.getFinalRect(image).Size());
        m_origin = Vector2(centre.x, -centre.y) - m_across * (size.x / 2) - m_down * (size.y / 2);
    }

    Vector2<double> At(int x, int y) const { return m_origin + m_down * y + m_across * x; }
    Vector2<double> Across() const { return m_across; }

    IntRect Bounds(const IntRect& area) const
    {
        const std::array corners{At(area.left, area.top), At(area.right, area.top), At(area.left, area.bottom),
                                 At(area.right, area.bottom)};
        const auto [left, right] = std::ranges::minmax(corners, {}, &Vector2<double>::x);
        const auto [top, bottom] = std::ranges::minmax(corners, {}, &Vector2<double>::y);
        return {RoundToInt(left.x), RoundToInt(top.y), RoundToInt(right.x), RoundToInt(bottom.y)};
    }

private:
    Vector2<double> m_across;
    Vector2<double> m_down;
    Vector2<double> m_origin;
};

IntRect UnturnedRect(const CropAndRotationParameters& crop, const IntRect& image)
{
    const Vector2<float> size(image.Size());
    return {RoundToInt(crop.left * size.x), RoundToInt(crop.top * size.y), RoundToInt(crop.right * size.x),
            RoundToInt(crop.bottom * size.y)};
}

bool CutsOutAPicture(const CropAndRotationParameters& crop, const IntRect& image)
{
    // Corners further from the image than its own size come only from a damaged text, and would take ages to scale.
    const auto near = [](float fraction) { return fraction >= -1 && fraction <= 2; };
    return std::isfinite(crop.angle) && near(crop.left) && near(crop.top) && near(crop.right) && near(crop.bottom) &&
           !(crop.angle == 0 ? UnturnedRect(crop, image) : crop.getFinalRect(image)).IsEmpty();
}

} // namespace

IntRect ScaleCropAndRotateImageInputAreaDesired(const IntRect& outputArea, const IntRect& destRect, Interpolation mode,
                                                const CropAndRotationParameters& crop, const IntRect& image)
{
    if (!CutsOutAPicture(crop, image))
        return {};

    if (crop.angle != 0)
        mode = InterpolationLanczosAdapt;
    const IntRect picture = crop.getFinalRect(image);
    const IntRect area = ScaleImageInputAreaDesired(outputArea, picture, destRect, mode);
    if (area.IsEmpty())
        return {};

    const auto taps = [](int from, int to) { return NumberOfTaps(kLanczosLobes, float(from) / float(to), from); };
    const int mostTaps = std::max(taps(picture.Width(), destRect.Width()), taps(picture.Height(), destRect.Height()));
    const int margin = mode == InterpolationLanczosAdapt ? mostTaps / 2 + 1 : 1;
    return TurnedGrid(crop, image).Bounds(area).Expanded(margin).Intersection(image);
}

template <typename T>
void ScaleCropAndRotateImage(Image<T>& dest, const Image<T>& source, const IntRect& destRect, Interpolation mode,
                             const CropAndRotationParameters& crop, const IntRect& image)
{
    dest.Clear();
    if (dest.rect.IsEmpty() || destRect.IsEmpty() || source.rect.IsEmpty() || !CutsOutAPicture(crop, image))
        return;
    if (crop.angle == 0) {
        ScaleImage(dest, source, UnturnedRect(crop, image), destRect, mode);
        return;
    }

    const IntRect picture = crop.getFinalRect(image);
    const auto kernelAlong = [&](AxisRange (*axis)(const IntRect&)) {
        const auto factory =
            std::min(picture.Width(), picture.Height()) < 4 ? AxisKernel::Nearest : AxisKernel::Lanczos;
        return factory({axis(picture), axis(destRect)}, axis(dest.rect), axis(picture));
    };
    const TurnedGrid grid(crop, image);
    FilterSeparably(dest, kernelAlong(AxisRange::ColumnsOf), kernelAlong(AxisRange::RowsOf),
                    [&](int y, AxisRange columns, float* samples) {
                        SampleAlongLine(source, grid.At(0, y), grid.Across(), columns, samples);
                    });
}

template void ScaleCropAndRotateImage(Image<std::uint8_t>&, const Image<std::uint8_t>&, const IntRect&, Interpolation,
                                      const CropAndRotationParameters&, const IntRect&);
template void ScaleCropAndRotateImage(Image<std::uint16_t>&, const Image<std::uint16_t>&, const IntRect&, Interpolation,
                                      const CropAndRotationParameters&, const IntRect&);
template void ScaleCropAndRotateImage(Image<float>&, const Image<float>&, const IntRect&, Interpolation,
                                      const CropAndRotationParameters&, const IntRect&);

} // namespace OVImageUtils
