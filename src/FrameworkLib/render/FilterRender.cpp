#include "FrameworkLib/render/FilterRender.h"

namespace {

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

std::shared_ptr<RenderPipeline> CreateRenderPipeline()
{
    return Factory() ? Factory()() : nullptr;
}

std::shared_ptr<OVImageBuffer> RenderFilterImage(RenderJob job, const IntRect& outputRect, OVResult* result)
{
    const auto prepare = [&] {
        job.orientation = 1;
        std::shared_ptr<RenderPipeline> pipeline = CreateRenderPipeline();
        // A source that nobody else sees, at the output's size, takes the result itself: a picture's worth of memory
        // less, and of fresh pages to clear.
        const bool inPlace = pipeline && pipeline->RendersInPlace(job.params) && job.source.use_count() == 1 &&
                             job.source->OwnsPixelsAlone() && job.source->rect == outputRect &&
                             job.sourceRect == job.targetRect && !job.selectionMask;
        job.output = inPlace ? job.source
                             : std::make_shared<OVImageBuffer>(job.source->organization, outputRect,
                                                               job.source->bytesPerChannel);
        return pipeline;
    };
    return RenderToImage(job, prepare, result);
}
