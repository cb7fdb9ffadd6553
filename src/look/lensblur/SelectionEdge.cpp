#include "look/lensblur/SelectionEdge.h"

#include "look/lensblur/RaiseToPower.h"
#include "look/operations/GaussianBlur.h"

void SoftenSelectionEdge(FloatPlanes& planes, const FloatPlane& mask, float sigma, float gamma,
                         const AbortTester& abortTester)
{
    const IntRect rect = mask.rect;

    // 1 where the blurred mask is a half, 0 where it is empty or full.
    FloatPlane band(rect);
    GaussianBlur(mask, band, sigma / 2, abortTester);
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (float& value : band.Row(y))
            value = SmoothRamp(value, 0, 0.5F) - SmoothRamp(value, 0.5F, 1);
    }

    FloatPlane blurred(rect);
    for (FloatPlane& plane : planes) {
        abortTester.ThrowIfAborted();
        RaiseToPower(plane, 1 / gamma);
        GaussianBlur(plane, blurred, sigma, abortTester);
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                plane(x, y) += band(x, y) * (blurred(x, y) - plane(x, y));
        }
        RaiseToPower(plane, gamma);
    }
}
