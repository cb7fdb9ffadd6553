/*
 * Builds a render job from a full set of values, moving the parameters, the delegate and the image
 * pointers into it and recording the orientation a second time among the parameters.
 */
#include "FrameworkLib/render/RenderJob.h"

RenderJob::RenderJob(std::shared_ptr<ProgressAbortDelegate> delegate, int orientation, int partCount,
                     MediaParams params, bool alphaRequested, bool auxFlag, bool resetStages, const IntRect& sourceRect,
                     const IntRect& regionRect, const IntRect& imageRect, const IntRect& targetRect, int auxValue,
                     int requestKind, std::shared_ptr<OVImageBuffer> source, std::shared_ptr<OVImageBuffer> output,
                     std::shared_ptr<OVImageBuffer> selectionMask)
    : partCount(partCount), orientation(orientation), alphaRequested(alphaRequested), auxFlag(auxFlag),
      resetStages(resetStages), requestKind(requestKind), params(std::move(params)), sourceRect(sourceRect),
      regionRect(regionRect), imageRect(imageRect), targetRect(targetRect), auxValue(auxValue),
      delegate(std::move(delegate)), source(std::move(source)), output(std::move(output)),
      selectionMask(std::move(selectionMask))
{
    // The argument of the same name has been moved from by now, so the member must be named
    // through this. Assigning the orientation member later does not update this entry.
    this->params.SetValue(Key::InputOrientation, orientation);
}
