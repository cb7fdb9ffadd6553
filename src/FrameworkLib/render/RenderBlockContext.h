#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <functional>

class MediaParams;

/// Takes a finished part of a render's output; see `RenderJob::partFinished`.
using PartFinished = std::function<void(const OVImageBuffer& part)>;

/// The request kind of a final render or an export. Other kinds are the media cache's previews and thumbnails.
inline constexpr int kFinalRenderKind = 0;

/// What the stages and tasks of a render know about the request and the block in hand. The driver owns it.
struct RenderBlockContext {
    IntRect sourceRect;         ///< The source frame at source resolution.
    IntRect regionRect;         ///< The requested part of it.
    IntRect imageRect;          ///< The full-size image, by which radii and margins are measured.
    IntRect sourceRectCopy;     ///< The source frame again, which the input and output stages read.
    IntRect targetRect;         ///< The source frame at output scale.
    IntRect orientedTargetRect; ///< The same, turned upright.
    IntRect scaledRegionRect;   ///< The requested part at output scale.

    std::shared_ptr<OVImageBuffer> inputView;     ///< The source pixels this block needs; null when there are none.
    std::shared_ptr<OVImageBuffer> outputView;    ///< The block's part of the output.
    std::shared_ptr<OVImageBuffer> selectionMask; ///< The host's selection; usually null.

    const MediaParams* params = nullptr;
    const AbortTester* abortTester = nullptr; ///< Never null during a render.

    double inverseMeanScale = 1; ///< Source pixels per output pixel.
    bool alphaRequested = false; ///< The job asked for alpha, and the source has it.
    int requestKind = kFinalRenderKind;
    int auxValue = 0; ///< Handed on from the job; no stage reads it.
    int blockIndex = 0;
    int blockCount = 1;
    bool auxFlag = false; ///< Handed on from the job; no stage reads it.
    int partCount = 1;
    bool inPlace = false; ///< The output is the input's own memory, which the render overwrites.
    /// Nobody but the render sees the source, and the output is not its memory: a stage that is the last to read some
    /// of it may give that memory back.
    bool sourceAlone = false;
    /// For the last stage, when it hands over the parts of the block that it finishes; else null, and the driver hands
    /// over each block once its stages are done.
    const PartFinished* partFinished = nullptr;
};
