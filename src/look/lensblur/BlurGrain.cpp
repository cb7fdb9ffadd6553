#include "look/lensblur/BlurGrain.h"

#include "look/lensblur/FBMField.h"
#include "look/lensblur/RaiseToPower.h"

void AddBlurGrain(std::span<FloatPlane> colors, const FloatPlane& focusMap, const LensBlurSettings& settings, int seed,
                  float gamma, const AbortTester& abortTester)
{
    constexpr float kPersistence = 0.65F;
    const float scale = settings.grainScale;
    const FBMField field(
        {.seed = seed, .cellSize = {scale, scale}, .amplitude = settings.grainAmplitude, .quinticFade = true},
        kPersistence);

    const IntRect area = colors[0].rect.Intersection(focusMap.rect);
    std::vector<float> grain(area.Width());
    for (int y = area.top; y < area.bottom; ++y) {
        abortTester.ThrowIfAborted();
        for (int x = area.left; x < area.right; ++x) {
            const float strength = ClampToUnit((1 - focusMap(x, y)) * settings.radius / (scale / 2));
            grain[x - area.left] = strength > 0 ? strength * field.Sample({float(x), float(y)}) : 0;
        }
        for (const FloatPlane& color : colors) {
            FloatPlane row(color, {area.left, y, area.right, y + 1});
            RaiseToPower(row, 1 / gamma);
            std::ranges::transform(row.Row(y), grain, row.Row(y).begin(), std::plus());
            RaiseToPower(row, gamma);
        }
    }
}
