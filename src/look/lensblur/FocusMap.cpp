/*
 * Builds the focus map and finds the centre of its sharp area. A selection mask overwrites the
 * map, while focus regions blend into what is already there, so the mask has to come first where
 * both are used. The ellipse code is compiled for several instruction sets and chosen at run time;
 * the rest is compiled once.
 */
#include "look/lensblur/FocusMap.h"

#undef HWY_TARGET_INCLUDE
// Highway includes this file again for each target, so the path must keep naming this file.
#define HWY_TARGET_INCLUDE "look/lensblur/FocusMap.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void RasteriseEllipse(const RegionGeometry& ellipse, FloatPlane& focus, const IntRect& image)
{
    const QPointF centre = ellipse.CentreInImage(image);
    const float cosine = std::cos(ellipse.angle);
    const float sine = std::sin(ellipse.angle);
    const float perX = 1 / (ellipse.radiusX * ImageDiagonal(image));
    const float perY = 1 / (ellipse.radiusY * ImageDiagonal(image));
    // The floor keeps a hard edge from dividing by zero. With a feather of 0.2, sharpness falls
    // from 1 at distance 0.8 to 0 at 1.2, where 1 is the outline.
    const float feather = std::max(ellipse.feather, 1e-7F);

    for (const Run run : Runs(focus.rect)) {
        const Floats dx = run.Columns() - float(centre.x());
        const float dy = float(run.y) - float(centre.y());
        const Floats x = (dy * sine + dx * cosine) * perX;
        const Floats y = (dy * cosine - dx * sine) * perY;

        // Counted from the outer edge inwards, so that an overflow comes out as no focus.
        const Floats sharpness = SmoothStep((1.F - Sqrt(x * x + y * y) + feather) * (0.5F / feather));
        // Multiplies what is left unsharp, so overlapping regions add up without passing 1, in any
        // order: 0.5 over 0.5 gives 0.75.
        StoreChannel(1.F - (1.F - LoadChannel(focus, run)) * (1.F - sharpness), focus, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(RasteriseEllipse);

void SelectionMaskToFocus(float edge, FloatPlane& focus, const OVImageBuffer& mask, bool invert)
{
    // The loop below visits only the overlap with the mask, so the rest needs its value here.
    focus.Fill(invert ? 1 : 0);

    // An edge of 0.5 gives a gain of 2, which maps 0.25 to 0, 0.5 to 0.5 and 0.75 to 1. The floor
    // limits the gain to 10000 at an edge of 1.
    const float gain = 1 / std::max(1 - edge, 0.0001F);
    const IntRect area = focus.rect.Intersection(mask.rect);
    WithSampleType(mask, [&]<typename T>(T) {
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const float selected = ClampToUnit((float(*mask.At<T>(x, y)) / kFullSample<T> - edge / 2) * gain);
                focus(x, y) = invert ? 1 - selected : selected;
            }
        }
    });
}

void RasteriseFocusRegions(const FocusRegionList& regions, FloatPlane& focus, const IntRect& image)
{
    for (const auto& region : regions.Regions()) {
        const RegionGeometry ellipse = region->FocusEllipse();
        // The radii are divided by, so a zero one must not get through.
        if (ellipse.IsFinite() && ellipse.radiusX != 0 && ellipse.radiusY != 0)
            HWY_DYNAMIC_DISPATCH(RasteriseEllipse)(ellipse, focus, image);
    }
}

FocusCentroidSums FocusCentroidSums::Of(const FloatPlane& focus)
{
    FocusCentroidSums sums;
    for (int y = focus.rect.top; y < focus.rect.bottom; ++y) {
        for (int x = focus.rect.left; x < focus.rect.right; ++x) {
            const double weight = focus(x, y);
            sums.sumX += x * weight;
            sums.sumY += y * weight;
            sums.sumWeight += weight;
        }
    }
    return sums;
}

Vector2<float> FocusCentroid(std::span<const FocusCentroidSums> parts, const IntRect& image)
{
    Vector2<double> sum;
    double weight = 0;
    for (const FocusCentroidSums& part : parts) {
        sum += {part.sumX, part.sumY};
        weight += part.sumWeight;
    }
    // Weighs the parts by their sharpness: sums of 10 and 60 with weights 1 and 2 give 70 / 3, not
    // the mean of the centres 10 and 30.
    return Vector2<float>(weight > 1e-7 ? sum / weight : image.Center());
}

#endif
