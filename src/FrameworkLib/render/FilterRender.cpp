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
        job.output = std::make_shared<OVImageBuffer>(job.source->organization, outputRect, job.source->bytesPerChannel);
        return CreateRenderPipeline();
    };
    return RenderToImage(job, prepare, result);
}
