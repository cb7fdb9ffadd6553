#pragma once

// Which operations make up each look, and in what order. The sequences refer to the context's abort tester.

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/pipeline/LookRenderData.h"
#include "look/pipeline/LookSequence.h"

LookSequence ColorFilmSequence(const RenderBlockContext& context, const LookRenderData& data);
LookSequence BlackAndWhiteSequence(const RenderBlockContext& context, const LookRenderData& data);
