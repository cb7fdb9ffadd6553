/*
 * Blends each plane with its own Gaussian blur, weighted by a band derived from the mask's edge.
 * The band is made once and shared; each plane is then gamma-encoded, blurred, mixed and returned
 * to linear light.
 */
#include "look/lensblur/SelectionEdge.h"

#include "look/lensblur/RaiseToPower.h"
#include "look/operations/GaussianBlur.h"

#include <algorithm>

void SoftenSelectionEdge(FloatPlanes& planes, const FloatPlane& mask, float sigma, float gamma,
                         ProgressUpdateSink& progress, const AbortTester& abortTester)
{
    const IntRect rect = mask.rect;
    // Two steps for the band and three per plane: 11 for three planes.
    const double step = 1.0 / double(3 * planes.size() + 2);
    double done = 0;
    const auto advance = [&] { progress.SetProgress(std::min(done += step, 1.0)); };

    // 1 where the blurred mask is a half, 0 where it is empty or full.
    FloatPlane band(rect);
    // Half the sigma keeps the band narrower than the blur it mixes in.
    GaussianBlur(mask, band, sigma / 2, abortTester);
    advance();
    for (int y = rect.top; y < rect.bottom; ++y) {
        abortTester.ThrowIfAborted();
        for (float& value : band.Row(y))
            value = SmoothRamp(value, 0, 0.5F) - SmoothRamp(value, 0.5F, 1);
    }
    advance();

    // One buffer serves all planes, overwritten by each blur.
    FloatPlane blurred(rect);
    for (FloatPlane& plane : planes) {
        abortTester.ThrowIfAborted();
        RaiseToPower(plane, 1 / gamma);
        advance();
        GaussianBlur(plane, blurred, sigma, abortTester);
        advance();
        for (int y = rect.top; y < rect.bottom; ++y) {
            abortTester.ThrowIfAborted();
            for (int x = rect.left; x < rect.right; ++x)
                plane(x, y) += band(x, y) * (blurred(x, y) - plane(x, y));
        }
        RaiseToPower(plane, gamma);
        advance();
    }
    progress.SetProgress(1);
}
