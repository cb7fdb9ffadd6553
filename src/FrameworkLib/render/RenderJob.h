#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/render/RenderBlockContext.h"

/// One request to `RenderInBlocks`. The rectangles are those of `RenderBlockContext`; the scale of the render is that
/// of `targetRect` to `sourceRect`.
struct RenderJob {
    int partCount = 1;   ///< The number of tasks each stage is asked to cut a block into.
    int orientation = 1; ///< Exif orientation of the source pixels. The driver also stores it in `params`.
    int requestKind = kFinalRenderKind;
    MediaParams params;

    IntRect sourceRect;
    IntRect regionRect;
    IntRect imageRect;
    IntRect targetRect;

    std::shared_ptr<ProgressAbortDelegate> delegate; ///< May be null.
    std::shared_ptr<OVImageBuffer> source;
    std::shared_ptr<OVImageBuffer> output; ///< When null, the driver creates it in the source's layout and depth.
    std::shared_ptr<OVImageBuffer> selectionMask;

    /// Requests the whole of a source frame, scaled to `target`.
    void SetFrames(const IntRect& sourceFrame, const IntRect& target)
    {
        sourceRect = regionRect = imageRect = sourceFrame;
        targetRect = target;
    }
};
