/*
 * Converts rendered pixels to the profile, depth and layout of the output, either as a render job
 * of its own or part by part for a render that is still running. Both ways choose the output
 * buffer first, because the colour transform is built for that buffer's depth and maximum, and
 * both end in the same pixel conversion. That runs the colour transform and then rescales alpha
 * separately. The job has a single pointwise stage, whose tiles can be reported one at a time as
 * they are finished.
 */
#include "FrameworkLib/render/OutputRenderPipeline.h"

#include "ovlib/image/Image.h"

namespace {

/// Transforms leave alpha alone. A source without any is opaque.
template <typename From, typename To>
void RescaleAlpha(const OVImageBuffer& source, OVImageBuffer& tile)
{
    const IntRect area = source.rect.Intersection(tile.rect);
    // Clamping alpha to this keeps the result within the tile's maximum and the arithmetic within
    // 32 bits: 65535 * 65535 + 32767 is still below 2^32.
    const unsigned full = source.maxValue;
    for (int y = area.top; y < area.bottom; ++y) {
        const From* in = source.At<From>(area.left, y);
        To* out = tile.At<To>(area.left, y);
        for (int x = area.left; x < area.right; ++x, in += source.pixelStep, out += tile.pixelStep) {
            const unsigned alpha = source.organization.hasAlpha ? unsigned(in[source.organization.AlphaIndex()]) : full;
            // Rounded, so that 8 bits that went up to the working depth come back as they were.
            const unsigned scaled = tile.maxValue * std::min(alpha, full);
            // Alpha 200 of 255 goes to (32768 * 200 + 127) / 255 = 25700 at the working depth, and
            // (255 * 25700 + 16384) / 32768 brings back 200.
            out[tile.organization.AlphaIndex()] = To((scaled + (std::is_integral_v<To> ? full / 2 : 0)) / full);
        }
    }
}

void ConvertPixels(const ColorManager::Transform& transform, const OVImageBuffer& source, OVImageBuffer& tile)
{
    ColorManager::ApplyTransform(transform, source, tile);
    // Alpha is read from the source after the colours were written, so an output with alpha must
    // not share the source's memory. InPlaceOutputFor refuses such layouts for that reason.
    if (!tile.organization.hasAlpha)
        return;
    WithSampleType(source, [&]<typename From>(From) {
        WithSampleType(tile, [&]<typename To>(To) { RescaleAlpha<From, To>(source, tile); });
    });
}

class OutputRenderStage final : public RenderStage {
public:
    explicit OutputRenderStage(ColorManager::Transform transform) : m_transform(std::move(transform)) {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override
    {
        if (!context.inputView)
            return {}; // Nothing rendered to convert.
        return MakeTileTasks(PointwiseTileCount(partCount), context,
                             [this, &context](OVImageBuffer& tile, ProgressUpdateSink&) {
                                 // Checked once per tile, before its conversion, so an abort takes
                                 // effect at the next tile that starts.
                                 context.abortTester->ThrowIfAborted();
                                 ConvertTile(*context.inputView, tile);
                                 // Set by the driver only while this is the last stage and the job
                                 // wants its parts. The call comes after the tile is converted, on
                                 // the same thread.
                                 if (context.partFinished)
                                     (*context.partFinished)(tile);
                             });
    }

    // Goes with the call in CreateTasks: on true the driver leaves out its own report of the whole
    // block, so a stage that answers true has to report its tiles itself.
    bool HandsOverFinishedParts() const override { return true; }

    IntRect InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                         const RenderBlockContext& context, Vector2<int>& clipSize) const override
    {
        // The driver clips the input to a rectangle from (0, 0) to this point, so it has to be a
        // corner and not a size. For a frame from (100, 50) to (300, 250), the size 200 by 200
        // would cut off the columns from 200 on.
        clipSize = context.sourceRectCopy.LowerRight();
        // Each output pixel depends on the one input pixel at the same place, so no margin is
        // added.
        return outputRect;
    }

private:
    void ConvertTile(const OVImageBuffer& source, OVImageBuffer& tile) const
    {
        ConvertPixels(m_transform, source, tile);
    }

    ColorManager::Transform m_transform;
};

class OutputRenderPipeline final : public RenderPipeline {
public:
    explicit OutputRenderPipeline(ColorManager::Transform transform) : m_transform(std::move(transform)) {}

    StageList BuildStages(const MediaParams& /*params*/) override
    {
        return {std::make_shared<OutputRenderStage>(m_transform)};
    }

private:
    ColorManager::Transform m_transform;
};

/// Changes only the format where there is no way between the profiles; throws where even that cannot be done.
ColorManager::Transform TransformBetween(const OVImageBuffer& rendered, const OVImageBuffer& output,
                                         ColorManager::Profile to)
{
    ColorManager::Profile from = ColorManager::GetProfile(rendered.organization);
    // A conversion needs both ends. If either profile is missing or cannot be used in its role,
    // both are dropped and the transform changes only the format.
    if (!from || !to || !from->IsUsableAsInput() || !to->IsUsableAsOutput())
        from = to = nullptr;

    const auto transform = ColorManager::BuildTransform(
        from, rendered.bytesPerChannel, rendered.maxValue, rendered.organization.hasAlpha, to, output.bytesPerChannel,
        output.maxValue, output.organization.hasAlpha, output.organization.colorModel);
    // Samples wider than two bytes and a differing number of colour channels are refused even
    // where a transform could be built.
    if (!transform || rendered.bytesPerChannel > 2 ||
        rendered.organization.colorChannels != output.organization.colorChannels)
        throw RenderException();
    return transform;
}

/// The image that the rendered pixels are converted into, cleared where the region does not cover it.
std::shared_ptr<OVImageBuffer> OutputFor(int renderedSampleBytes, const IntRect& renderedRect, const IntRect& region,
                                         int requestKind, int maxValue, const PixelOrganization& outputOrganization,
                                         PixelRecycler* recycler)
{
    // With no maximum asked for, 16-bit samples stay 16-bit in a final render and become 8-bit for
    // any other request kind.
    if (maxValue <= 0)
        maxValue = requestKind == kFinalRenderKind && renderedSampleBytes > 1 ? kMaxValue16 : kMaxValue8;

    const int sampleBytes = maxValue > kMaxValue8 ? 2 : 1;
    auto output =
        recycler ? std::make_shared<OVImageBuffer>(outputOrganization, renderedRect, sampleBytes,
                                                   [recycler](std::size_t size) { return recycler->Allocate(size); })
                 : std::make_shared<OVImageBuffer>(outputOrganization, renderedRect, sampleBytes);
    output->maxValue = maxValue;
    // Only pixels inside the region are converted. The rest would otherwise show what the memory
    // held before, such as an earlier picture in a recycled block.
    if (!renderedRect.EnclosedBy(region))
        output->Clear();
    return output;
}

/// The rendered image itself, given the output's layout, where it may take the output: a picture's worth of memory
/// less, and of fresh pages to clear. Each row is converted over itself; alpha, which the conversion rescales from the
/// rendered samples, keeps a buffer of its own. Null where it may not.
std::shared_ptr<OVImageBuffer> InPlaceOutputFor(const std::shared_ptr<OVImageBuffer>& rendered, const IntRect& region,
                                                int requestKind, int maxValue,
                                                const PixelOrganization& outputOrganization, PixelRecycler* recycler)
{
    if (maxValue <= 0)
        maxValue = requestKind == kFinalRenderKind && rendered->bytesPerChannel > 1 ? kMaxValue16 : kMaxValue8;
    const int sampleBytes = maxValue > kMaxValue8 ? 2 : 1;
    // The count is 1 only while the caller's pointer is the sole reference, so this must run
    // before any copy of it is made.
    const bool seenByNobodyElse = rendered.use_count() == 1 && rendered->OwnsPixelsAlone();
    // Equal sample size and channel count make each converted row as long as the row it replaces.
    // The region has to cover the whole image because nothing is cleared here, and a given
    // recycler means that the result should use its memory.
    if (recycler || !seenByNobodyElse || rendered->bytesPerChannel != sampleBytes || rendered->organization.hasAlpha ||
        outputOrganization.hasAlpha || rendered->organization.colorChannels != outputOrganization.colorChannels ||
        !rendered->rect.EnclosedBy(region))
        return nullptr;
    // A second buffer object over the same pixels: the rendered one keeps the layout and maximum
    // by which its samples are read, while this one describes what replaces them.
    auto output = std::make_shared<OVImageBuffer>(*rendered);
    output->organization = outputOrganization;
    output->maxValue = maxValue;
    output->isThumbnail = false;
    return output;
}

} // namespace

std::shared_ptr<OVImageBuffer> RenderOutputImage(const std::shared_ptr<OVImageBuffer>& rendered, const IntRect& region,
                                                 int requestKind, int maxValue,
                                                 const PixelOrganization& outputOrganization,
                                                 const ColorManager::Profile& outputProfile, int partCount,
                                                 OVResult* result, PixelRecycler* recycler, const ConvertedParts* parts)
{
    // Asked before the job holds the picture too.
    std::shared_ptr<OVImageBuffer> inPlace =
        rendered ? InPlaceOutputFor(rendered, region, requestKind, maxValue, outputOrganization, recycler) : nullptr;
    RenderJob job;
    job.partCount = partCount;
    job.requestKind = requestKind;
    job.source = rendered;
    // The same rectangle serves as both frames, since nothing is scaled here.
    job.SetFrames(region, region);
    if (parts)
        job.partFinished = parts->finished;

    // Runs inside RenderToImage, after its check for a missing source, so it may dereference
    // `rendered`, and whatever it throws becomes a result code. The transform is built before
    // `begun` is called, so a caller is not handed an output that no conversion can fill.
    const auto prepare = [&] {
        job.output = inPlace ? std::move(inPlace)
                             : OutputFor(rendered->bytesPerChannel, rendered->rect, region, requestKind, maxValue,
                                         outputOrganization, recycler);
        auto pipeline = std::make_shared<OutputRenderPipeline>(TransformBetween(*rendered, *job.output, outputProfile));
        if (parts && parts->begun)
            parts->begun(job.output);
        return pipeline;
    };
    return RenderToImage(job, prepare, result);
}

// Members are initialised in the order of their declaration, and the transform reads the depth and
// maximum of the output. `m_output` must therefore stay declared before `m_transform`.
OutputConversion::OutputConversion(const OVImageBuffer& renderedPart, const IntRect& renderedRect,
                                   const IntRect& region, int requestKind, int maxValue,
                                   const PixelOrganization& outputOrganization,
                                   const ColorManager::Profile& outputProfile, PixelRecycler* recycler)
    : m_region(region), m_output(OutputFor(renderedPart.bytesPerChannel, renderedRect, region, requestKind, maxValue,
                                           outputOrganization, recycler)),
      m_transform(TransformBetween(renderedPart, *m_output, outputProfile))
{}

void OutputConversion::Convert(const OVImageBuffer& rendered) const
{
    // Cut to what the rendered part, the region and the output share. Source and tile are then
    // views of the same rectangle, and calls for parts that do not overlap write to separate
    // pixels.
    const IntRect part = rendered.rect.Intersection(m_region).Intersection(m_output->rect);
    if (part.IsEmpty())
        return;
    OVImageBuffer tile(*m_output, part);
    ConvertPixels(m_transform, OVImageBuffer(rendered, part), tile);
}
