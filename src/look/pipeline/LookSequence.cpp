/*
 * Collects a look's steps into passes and runs them over a tile. Pixel steps run patch by patch
 * within a pass; a neighbourhood step closes its pass, since it needs the finished result of every
 * patch. The colours are loaded in the first pass and stored in the last, and the images carry
 * them between. The shares given to ReportIn form a plan, by which Render turns finished rows into
 * progress. ReportIn therefore has to come before the steps it is meant for.
 */
#include "look/pipeline/LookSequence.h"

#include "FrameworkLib/render/RenderStageTask.h"
#include "look/operations/RowAbort.h"
#include "look/operations/WorkingImage.h"

#include <algorithm>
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
    return {spread.FloatImage(color, rect),
            spread.FloatImage(gray, rect),
            {color, rect, kBytes},
            {gray, rect, kBytes},
            {},
            rect};
}

/// Views of the images at `patch`; with `reuse`, of their top left corner, given the coordinates of the patch.
LookImages ViewsOf(const LookImages& images, const IntRect& patch, bool reuse)
{
    // The image is taken by value, so moving its rectangle leaves the shared one alone. A patch at
    // (1024, 64) then uses the same corner of memory as the one at (0, 0).
    const auto view = [&](OVImageBuffer image) {
        if (reuse)
            image.rect.Offset(patch.UpperLeft() - image.rect.UpperLeft());
        return OVImageBuffer(image, patch);
    };
    return {view(images.color),         view(images.gray),  view(images.untouchedColor),
            view(images.untouchedGray), view(images.aside), images.stored.Intersection(patch)};
}

} // namespace

void LookSequence::ReportIn(double from, double to)
{
    m_plan.push_back({from, to});
}

void LookSequence::AddPixelStep(Step step)
{
    m_passes.back().pixelSteps.push_back({std::move(step), {}, {}});
}

void LookSequence::AddReportingPixelStep(ReportingStep step)
{
    // The share is copied now, so a later ReportIn does not affect this step.
    m_passes.back().pixelSteps.push_back({{}, std::move(step), m_plan.empty() ? Share() : m_plan.back()});
}

void LookSequence::AddNeighbourhoodStep(NeighbourhoodStep step)
{
    m_passes.back().neighbourhoodStep = std::move(step);
    if (!m_plan.empty())
        m_passes.back().neighbourhoodShare = m_plan.back();
    // Later pixel steps go into this new pass, so the last pass never has a neighbourhood step.
    // Two neighbourhood steps in a row leave a pass without pixel steps between them.
    m_passes.emplace_back();
}

std::vector<LookSequence::Share> LookSequence::PassShares(std::size_t pass) const
{
    // A pass runs from the end of the step before it to the start of the step after it, through the shares that lie
    // in between.
    const double start = pass > 0 ? m_passes[pass - 1].neighbourhoodShare.to : 0;
    const double end = pass + 1 < m_passes.size() ? m_passes[pass].neighbourhoodShare.from : 1;
    const std::vector<Share> whole{Share()};
    std::vector<Share> pieces;
    for (const Share& share : m_plan.empty() ? whole : m_plan) {
        const double from = std::max(share.from, start);
        const double to = std::min(share.to, end);
        if (from < to)
            pieces.push_back({from, to});
    }
    // With no share left between the two steps, a piece of no length keeps the list from being
    // empty, as PlanPosition reads its last element.
    if (pieces.empty())
        pieces.push_back({end, end});
    std::ranges::sort(pieces, {}, &Share::from);
    return pieces;
}

// Walks the pieces as if they were joined, skipping the gaps. With pieces 0 to 0.15 and 0.2 to
// 0.3, the length is 0.25; a fraction of 0.8 is 0.2 of it, 0.05 into the second piece, and so
// gives 0.25.
double LookSequence::PlanPosition(const std::vector<Share>& pieces, double fraction)
{
    double length = 0;
    for (const Share& piece : pieces)
        length += piece.to - piece.from;
    double remaining = fraction * length;
    for (const Share& piece : pieces) {
        if (remaining <= piece.to - piece.from)
            return piece.from + remaining;
        remaining -= piece.to - piece.from;
    }
    return pieces.back().to;
}

// The inverse of PlanPosition: 0.25 in the same pieces gives 0.8. A position in a gap counts as
// the end of the piece before it, and pieces of no length count as done.
double LookSequence::PlanFraction(const std::vector<Share>& pieces, double position)
{
    double length = 0;
    double before = 0;
    for (const Share& piece : pieces) {
        length += piece.to - piece.from;
        before += std::clamp(position, piece.from, piece.to) - piece.from;
    }
    return length > 0 ? before / length : 1;
}

void LookSequence::Render(const Loader& load, const IntRect& area, OVImageBuffer& tile, const AbortTester& abortTester,
                          ProgressUpdateSink& progress, const Spread& spread,
                          const std::function<void(const IntRect& rows)>& stored) const
{
    // With a single pass no step needs a whole image, so one patch of memory is used again for
    // each patch. The patches must then run one after another, hence the default Spread.
    const bool onePatchAtATime = m_passes.size() == 1;
    const Spread patches = onePatchAtATime ? Spread() : spread;
    LookImages images =
        AllocateImages(tile.organization, onePatchAtATime ? IntRect({0, 0}, kPatchSize) : area, patches);
    images.stored = area.Intersection(tile.rect);

    for (std::size_t index = 0; index < m_passes.size(); ++index) {
        const Pass& pass = m_passes[index];
        const bool first = index == 0;
        const bool last = index + 1 == m_passes.size();

        // Earlier passes also cover the margin, which neighbourhood steps read; the last needs
        // only what is stored.
        const IntRect covered = last ? area.Intersection(tile.rect) : area;
        // Rounded up: a height of 100 makes 4 rows, the last of 4 pixels.
        const int rows = (covered.Height() + kPatchSize.y - 1) / kPatchSize.y;
        std::atomic<int> rowsDone = 0;
        const std::vector<Share> shares = PassShares(index);
        patches(rows, 1, [&](int firstRow, int lastRow) {
            const RowAbortScope rowChecks(abortTester);
            const IntRect band(covered.left, covered.top + firstRow * kPatchSize.y, covered.right,
                               std::min(covered.top + lastRow * kPatchSize.y, covered.bottom));
            ProgressRange bandProgress; // The rows of the band are counted below, over all bands.
            ForEachPatch(band, kPatchSize, bandProgress, [&](const IntRect& rect) {
                LookImages patch = ViewsOf(images, rect, onePatchAtATime);
                if (first)
                    load(patch.color);
                for (const PixelStep& step : pass.pixelSteps) {
                    abortTester.ThrowIfAborted();
                    if (step.reporting) {
                        // Each row owns an equal part of the pass, and the step its share of that
                        // part. In the second of 4 rows, a step at 0.8 to 0.9 of an unbroken plan
                        // from 0 to 1 reports from 0.45 to 0.475.
                        const double row = (rect.top - covered.top) / kPatchSize.y;
                        const auto at = [&](double fraction) {
                            const double position = step.share.from + (step.share.to - step.share.from) * fraction;
                            return PlanPosition(shares, (row + PlanFraction(shares, position)) / rows);
                        };
                        ProgressRange stepProgress(&progress, at(0), at(1));
                        step.reporting(patch, stepProgress);
                    } else {
                        step.step(patch);
                    }
                }
                abortTester.ThrowIfAborted();
                if (last)
                    StoreLookWorkingImage(patch.color, tile);
                // Only the patch at the right edge completes a row, which relies on patches being
                // visited from left to right.
                if (rect.right != band.right)
                    return;
                if (last && stored)
                    stored(IntRect(band.left, rect.top, band.right, rect.bottom));
                // Counts finished rows over all bands, in whatever order they end, hence the
                // atomic counter.
                progress.SetProgress(PlanPosition(shares, double(++rowsDone) / rows));
            });
        });
        if (!last) {
            const Share& share = pass.neighbourhoodShare;
            progress.SetProgress(share.from);
            ProgressRange stepProgress(&progress, share.from, share.to);
            // Cleared before the step, not after it, because the pixel steps of the next pass
            // still read what the step sets aside.
            images.aside = {};
            pass.neighbourhoodStep(images, spread, stepProgress);
            progress.SetProgress(share.to);
        }
    }
    // Reached even when the plan ends before 1 or the area misses the tile and no row reports.
    progress.SetProgress(1);
}
