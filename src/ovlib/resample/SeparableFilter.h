#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/resample/AxisKernel.h"

/// Writes the samples of the given columns of one source row, unscaled, as floats.
using SourceRowReader = std::function<void(int y, AxisRange columns, float* samples)>;

/// Reads from a buffer that holds every pixel asked for and outlives the reader.
SourceRowReader RowReaderFor(const OVImageBuffer& source);

/// Fills `dest`, which is not empty, by filtering source rows across and then down. Only one window of filtered rows
/// is kept, so each is read once and the work stays in the cache.
void FilterSeparably(OVImageBuffer& dest, const AxisKernel& columns, const AxisKernel& rows,
                     const SourceRowReader& readRow);
