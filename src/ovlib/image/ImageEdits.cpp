/*
 * Edits a whole image, three times through a per-pixel lambda that ForEachPixel runs over the
 * image rectangle and once by moving rows of raw bytes. QuickRGBToGray returns a new image, while
 * the others write into the caller's pixels. The lambdas find colour through FirstColorIndex, so
 * alpha may come before or after it.
 */
#include "ovlib/image/ImageEdits.h"

#include <cstring>
#include <numeric>

namespace OVImageUtils {

namespace {

constexpr Vector2<int> kCheckerCell{3, 5};

/// Every other cell is lit: magenta or green, where the model has colours.
bool IsCheckerLit(ColorModel model, int channel, int x, int y)
{
    const bool left = Positive_iMod(x, 2 * kCheckerCell.x) < kCheckerCell.x;
    const bool top = Positive_iMod(y, 2 * kCheckerCell.y) < kCheckerCell.y;
    const bool coloured = (model == ColorModel::RGB || model == ColorModel::CMYK) && channel < 3;
    // In RGB, (0, 0) lights channels 0 and 2, which is magenta; (4, 6) is past 3 and past 5, so
    // only channel 1 is lit, which is green.
    return left == top && (!coloured || left == (channel != 1));
}

} // namespace

Image<std::uint8_t> QuickRGBToGray(const Image<std::uint8_t>& image)
{
    Image<std::uint8_t> gray(PixelOrganization::Gray(image.organization.hasAlpha), image.rect);
    const int colors = std::min(image.organization.colorChannels, 3);
    const auto convert = [&](int, int, const std::uint8_t* in, std::uint8_t* out) {
        const std::uint8_t* color = in + image.organization.FirstColorIndex();
        out[0] = RoundToSample<std::uint8_t>(std::accumulate(color, color + colors, 0.0) / colors);
        // The gray layout has alpha last, so it is sample 1 even where the source has it first.
        if (image.organization.hasAlpha)
            out[1] = AlphaOf(image, in);
    };
    ForEachPixel(image.rect, convert, image, gray);
    return gray;
}

void Brighten(Image<std::uint8_t>& image, double factor)
{
    const auto brighten = [&](int, int, std::uint8_t* samples) {
        // The fraction is cut before the conversion: 101 times 1.5 gives 151.
        for (auto& value : std::span(samples + image.organization.FirstColorIndex(), image.organization.colorChannels))
            value = RoundToSample<std::uint8_t>(std::trunc(value * factor));
    };
    ForEachPixel(image.rect, brighten, image);
}

void CheckerboardInTransparentAreas(OVImageBuffer& image)
{
    const PixelOrganization& layout = image.organization;
    WithSampleType(image, [&]<typename T>(T) {
        // A view of the same pixels, so painting it changes the caller's image.
        Image<T> pixels(image);
        const auto paint = [&](int x, int y, T* samples) {
            for (int k = 0; k < layout.colorChannels && AlphaOf(pixels, samples) == 0; ++k)
                samples[layout.FirstColorIndex() + k] = IsCheckerLit(layout.colorModel, k, x, y) ? kFullSample<T> : 0;
        };
        ForEachPixel(image.rect, paint, pixels);
    });
}

void ShiftImageData(OVImageBuffer& image, Vector2<int> shift)
{
    const IntRect target = image.rect.OffsetEx(shift).Intersection(image.rect);
    for (int row = 0; row < target.Height(); ++row) {
        // When moving down, the bottom row goes first, so that each row is read before it is
        // overwritten. With shift.y 0, memmove handles the overlap within a row.
        const int y = shift.y > 0 ? target.bottom - 1 - row : target.top + row;
        std::memmove(image.At<std::uint8_t>(target.left, y), image.At<std::uint8_t>(target.left - shift.x, y - shift.y),
                     std::size_t(target.Width()) * image.bytesPerPixel);
    }
}

} // namespace OVImageUtils
