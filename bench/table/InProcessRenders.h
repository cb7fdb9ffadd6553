#pragma once

#include "bench/table/Inputs.h"

/// Renders in this process, as the window's cache does once it holds the source: each call returns the best of
/// `repeats` wall times in seconds, or a negative number when a render failed.
namespace InProcess {

/// The look on a working image of `width` x `height`, then the conversion for the screen, on all cores.
double Preview(const LookValues& look, int repeats, int width, int height);

/// The SHA-256, in hex, of the screen image of such a preview with the grain's clock held still; empty on failure.
QByteArray PreviewDigest(const LookValues& look, int width, int height);

/// `looks.size()` thumbnails of 240 x 160 from a 512 x 341 source, one render for each core at a time.
double Thumbnails(const std::vector<MediaParams>& looks, int repeats);

} // namespace InProcess
