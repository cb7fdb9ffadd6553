#include "look/pipeline/LookSequence.h"

#include "FrameworkLib/render/RenderStageTask.h"
#include "look/operations/WorkingImage.h"

#include <atomic>

namespace {

/// 192 KB of RGB floats, which fits the second-level cache; wide, so that memory is read in long runs.
constexpr Vector2<int> kPatchSize(512, 32);

/// An image that no step uses costs nothing, for its memory is never touched; the copies for the output intensity are
/// therefore not taken from the planes that `spread` keeps, where they would hold on to memory that was touched.
LookImages AllocateImages(const PixelOrganization& color, const IntRect& rect, const Spread& spread)
{
    const auto gray = PixelOrganization::Gray(color.hasAlpha);
    constexpr int kBytes = sizeof(float);
    return {spread.FloatImage(color, rect), spread.FloatImage(gray, rect), {color, rect, kBytes}, {gray, rect, kBytes}};
}

/// Views of the images at `patch`; with `reuse`, of their top left corner, given the coordinates of the patch.
LookImages ViewsOf(const LookImages& images, const IntRect& patch, bool reuse)
{
    const auto view = [&](OVImageBuffer image) {
        if (reuse)
            image.rect.Offset(patch.UpperLeft() - image.rect.UpperLeft());
        return OVImageBuffer(image, patch);
    };
    return {view(images.color), view(images.gray), view(images.untouchedColor), view(images.untouchedGray)};
}

} // namespace

void LookSequence::AddPixelStep(Step step)
{
    m_passes.back().pixelSteps.push_back(std::move(step));
}

void LookSequence::AddNeighbourhoodStep(NeighbourhoodStep step)
{
    m_passes.back().neighbourhoodStep = std::move(step);
    m_passes.emplace_back();
}

void LookSequence::Render(const Loader& load, const IntRect& area, OVImageBuffer& tile, const AbortTester& abortTester,
                          ProgressUpdateSink& progress, const Spread& spread) const
{
    const bool onePatchAtATime = m_passes.size() == 1;
    const Spread patches = onePatchAtATime ? Spread() : spread;
    LookImages images =
        AllocateImages(tile.organization, onePatchAtATime ? IntRect({0, 0}, kPatchSize) : area, patches);

    const double share = 1.0 / double(m_passes.size());
    double done = 0;
    for (const Pass& pass : m_passes) {
        const bool first = &pass == &m_passes.front();
        const bool last = &pass == &m_passes.back();

        const IntRect covered = last ? area.Intersection(tile.rect) : area;
        const int rows = (covered.Height() + kPatchSize.y - 1) / kPatchSize.y;
        std::atomic<int> rowsDone = 0;
        ProgressRange passProgress(&progress, done, done + share);
        patches(rows, 1, [&](int firstRow, int lastRow) {
            const IntRect band(covered.left, covered.top + firstRow * kPatchSize.y, covered.right,
                               std::min(covered.top + lastRow * kPatchSize.y, covered.bottom));
            ProgressRange bandProgress; // The rows of the band are counted below, over all bands.
            ForEachPatch(band, kPatchSize, bandProgress, [&](const IntRect& rect) {
                LookImages patch = ViewsOf(images, rect, onePatchAtATime);
                if (first)
                    load(patch.color);
                for (const Step& step : pass.pixelSteps) {
                    abortTester.ThrowIfAborted();
                    step(patch);
                }
                abortTester.ThrowIfAborted();
                if (last)
                    StoreLookWorkingImage(patch.color, tile);
                if (rect.right == band.right)
                    passProgress.SetProgress(double(++rowsDone) / rows);
            });
        });
        if (!last)
            pass.neighbourhoodStep(images, spread);
        done += share;
    }
}
