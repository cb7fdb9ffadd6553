#pragma once

#include "look/operations/Spread.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

/// How an image is taken to go on beyond its edges.
enum class BlurEdges { Replicate, Zero };

/// Blurs a float image of up to four channels into another of the same layout and rectangle, or into itself.
///
/// From a sigma of 0.5 on, a recursive filter blurs every channel at a cost that does not grow with sigma, but leaves
/// images under 4 pixels a side alone. Below that, a 5 x 5 kernel leaves alpha and transparent pixels as they are.
/// Throws `std::bad_alloc` for a sigma so large that the edges cannot be extended. The recursive filter shares its
/// lines out by `spread`, with the same result.
void GaussianBlur(const OVImageBuffer& source, OVImageBuffer& destination, double sigma, const AbortTester& abortTester,
                  BlurEdges edges = BlurEdges::Replicate, const Spread& spread = Spread());
