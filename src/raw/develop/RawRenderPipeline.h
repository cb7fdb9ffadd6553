#pragma once

#include "ovlib/image/RowBandSink.h"
#include "ovlib/system/Progress.h"
#include "raw/develop/OutputGeometry.h"
#include "raw/develop/RawColorSettings.h"

/// Develops the part of the sensor's grid that `placement` keeps, in about `threadCount` near-square tiles on the
/// render threads, and returns it in its place. No photosite outside `bounds` is used. A Bayer tile sees every
/// neighbour that its demosaic reads, so its pixels do not depend on the number of threads; an X-Trans tile fills a
/// frame of its own, which moves the pixels along the joints by a fraction of an 8-bit code. Once started, it is not
/// interrupted: a cancellation is asked for only when a tile finds no memory. Throws as `OVResult::ThrowIfNotSucceeded`
/// does, and std::bad_alloc. With `parts`, which accepts the output's layout and bounds, each tile goes there in its
/// place as soon as it is developed, and the picture returned is empty.
OVImageBuffer RunRawRenderPipeline(const RawColorSettings& settings, const IntRect& bounds,
                                   const OutputPlacement& placement, int threadCount, const AbortTester& abort,
                                   RowBandSink* parts = nullptr);
