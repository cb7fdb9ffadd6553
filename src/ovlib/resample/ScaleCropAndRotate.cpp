#include "ovlib/resample/ScaleCropAndRotate.h"

#include "ovlib/resample/SampleAlongLine.h"
#include "ovlib/resample/SeparableFilter.h"

namespace OVImageUtils {
namespace {

/// Where the pixels of the straightened picture lie in the image, in single precision: the sample of pixel (x, y) lies
/// at its outer corner, half a pixel up and to the left of its centre. One grid serves the whole picture, so that the
/// parts of a picture rendered apart place every pixel alike.
class TurnedGrid {
public:
    TurnedGrid(const CropAndRotationParameters& crop, const IntRect& image)
    {
        const Vector2<float> size(image.Size());
        const Vector2<float> centre((crop.right * size.x + crop.left * size.x) * 0.5F,
                                    (crop.bottom * size.y + crop.top * size.y) * 0.5F);
        const float cosine = std::cos(crop.angle * crop.kRadiansPerDegree);
        const float sine = std::sin(crop.angle * -crop.kRadiansPerDegree);
        // Into the image, y downwards: (x cos a + y sin a, -x sin a + y cos a).
        const auto turned = [&](float x, float y) {
            return centre + Vector2<float>(cosine * x - sine * y, sine * x + cosine * y);
        };
        const Vector2<float> picture(crop.getFinalRect(image).Size());
        const Vector2<float> half = picture * 0.5F;
        m_origin = turned(-half.x, -half.y);
        m_across = (turned(half.x, -half.y) - m_origin) / picture.x;
        m_down = (turned(-half.x, half.y) - m_origin) / picture.y;
    }

    /// Where row `y` begins; its pixel x lies `x` times `Across` further on.
    Vector2<float> RowStart(int y) const { return m_origin + float(y) * m_down; }
    Vector2<float> At(int x, int y) const { return RowStart(y) + float(x) * m_across; }
    Vector2<float> Across() const { return m_across; }

    IntRect Bounds(const IntRect& area) const
    {
        const std::array corners{At(area.left, area.top), At(area.right, area.top), At(area.left, area.bottom),
                                 At(area.right, area.bottom)};
        const auto [left, right] = std::ranges::minmax(corners, {}, &Vector2<float>::x);
        const auto [top, bottom] = std::ranges::minmax(corners, {}, &Vector2<float>::y);
        return {RoundToInt(left.x), RoundToInt(top.y), RoundToInt(right.x), RoundToInt(bottom.y)};
    }

private:
    Vector2<float> m_origin; ///< Of pixel (0, 0).
    Vector2<float> m_across; ///< From one pixel of a row to the next.
    Vector2<float> m_down;   ///< From one row to the next.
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
                        SampleAlongLine(source, grid.RowStart(y), grid.Across(), columns, samples);
                    });
}

template void ScaleCropAndRotateImage(Image<std::uint8_t>&, const Image<std::uint8_t>&, const IntRect&, Interpolation,
                                      const CropAndRotationParameters&, const IntRect&);
template void ScaleCropAndRotateImage(Image<std::uint16_t>&, const Image<std::uint16_t>&, const IntRect&, Interpolation,
                                      const CropAndRotationParameters&, const IntRect&);
template void ScaleCropAndRotateImage(Image<float>&, const Image<float>&, const IntRect&, Interpolation,
                                      const CropAndRotationParameters&, const IntRect&);

} // namespace OVImageUtils
