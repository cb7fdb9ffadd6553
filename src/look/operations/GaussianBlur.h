#pragma once

#include "look/operations/Spread.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <functional>

/// How an image is taken to go on beyond its edges.
enum class BlurEdges { Replicate, Zero };

/// Blurs a float image of up to four channels into another of the same layout and rectangle, or into itself.
///
/// From a sigma of 0.5 on, a recursive filter blurs every channel at a cost that does not grow with sigma, but leaves
/// images under 4 pixels a side alone. Below that, a 5 x 5 kernel leaves alpha and transparent pixels as they are.
/// Throws `std::bad_alloc` for a sigma so large that the edges cannot be extended. The recursive filter shares its
/// lines out by `spread`, with the same result.
///
/// `prepareRows`, if given, is called for bands of whole rows that cover the source, each before the blur first reads
/// it, and may write the band's rows of the source: a step that makes the source from another image then hands it to
/// the blur while it is still in the cache, instead of in a pass of its own. Bands may be prepared side by side.
///
/// `takeColumns`, if given, is handed the blurred samples of the recursive filter a stripe of columns at a time,
/// instead of their being written to the destination, which is left with an intermediate result there: `samples`
/// holds `count` samples of each row, from sample `first` of the row on (counted from the rectangle's left edge), row
/// after row. Stripes may be taken side by side. The other blurs write the destination and hand it over whole.
///
/// `wanted`, if not empty, is the part of the destination whose blurred pixels are needed; the rest may be left with
/// an intermediate result, and need not be handed to `takeColumns`.
using TakeBlurredColumns = std::function<void(int first, int count, const float* samples)>;
void GaussianBlur(const OVImageBuffer& source, OVImageBuffer& destination, double sigma, const AbortTester& abortTester,
                  BlurEdges edges = BlurEdges::Replicate, const Spread& spread = Spread(),
                  const std::function<void(const IntRect& rows)>& prepareRows = {},
                  const TakeBlurredColumns& takeColumns = {}, const IntRect& wanted = {});
