#include "look/pipeline/MainRenderStage.h"

#include "look/operations/LookMargin.h"
#include "look/pipeline/VelumineRenderPipeline.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

/// Cores for each tile of a look that reads neighbours that is rendered at a time. Fewer tiles at a time hold less
/// memory; with more, the cores that have finished their share of one tile's pass find work in another's.
constexpr int kThreadsPerTile = 7;

/// The rows of the blurred planes that tiles still read, for a look of pixel steps: as the last tile that reads a row
/// finishes, the planes' whole pages within the rows it finished give their memory back. Nothing reads a blurred plane
/// after this stage, and the block's output and its conversion fill while they empty.
class PlaneRowRelease {
public:
    PlaneRowRelease(const BlurredPlanes& planes, const std::vector<IntRect>& reads)
        : m_planes(planes), m_rows(planes.front()->rect.Height())
    {
        for (const IntRect& read : reads) {
            for (int y = std::max(read.top, Rows().top); y < std::min(read.bottom, Rows().bottom); ++y)
                ++m_rows[y - Rows().top];
        }
    }

    /// Once the tile that read `read` has finished.
    void Finished(const IntRect& read)
    {
        const int top = std::max(read.top, Rows().top);
        const int bottom = std::min(read.bottom, Rows().bottom);
        int first = top; // Of the run of rows that this tile was the last to read.
        for (int y = top; y < bottom; ++y) {
            if (m_rows[y - Rows().top].fetch_sub(1, std::memory_order_acq_rel) != 1) {
                if (first < y)
                    GiveBack(first, y);
                first = y + 1;
            }
        }
        if (first < bottom)
            GiveBack(first, bottom);
    }

private:
    IntRect Rows() const { return m_planes.front()->rect; }

    void GiveBack(int first, int end) const
    {
        static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        for (const auto& plane : m_planes) {
            const IntRect& rect = plane->rect;
            const auto begin = reinterpret_cast<std::uintptr_t>(plane->At(rect.left, first));
            const auto past = reinterpret_cast<std::uintptr_t>(plane->At(rect.left, end - 1) + rect.Width());
            const std::uintptr_t from = (begin + page - 1) / page * page;
            const std::uintptr_t to = past / page * page;
            if (from < to)
                madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        }
    }

    BlurredPlanes m_planes;
    std::vector<std::atomic<int>> m_rows; ///< The tiles yet to finish that read each row.
};

} // namespace

std::vector<IntRect> PointwiseLookTiles(const IntRect& block, int partCount)
{
    std::vector<IntRect> tiles;
    for (const IntRect& piece : block.DivideIntoSquares(PointwiseTileCount(partCount))) {
        if (!piece.IsEmpty())
            tiles.push_back(piece);
    }
    // The threads take the tiles in order, each one as it finishes the one before: the last round of tiles, a tile for
    // each part, is cut in four, so that the threads that finish first take a share of it while the others are still
    // busy, and the render waits for a small tile at its end, not a large one.
    const std::size_t lastRound = partCount > 1 ? std::min(tiles.size(), std::size_t(partCount)) : 0;
    const std::vector<IntRect> last(tiles.end() - std::ptrdiff_t(lastRound), tiles.end());
    tiles.resize(tiles.size() - lastRound);
    for (const IntRect& tile : last) {
        for (const IntRect& quarter : tile.DivideIntoSquares(4)) {
            if (!quarter.IsEmpty())
                tiles.push_back(quarter);
        }
    }
    return tiles;
}

MainRenderStage::MainRenderStage(const VelumineRenderPipeline& pipeline, SequenceBuilder buildSequence)
    : m_pipeline(pipeline), m_data(pipeline.LookData()), m_buildSequence(buildSequence)
{}

RenderTaskList MainRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    PrepareSequence(context);
    // Over its own input a step that reads neighbours would read what other tiles wrote. Nothing is written yet.
    if (context.inPlace && !m_pipeline.RendersInPlace(*context.params))
        throw RenderException();

    if (m_sequence.IsPointwise()) {
        RenderTaskList tasks;
        if (!context.outputView)
            return tasks;
        const int margin = LookMargin(*context.params, context.imageRect);
        const std::vector<IntRect> tiles = PointwiseLookTiles(context.outputView->rect, partCount);
        std::shared_ptr<PlaneRowRelease> release;
        if (!m_data.blurChannelPlanes.empty()) {
            std::vector<IntRect> reads;
            for (const IntRect& tile : tiles)
                reads.push_back(tile.Expanded(margin));
            release = std::make_shared<PlaneRowRelease>(m_data.blurChannelPlanes, reads);
        }
        for (const IntRect& rect : tiles) {
            tasks.push_back(
                MakeRenderTask(context, [this, &context, rect, margin, release](ProgressUpdateSink& progress) {
                    OVImageBuffer tile(*context.outputView, rect);
                    RenderTile(context, tile, progress, Spread(), m_data.blurChannelPlanes);
                    if (release)
                        release->Finished(tile.rect.Expanded(margin));
                }));
        }
        return tasks;
    }

    // A look that reads neighbours renders each tile's margin as well, and holds the tile with its margin as floats.
    // A few tiles are rendered at a time, so that only those few are held at once. How the picture is cut is kept, for
    // the smoothing of clarity and the blurs see as far as the tile's margin.
    RenderTaskList tasks;
    if (!context.outputView)
        return tasks;
    const int tileCount = IsWideLookMargin(*context.params, context.imageRect) ? 1 : partCount;
    auto tiles = std::make_shared<std::vector<IntRect>>();
    for (const IntRect& piece : context.outputView->rect.DivideIntoSquares(tileCount)) {
        if (!piece.IsEmpty())
            tiles->push_back(piece);
    }
    const int lanes = std::clamp(partCount / kThreadsPerTile, 1, int(tiles->size()));
    // Each pass of a tile asks for helpers for every core. Those that start while the cores are busy with the other
    // tiles find the pass's pieces taken and leave; a tile rendered while the others have finished, or a lane that a
    // busy machine holds up, so gets the cores that would otherwise stand idle.
    const Spread spread(partCount, std::make_shared<PlaneStore>());
    auto next = std::make_shared<std::atomic<int>>(0);
    for (int lane = 0; lane < lanes; ++lane) {
        tasks.push_back(MakeRenderTask(context, [this, &context, tiles, next, spread](ProgressUpdateSink& progress) {
            const double share = 1.0 / double(tiles->size());
            for (int i = (*next)++; i < int(tiles->size()); i = (*next)++) {
                OVImageBuffer tile(*context.outputView, (*tiles)[i]);
                ProgressRange tileProgress(&progress, double(i) * share, double(i + 1) * share);
                RenderTile(context, tile, tileProgress, spread, m_data.blurChannelPlanes);
            }
        }));
    }
    return tasks;
}

IntRect MainRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                      const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    return outputRect.Expanded(LookMargin(*context.params, context.imageRect));
}

void MainRenderStage::PrepareSequence(const RenderBlockContext& context)
{
    if (context.blockIndex == 0 && !m_sequenceBuilt && m_data.blurPreviewMode == BokehPreviewMode::Picture) {
        m_sequence = m_buildSequence(context, m_pipeline);
        m_sequenceBuilt = true;
    }
}

void MainRenderStage::RenderTile(const RenderBlockContext& context, OVImageBuffer& tile, ProgressUpdateSink& progress,
                                 const Spread& spread, const BlurredPlanes& planes) const
{
    const auto load = [&](OVImageBuffer& color) { m_data.LoadColors(*context.inputView, color); };

    const IntRect available = planes.empty() ? context.inputView->rect : planes.front()->rect;
    const bool enclosed = tile.rect.EnclosedBy(available);
    if (!enclosed) {
        tile.Clear();
        tile.CopyFrom(tile.rect, *context.inputView);
    }

    // Rows are handed over as the look stores them, while they are in the cache; a tile of which the look renders
    // only a part, once it is whole.
    const auto handOver = [&](const IntRect& rows) { (*context.partFinished)(OVImageBuffer(tile, rows)); };
    const bool rowByRow = context.partFinished && enclosed;
    const IntRect area = tile.rect.Expanded(LookMargin(*context.params, context.imageRect)).Intersection(available);
    m_sequence.Render(load, area, tile, *context.abortTester, progress, spread,
                      rowByRow ? std::function<void(const IntRect&)>(handOver) : nullptr);
    if (context.partFinished && !enclosed)
        handOver(tile.rect);
}
