#include "raw/develop/LensCorrection.h"
#include "raw/demosaic/RawSamples.h"
#include "raw/develop/LensTables.h"
#include "raw/fixtures/Mosaics.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

/// The picture's centre, the unit of radius in pixels, the factor by distance in units, and the final zoom.
struct Mapping {
    Vector2<double> centre;
    double unit;
    std::function<double(double)> factor;
    double zoom;
};

Mapping SimpleMapping(const SimpleLensModel& model, const IntRect& image)
{
    return {
        {image.Width() / 2.0, image.Height() / 2.0},
        (std::min(image.Width(), image.Height()) - 1) / 2.0,
        [=](double r) { return model.a * r * r * r + model.b * r * r + model.c * r + 1 - model.a - model.b - model.c; },
        model.zoom};
}

/// For a profile whose polynomial does not start at 1, which keeps it from being zoomed.
Mapping ProfileMapping(const LensProfile& profile, const IntRect& image)
{
    const double width = image.Width();
    return {{profile.centre.x * width, (image.Height() - width) / 2 + profile.centre.y * width},
            profile.scale * std::max(image.Width(), image.Height()),
            [=](double r) {
                const auto& k = profile.k;
                return (k[0] + k[1] * r * r + k[2] * std::pow(r, 4) + k[3] * std::pow(r, 6)) * profile.zoom;
            },
            1};
}

/// What belongs at (x, y): the model at the distance that the radius table reads, 65536 / 65535 of the true one, then
/// bilinear interpolation inside the source, floored.
std::array<int, 3> Expected(const Mapping& mapping, const OVImageBuffer& source, int x, int y)
{
    const double dx = x - mapping.centre.x;
    const double dy = y - mapping.centre.y;
    const double f = mapping.factor(std::hypot(dx, dy) / mapping.unit * 65536 / 65535);
    double sx = f > 0 ? mapping.centre.x + dx * f : x;
    double sy = f > 0 ? mapping.centre.y + dy * f : y;
    sx = std::clamp(mapping.centre.x + (sx - mapping.centre.x) * mapping.zoom, double(source.rect.left),
                    source.rect.right - 1.0);
    sy = std::clamp(mapping.centre.y + (sy - mapping.centre.y) * mapping.zoom, double(source.rect.top),
                    source.rect.bottom - 1.0);
    const int x0 = int(std::floor(sx)), x1 = int(std::ceil(sx)), y0 = int(std::floor(sy)), y1 = int(std::ceil(sy));
    const double wx = x0 == x1 ? 1 : x1 - sx;
    const double wy = y0 == y1 ? 1 : y1 - sy;
    std::array<int, 3> rgb{};
    for (int c = 0; c < 3; ++c) {
        const auto p = [&](int px, int py) { return double(source.At<std::uint16_t>(px, py)[c]); };
        rgb[c] = int(std::floor(wx * wy * p(x0, y0) + (1 - wx) * wy * p(x1, y0) + wx * (1 - wy) * p(x0, y1) +
                                (1 - wx) * (1 - wy) * p(x1, y1)));
    }
    return rgb;
}

TEST(LensCorrection, ResamplesEveryPixelAtTheDistanceThatTheRadiusTableReads)
{
    // Full-range steps between neighbours show a thousandth of a pixel as tens of codes. The source lacks the image's
    // outer pixels, whose sources then take its edge.
    const IntRect image(0, 0, 64, 48);
    OVImageBuffer source = NewRawImage(PixelOrganization::RGB(), image.Expanded(-3));
    for (int y = source.rect.top; y < source.rect.bottom; ++y) {
        for (int x = source.rect.left; x < source.rect.right; ++x) {
            for (int c = 0; c < 3; ++c)
                source.At<std::uint16_t>(x, y)[c] = std::uint16_t((x + y) % 2 * 60000 + x * 50 + c * 700);
        }
    }
    const LensProfile profile = *LensProfileAt("Canon PowerShot G1 X Mark II", 12.5F);
    const struct {
        LensModel model;
        Mapping mapping;
    } cases[] = {
        {SimpleLensModel{0.02F, -0.3F, 0.05F}, SimpleMapping({0.02F, -0.3F, 0.05F}, image)},
        {SimpleLensModel{0, -0.2F, 0, 0.93F}, SimpleMapping({0, -0.2F, 0, 0.93F}, image)},
        {SimpleLensModel{0, -2, 0}, SimpleMapping({0, -2, 0}, image)}, // Turns negative in the corners.
        {profile, ProfileMapping(profile, image)},
    };
    for (const auto& c : cases) {
        const LensCorrection lens = LensCorrection::For(c.model, image, image).value();
        OVImageBuffer corrected = NewRawImage(PixelOrganization::RGB(), image);
        lens.Apply(source, corrected);
        int largest = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const std::array<int, 3> expected = Expected(c.mapping, source, x, y);
                for (int channel = 0; channel < 3; ++channel)
                    largest =
                        std::max(largest, std::abs(corrected.At<std::uint16_t>(x, y)[channel] - expected[channel]));
            }
        }
        EXPECT_LE(largest, 1) << c.model.index() << ", zoom " << c.mapping.zoom;
    }

    // Pictures of another depth are left alone.
    OVImageBuffer narrow(PixelOrganization::RGB(), image, 1);
    std::fill_n(narrow.At<std::uint8_t>(0, 0), 3, 7);
    LensCorrection::For(SimpleLensModel{0, -0.3F, 0}, image, image)->Apply(source, narrow);
    EXPECT_EQ(narrow.At<std::uint8_t>(0, 0)[1], 7);
}

TEST(LensCorrection, EachTileReadsAllThatItsPixelsNeed)
{
    // Pixels resampled from only the part of the picture that their tile asks for come out as from the whole.
    const IntRect image(0, 0, 300, 200);
    OVImageBuffer whole = NewRawImage(PixelOrganization::RGB(), image);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            std::fill_n(whole.At<std::uint16_t>(x, y), 3, std::uint16_t((x * 7919 + y * 104729) % 65536));
    }
    const LensModel models[] = {SimpleLensModel{0.02F, -0.3F, 0.05F}, SimpleLensModel{0, 0.15F, 0},
                                SimpleLensModel{0, -0.1F, 0, 0.93F}, *LensProfileAt("Sony DSC-RX100", 10.4F)};
    for (const LensModel& model : models) {
        const LensCorrection lens = LensCorrection::For(model, image, image).value();
        OVImageBuffer expected = NewRawImage(PixelOrganization::RGB(), image);
        lens.Apply(whole, expected);
        OVImageBuffer tiled = NewRawImage(PixelOrganization::RGB(), image);
        for (int top = 0; top < image.bottom; top += 64) {
            for (int left = 0; left < image.right; left += 64) {
                const IntRect tile = IntRect(left, top, left + 64, top + 64).Intersection(image);
                OVImageBuffer view(tiled, tile);
                lens.Apply(CopyOfArea(whole, lens.SourceRectFor(tile)), view);
            }
        }
        EXPECT_TRUE(SamePixels(tiled, expected)) << model.index();
    }
}

} // namespace
