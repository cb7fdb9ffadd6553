/*
 * Holds the factory that makes pipelines and renders filter images with what it returns.
 * `RenderFilterImage` hands `RenderToImage` a step that asks the factory for the look's pipeline
 * and chooses where the result goes: over the source, into recycled memory or into a new buffer.
 */
#include "FrameworkLib/render/FilterRender.h"

namespace {

// No lock guards it, which is why it has to be set before renders start.
RenderPipelineFactory& Factory()
{
    static RenderPipelineFactory factory;
    return factory;
}

} // namespace

void SetRenderPipelineFactory(RenderPipelineFactory factory)
{
    Factory() = std::move(factory);
}

std::shared_ptr<RenderPipeline> CreateRenderPipeline(int kind)
{
    // An empty `std::function` would throw when called, hence the test.
    return Factory() ? Factory()(kind) : nullptr;
}

std::shared_ptr<OVImageBuffer> RenderFilterImage(RenderJob job, const IntRect& outputRect, OVResult* result,
                                                 PixelRecycler* recycler)
{
    const auto prepare = [&] {
        job.orientation = 1;
        std::shared_ptr<RenderPipeline> pipeline = CreateRenderPipeline(kLookPipelineKind);
        // A source that nobody else sees, at the output's size, takes the result itself: a picture's worth of memory
        // less, and of fresh pages to clear.
        const bool inPlace = pipeline && pipeline->RendersInPlace(job.params) && job.source.use_count() == 1 &&
                             job.source->OwnsPixelsAlone() && job.source->rect == outputRect &&
                             job.sourceRect == job.targetRect && !job.selectionMask;
        // A copied `OVImageBuffer` shares its pixels, so the pointer's use count alone would not
        // prove that nobody else reads them.
        if (inPlace)
            job.output = job.source;
        else if (recycler)
            job.output =
                std::make_shared<OVImageBuffer>(job.source->organization, outputRect, job.source->bytesPerChannel,
                                                [recycler](std::size_t size) { return recycler->Allocate(size); });
        else
            job.output =
                std::make_shared<OVImageBuffer>(job.source->organization, outputRect, job.source->bytesPerChannel);
        return pipeline;
    };
    return RenderToImage(job, prepare, result);
}
