#pragma once

#include "ovlib/geometry/IntRect.h"
#include "ovlib/image/PixelOrganization.h"
#include "ovlib/image/RowBandSink.h"
#include "ovlib/system/Progress.h"

/// What a caller wants of a develop.
struct RawDevelopRequest {
    const AbortTester& abort;
    int shrink = 1;      ///< By how much the picture will be, or is to be, reduced.
    int threadCount = 1; ///< Two or more allow the tiled develop.
    int bits = 16;       ///< Or 8.
    ColorSpaceId colorSpace = ColorSpaceId::SRGB;
    IntRect crop{}; ///< Of a full develop, in sensor coordinates. One pixel or less, or a quarter turn, means none.
    /// Where given, a tiled develop of 16 bits that needs no reshaping offers its tiles to it as each is finished, and
    /// returns an empty picture once it took them; other develops leave it alone.
    RowBandSink* parts = nullptr;

    /// The pixel layout of the result, with `profile` or else the built-in one of the colour space.
    PixelOrganization Organization(IccProfileBytes profile = nullptr) const;
};

/// The sensor's data or colour filters are of a kind that only LibRaw's own processing can develop.
class UnsupportedSensorException : public RenderException {};
