#pragma once

#include "bench/table/Inputs.h"

/// Renders in this process, as the window's cache does once it holds the source: each call returns the best of
/// `repeats` wall times in seconds, or a negative number when a render failed.
namespace InProcess {

/// The look on a 2-megapixel working image, then the conversion for the screen, on all cores.
double Preview(const LookValues& look, int repeats);

/// `looks.size()` thumbnails of 240 x 160 from a 512 x 341 source, one render for each core at a time.
double Thumbnails(const std::vector<MediaParams>& looks, int repeats);

} // namespace InProcess
