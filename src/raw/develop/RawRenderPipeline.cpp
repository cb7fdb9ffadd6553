#include "raw/develop/RawRenderPipeline.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/render/RenderDriver.h"
#include "raw/develop/InPlaceDevelop.h"

namespace {

/// The real neighbours that each tile's demosaic sees beyond its square: the X-Trans method fills a frame of 6 pixels
/// of its own.
constexpr int kBayerMargin = 16;
constexpr int kXTransMargin = 6;

/// The rows of a tile that go to a sink at a time.
constexpr int kRowsAPart = 64;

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
    /// Tiles go to `parts` where given, and otherwise to the block's output.
    RawColorStage(const RawColorSettings& settings, const IntRect& bounds, const OutputPlacement& placement,
                  const AbortTester& abort, RowBandSink* parts)
        : m_developer(settings, bounds), m_placement(placement), m_abort(abort),
          m_kept(placement.kept.Intersection(bounds)), m_parts(parts)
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
        if (m_parts) {
            // In strips, so that the parts that follow a develop are not as coarse as its tiles.
            for (int top = square.top; top < square.bottom; top += kRowsAPart) {
                const OVImageBuffer strip(*tile,
                                          {square.left, top, square.right, std::min(top + kRowsAPart, square.bottom)});
                // Upright, the sink takes the strip where it lies in the tile, on this thread.
                if (m_placement.IsShift() && strip.rect.EnclosedBy(m_placement.kept)) {
                    OVImageBuffer placed = strip;
                    placed.rect = m_placement.PlacedRect(strip.rect);
                    m_parts->TakeBand(placed);
                    continue;
                }
                OVImageBuffer& part = m_parts->BandFor(m_placement.PlacedRect(strip.rect));
                part.maxValue = tile->maxValue;
                m_placement.CopyWithRawFlip(strip, part);
                m_parts->BandFilled(part);
            }
        } else {
            m_placement.CopyWithRawFlip(*tile, output);
        }
        progress.SetProgress(1);
    }

    TileDeveloper m_developer;
    OutputPlacement m_placement;
    const AbortTester& m_abort;
    IntRect m_kept;
    RowBandSink* m_parts;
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
                                   const OutputPlacement& placement, int threadCount, const AbortTester& abort,
                                   RowBandSink* parts)
{
    const IntRect output = placement.OutputRect();
    const bool covered = placement.kept.EnclosedBy(bounds);
    // The tiles cover the whole output only where the kept part lies within the bounds.
    if (parts && !(covered && parts->Begin(settings.organization, output, 2)))
        parts = nullptr;

    RenderJob job;
    job.partCount = threadCount;
    job.source = std::make_shared<OVImageBuffer>(settings.sensor.Samples());
    // The block that the tiles are made for. Where they go to `parts`, it is a pixel that nothing writes.
    job.output = std::make_shared<OVImageBuffer>(NewRawImage(
        settings.organization, parts ? IntRect(output.UpperLeft(), output.UpperLeft() + Vector2<int>(1, 1)) : output));
    AdviseHugePages(job.output->data, job.output->ByteCount());
    job.SetFrames(output, output);
    if (!covered)
        job.output->Clear();

    const auto stage = std::make_shared<RawColorStage>(settings, bounds, placement, abort, parts);
    RawRenderPipeline pipeline(stage);
    RenderInBlocks(job, pipeline).ThrowIfNotSucceeded();
    if (!stage->Succeeded())
        throw std::bad_alloc();
    return parts ? OVImageBuffer() : *job.output;
}
