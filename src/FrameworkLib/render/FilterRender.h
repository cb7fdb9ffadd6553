#pragma once

#include "FrameworkLib/render/PixelRecycler.h"
#include "FrameworkLib/render/RenderDriver.h"

/// The kind of the film look's pipeline, which renders every filter image.
inline constexpr int kLookPipelineKind = 100;

/// Makes the pipeline of a kind; null for a kind it does not know.
using RenderPipelineFactory = std::function<std::shared_ptr<RenderPipeline>(int kind)>;

/// Tells the framework how to make the filter's pipelines. Called at start-up, before any render.
void SetRenderPipelineFactory(RenderPipelineFactory factory);

/// A new pipeline of the kind; null while no factory is set, and for a kind that it does not know.
std::shared_ptr<RenderPipeline> CreateRenderPipeline(int kind);

/// Applies the filter to `job.source`, the upright working image at the scale of `job.targetRect`, and returns
/// `outputRect` of the result in the source's layout and depth. Where the pipeline allows it, a source that only `job`
/// holds is overwritten with the result.
///
/// A new result takes its memory from `recycler` where one is given. Null after any failure, whose code then goes to
/// `result`. Throws nothing.
std::shared_ptr<OVImageBuffer> RenderFilterImage(RenderJob job, const IntRect& outputRect, OVResult* result = nullptr,
                                                 PixelRecycler* recycler = nullptr);
