#pragma once

#include "FrameworkLib/render/RenderJob.h"
#include "FrameworkLib/render/RenderPipeline.h"

/// Runs every stage of the pipeline over every block of the job, and returns when that is done or a stage has failed.
/// Throws nothing. The pixels are left in `job.output`.
OVResult RenderInBlocks(RenderJob& job, RenderPipeline& pipeline);

/// Runs the job through each pipeline in turn, up to the first that fails.
OVResult RenderThroughPipelines(RenderJob& job, const std::vector<std::shared_ptr<RenderPipeline>>& pipelines);

/// Runs `prepare`, which completes the job and returns its pipeline, and renders. Returns the job's output, or null
/// after any failure, whose code then goes to `result`.
std::shared_ptr<OVImageBuffer>
RenderToImage(RenderJob& job, const std::function<std::shared_ptr<RenderPipeline>()>& prepare, OVResult* result);
