#pragma once

#include "ovlib/system/Progress.h"
#include "raw/develop/OutputGeometry.h"
#include "raw/develop/RawColorSettings.h"

/// Develops the part of the sensor's grid that `placement` keeps, in tiles on `threadCount` render threads, and returns
/// it in its place. No photosite outside `bounds` is used. The tiles do not depend on the number of threads, so
/// neither do the pixels. Throws as `OVResult::ThrowIfNotSucceeded` does.
OVImageBuffer RunRawRenderPipeline(const RawColorSettings& settings, const IntRect& bounds,
                                   const OutputPlacement& placement, int threadCount, const AbortTester& abort);
