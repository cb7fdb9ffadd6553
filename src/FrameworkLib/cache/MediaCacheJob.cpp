/*
 * Shares one window id among threads through an atomic, and works out how an image is scaled into
 * a target.
 */
#include "FrameworkLib/cache/MediaCacheJob.h"

#include <atomic>

namespace {

std::atomic<quintptr> mainWindowId = 0;

} // namespace

quintptr MainWindowId()
{
    return mainWindowId;
}

void SetMainWindowId(quintptr window)
{
    mainWindowId = window;
}

FittedRect ScaleRectToFit(const IntRect& source, QSize target, bool allowEnlarge)
{
    if (source.IsEmpty())
        return {{0, 0, target.width(), target.height()}};

    double scale = std::min(double(target.width()) / source.Width(), double(target.height()) / source.Height());
    if (!allowEnlarge)
        scale = std::min(scale, 1.0);

    IntRect rect = source.ScaledWithRounding(scale);
    // A 4000 x 10 source in a 100 x 100 target scales by 0.025, which leaves a quarter of a row.
    rect.SetSize({std::max(rect.Width(), 1), std::max(rect.Height(), 1)});
    return {rect, scale};
}
