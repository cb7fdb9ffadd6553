#include "raw/develop/RawRenderPipeline.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/render/RenderDriver.h"
#include "raw/develop/InPlaceDevelop.h"

namespace {

/// The real neighbours that each tile's demosaic sees beyond its square: the X-Trans method fills a frame of 6 pixels
/// of its own.
constexpr int kBayerMargin = 16;
constexpr int kXTransMargin = 6;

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
    /// `area` with the neighbours that demosaicing reads.
    IntRect WithDemosaicMargin(const IntRect& area) const
    {
        const bool xTrans = m_settings.sensor.Pattern().Size() == CfaPattern::kXTransSize;
        return area.Expanded(xTrans ? kXTransMargin : kBayerMargin).Intersection(m_bounds);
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

/// One task for each of about as many near-square tiles as there are parts.
class RawColorStage final : public RenderStage {
public:
    RawColorStage(const RawColorSettings& settings, const IntRect& bounds, const OutputPlacement& placement,
                  const AbortTester& abort)
        : m_developer(settings, bounds), m_placement(placement), m_abort(abort),
          m_kept(placement.kept.Intersection(bounds))
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override
    {
        RenderTaskList tasks;
        if (!context.outputView)
            return tasks;
        for (const IntRect& square : m_kept.DivideIntoSquares(static_cast<unsigned>(std::max(partCount, 1)))) {
            if (square.IsEmpty())
                continue;
            tasks.push_back(MakeRenderTask(context, [this, &context, square](ProgressUpdateSink& progress) {
                DevelopTile(square, *context.outputView, progress);
            }));
        }
        return tasks;
    }

    /// False once a tile found no memory.
    bool Succeeded() const { return m_succeeded; }

private:
    /// A running develop is not interrupted: a cancellation is asked for only when a tile finds no memory.
    void DevelopTile(const IntRect& square, OVImageBuffer& output, ProgressUpdateSink& progress)
    {
        if (!m_succeeded)
            return;
        std::optional<OVImageBuffer> tile;
        try {
            tile = m_developer.Develop(square);
        } catch (const std::bad_alloc&) {
            m_succeeded = false;
            m_abort.ThrowIfAborted();
            return;
        }
        m_placement.CopyWithRawFlip(*tile, output);
        progress.SetProgress(1);
    }

    TileDeveloper m_developer;
    OutputPlacement m_placement;
    const AbortTester& m_abort;
    IntRect m_kept;
    std::atomic<bool> m_succeeded = true;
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

    const auto stage = std::make_shared<RawColorStage>(settings, bounds, placement, abort);
    RawRenderPipeline pipeline(stage);
    RenderInBlocks(job, pipeline).ThrowIfNotSucceeded();
    if (!stage->Succeeded())
        throw std::bad_alloc();
    return *job.output;
}
