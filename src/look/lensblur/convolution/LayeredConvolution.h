#pragma once

#include "look/lensblur/convolution/PartConvolution.h"
#include "ovlib/system/Progress.h"

#include <climits>
#include <span>

/// Fills `outputs` with the picture in `sources` blurred by the kernels that the focus and the direction of each pixel
/// call for. A pixel takes from the two levels that bracket its focus and, with zoom, from the two sectors that bracket
/// its direction from the bank's centre; its weights add up to 1, and every sum is held to 0..1.
///
/// The sources, one plane for each output, share a rectangle that reaches the bank's kernels beyond the first output,
/// whose rectangle is the one computed; what lies outside the focus map stays 0.
void ConvolveLevelsBySector(const FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, ProgressUpdateSink& progress, const AbortTester& abortTester);

/// The levels of a bank that one call blurs: from `first` to before `end`.
struct LevelRange {
    int first = 0;
    int end = INT_MAX;
};

/// The same over the part that `part` describes, whose focus map and kernels it takes. Where each channel of the
/// picture has a task of its own, the sources and outputs are those of one channel. The sources' rows may be made as
/// the transforms ask for them.
///
/// The levels of a bank whose first level has a single sector may be shared out among calls, each into outputs of
/// its own; `FoldLevelRange` then adds them up. A pixel takes from no more than two levels, so a range that does not
/// start from the first level starts from nothing, but where a pixel also takes from the level below the range it
/// holds what the range's first level adds, unclamped.
void ConvolveLevelsBySector(const std::vector<PlaneRows>& sources, FloatPlanes& outputs, PartConvolution& part,
                            ProgressUpdateSink& progress, const AbortTester& abortTester, LevelRange range);

/// The pixels of the part to which the levels of `range` add anything. Outputs of a range that does not start from
/// the first level may cover these alone: elsewhere they would hold 0.
IntRect RangeArea(PartConvolution& part, LevelRange range);

/// A plane for the output of such a range: over its area, or over one pixel of the part when the range adds to none.
FloatPlane MakeRangePlane(PartConvolution& part, LevelRange range);

/// Adds the output of a later range of levels, over its `RangeArea` or more, into `output`, which holds that of the
/// range from the first level. The later ranges may come in any order, each once the first range is done; once all
/// have come, `ClampFoldedRanges` holds the sums to 0..1, and every pixel then has what a single call over all levels
/// would have given it.
void FoldLevelRange(FloatPlane& output, const FloatPlane& later, const FloatPlane& focusMap);
void ClampFoldedRanges(FloatPlane& output, const FloatPlane& focusMap);
