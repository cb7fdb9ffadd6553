#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/render/RenderBlockContext.h"

/// One request to `RenderInBlocks`. The rectangles are those of `RenderBlockContext`; the scale of the render is that
/// of `targetRect` to `sourceRect`.
struct RenderJob {
    RenderJob() = default;

    /// Takes every value; `orientation` goes into the parameters as well.
    RenderJob(std::shared_ptr<ProgressAbortDelegate> delegate, int orientation, int partCount, MediaParams params,
              bool alphaRequested, bool auxFlag, bool resetStages, const IntRect& sourceRect, const IntRect& regionRect,
              const IntRect& imageRect, const IntRect& targetRect, int auxValue, int requestKind,
              std::shared_ptr<OVImageBuffer> source, std::shared_ptr<OVImageBuffer> output,
              std::shared_ptr<OVImageBuffer> selectionMask);

    int partCount = 1;   ///< The number of tasks each stage is asked to cut a block into.
    int orientation = 1; ///< Exif orientation of the source pixels. Stored in `params` too.
    bool alphaRequested = false;
    bool auxFlag = false;    ///< Handed on to the stages, which do not read it.
    bool resetStages = true; ///< Handed to `RenderPipeline::Reset`.
    int requestKind = kFinalRenderKind;
    MediaParams params;

    IntRect sourceRect;
    IntRect regionRect;
    IntRect imageRect;
    IntRect targetRect;
    int auxValue = 0; ///< Handed on to the stages, which do not read it.

    std::shared_ptr<ProgressAbortDelegate> delegate; ///< May be null.
    std::shared_ptr<OVImageBuffer> source;
    std::shared_ptr<OVImageBuffer> output; ///< When null, the driver creates it in the source's layout and depth.
    std::shared_ptr<OVImageBuffer> selectionMask;
    /// Given each part of the output, a view of it, once the last stage has written it; empty for none. Called for
    /// every pixel of the output once, from any of the render's threads, with parts that do not overlap.
    PartFinished partFinished;

    /// Requests the whole of a source frame, scaled to `target`.
    void SetFrames(const IntRect& sourceFrame, const IntRect& target)
    {
        sourceRect = regionRect = imageRect = sourceFrame;
        targetRect = target;
    }
};
