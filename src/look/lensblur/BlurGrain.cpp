/*
 * Makes grain as a plane of noise weighted by the local blur, then adds it to colour planes. The
 * two steps are separate so that one grain plane can serve several pictures. The focus map and the
 * colours must cover the grain's rectangle, and both steps check for an abort at each row.
 */
#include "look/lensblur/BlurGrain.h"

#include "look/lensblur/FBMField.h"
#include "look/lensblur/RaiseToPower.h"

#include <algorithm>

FloatPlane MakeBlurGrain(const IntRect& area, const FloatPlane& focusMap, const LensBlurSettings& settings, int seed,
                         const AbortTester& abortTester)
{
    constexpr float kPersistence = 0.65F;
    const float scale = settings.grainScale;
    const FBMField field(
        {.seed = seed, .cellSize = {scale, scale}, .amplitude = settings.grainAmplitude, .quinticFade = true},
        kPersistence);

    FloatPlane grainPlane = MakeFloatPlane(area);
    std::vector<float> strengths(area.Width());
    for (int y = area.top; y < area.bottom; ++y) {
        abortTester.ThrowIfAborted();
        // With a radius of 3, a scale of 4 and a focus of 0.5, the strength is 0.5 * 3 / 2 = 0.75.
        for (int x = area.left; x < area.right; ++x)
            strengths[x - area.left] = ClampToUnit((1 - focusMap(x, y)) * settings.radius / (scale / 2));

        // The field only where the grain shows, a run of pixels at a time.
        const std::span<float> grain = grainPlane.Row(y);
        // The plane comes uncleared, and the gaps between runs are not written below.
        std::ranges::fill(grain, 0.F);
        for (int first = 0, end = 0; first < area.Width(); first = end) {
            // Extends the run while the pixels agree on having grain or not: strengths 0, 0, 0.3,
            // 0.5, 0 split into runs of 2, 2 and 1.
            for (end = first + 1; end < area.Width() && (strengths[end] > 0) == (strengths[first] > 0);)
                ++end;
            if (strengths[first] > 0) {
                const std::span<float> run = grain.subspan(first, end - first);
                field.SampleRow(area.left + first, y, run);
                for (int i = first; i < end; ++i)
                    grain[i] *= strengths[i];
            }
        }
    }
    return grainPlane;
}

void ApplyBlurGrain(std::span<FloatPlane> colors, const FloatPlane& grain, float gamma, ProgressUpdateSink& progress,
                    const AbortTester& abortTester)
{
    const IntRect& area = grain.rect;
    for (int y = area.top; y < area.bottom; ++y) {
        abortTester.ThrowIfAborted();
        const int lastRow = area.bottom - 1 - area.top;
        // A single row has no span to divide by and reports 0.
        progress.SetProgress(lastRow > 0 ? std::clamp(double(y - area.top) / lastRow, 0.0, 1.0) : 0.0);
        for (const FloatPlane& color : colors) {
            // A view of one row, so the changes land in the colour plane itself.
            FloatPlane row(color, {area.left, y, area.right, y + 1});
            RaiseToPower(row, 1 / gamma);
            std::ranges::transform(row.Row(y), grain.Row(y), row.Row(y).begin(), std::plus());
            RaiseToPower(row, gamma);
        }
    }
}
