#include "raw/develop/RawRenderPipeline.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/render/RenderDriver.h"
#include "raw/develop/InPlaceDevelop.h"

namespace {

/// With its margins a tile stays within the processor's cache, and within one block of the X-Trans method.
constexpr int kTileSize = 456;
constexpr int kBayerMargin = 8;
constexpr int kXTransMargin = 16;

/// Takes tiles from sensor samples to finished pixels.
class TileDeveloper {
public:
    TileDeveloper(const RawColorSettings& settings, const IntRect& bounds)
        : m_settings(settings), m_bounds(bounds), m_transform(settings.toProPhoto.Into(settings.colorSpace))
    {}

    OVImageBuffer Develop(const IntRect& tile) const
    {
        const IntRect area = tile.Expanded(m_settings.look.Margin()).Intersection(m_bounds);
        OVImageBuffer pixels = m_settings.lens ? Undistorted(area) : Coloured(area);
        if (m_settings.previewMatch)
            m_settings.previewMatch->Apply(pixels);
        ApplyLookAdjustments(pixels, m_settings.look);
        return {pixels, tile};
    }

private:
    /// `area` with the neighbours that demosaicing reads, starting on a whole cell of the pattern.
    IntRect WithDemosaicMargin(const IntRect& area) const
    {
        constexpr int kCell = CfaPattern::kXTransSize;
        IntRect grown = area.Expanded(m_settings.sensor.Pattern().IsXTrans() ? kXTransMargin : kBayerMargin);
        grown.left -= (grown.left - m_bounds.left) % kCell;
        grown.top -= (grown.top - m_bounds.top) % kCell;
        return grown.Intersection(m_bounds);
    }

    OVImageBuffer Coloured(const IntRect& area) const
    {
        const SensorSampler& sensor = m_settings.sensor;
        OVImageBuffer work = NewRawImage(m_settings.organization, WithDemosaicMargin(area));
        sensor.Fill(work);

        const bool demosaiced = DemosaicThreeColours(m_settings, work, BayerDemosaicMethod::TwoPass, m_bounds);
        const RawColorKind kind = demosaiced ? RawColorKind::Rgb : sensor.Kind();
        OVImageBuffer wanted(work, area);
        ApplyRawTileColor(kind == RawColorKind::Rgb ? wanted : work, kind, sensor.Pattern(), m_transform,
                          m_settings.curves);
        return wanted;
    }

    OVImageBuffer Undistorted(const IntRect& area) const
    {
        const IntRect needed = m_settings.lens->SourceRectFor(area);
        const IntRect source(m_bounds.NearestInside(needed.UpperLeft()),
                             m_bounds.NearestInside(needed.LowerRight()) + Vector2<int>(1, 1));
        OVImageBuffer pixels = NewRawImage(m_settings.organization, area);
        m_settings.lens->Apply(Coloured(source), pixels);
        return pixels;
    }

    const RawColorSettings& m_settings;
    IntRect m_bounds;
    CameraTransform m_transform;
};

/// Its tasks take tiles from one list until that is empty.
class RawColorStage final : public RenderStage {
public:
    RawColorStage(const RawColorSettings& settings, const IntRect& bounds, const OutputPlacement& placement,
                  const AbortTester& abort)
        : m_developer(settings, bounds), m_placement(placement), m_abort(abort),
          m_tiles(placement.kept.Intersection(bounds).DivideIntoBlocks(kTileSize))
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override
    {
        RenderTaskList tasks;
        for (int part = 0; part < partCount; ++part) {
            tasks.push_back(MakeRenderTask(context, [this, &context](ProgressUpdateSink& progress) {
                DevelopTiles(*context.outputView, progress);
            }));
        }
        return tasks;
    }

private:
    void DevelopTiles(OVImageBuffer& output, ProgressUpdateSink& progress)
    {
        for (std::size_t index = m_nextTile++; index < m_tiles.size(); index = m_nextTile++) {
            m_abort.ThrowIfAborted();
            m_placement.CopyWithRawFlip(m_developer.Develop(m_tiles[index]), output);
            progress.SetProgress(static_cast<double>(index + 1) / static_cast<double>(m_tiles.size()));
        }
    }

    TileDeveloper m_developer;
    OutputPlacement m_placement;
    const AbortTester& m_abort;
    std::vector<IntRect> m_tiles;
    std::atomic<std::size_t> m_nextTile = 0;
};

/// One stage, over the whole picture as one block.
class RawRenderPipeline final : public RenderPipeline {
public:
    explicit RawRenderPipeline(std::shared_ptr<RawColorStage> stage) : m_stage(std::move(stage)) {}

    StageList BuildStages(const MediaParams&) override { return {m_stage}; }

private:
    std::shared_ptr<RawColorStage> m_stage;
};

} // namespace

OVImageBuffer RunRawRenderPipeline(const RawColorSettings& settings, const IntRect& bounds,
                                   const OutputPlacement& placement, int threadCount, const AbortTester& abort)
{
    RenderJob job;
    job.partCount = threadCount;
    job.source = std::make_shared<OVImageBuffer>(settings.sensor.Samples());
    job.output = std::make_shared<OVImageBuffer>(NewRawImage(settings.organization, placement.OutputRect()));
    AdviseHugePages(job.output->data, job.output->ByteCount());
    job.SetFrames(job.output->rect, job.output->rect);
    if (!placement.kept.EnclosedBy(bounds))
        job.output->Clear();

    RawRenderPipeline pipeline(std::make_shared<RawColorStage>(settings, bounds, placement, abort));
    RenderInBlocks(job, pipeline).ThrowIfNotSucceeded();
    return *job.output;
}
