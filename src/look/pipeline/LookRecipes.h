#pragma once

// Which operations make up each look, and in what order. The sequences refer to the context's abort tester.

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/pipeline/LookSequence.h"

class VelumineRenderPipeline;

/// The looks with the record and the time stamp of `pipeline`.
LookSequence ColorFilmSequence(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline);
LookSequence BlackAndWhiteSequence(const RenderBlockContext& context, const VelumineRenderPipeline& pipeline);

/// False only when neither sequence can have a step that reads neighbouring pixels: no clarity, halation, soft focus
/// or sharpening. True may also be said of a look that has none in the end.
bool MayReadNeighbours(const MediaParams& params);
