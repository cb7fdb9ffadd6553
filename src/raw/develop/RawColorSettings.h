#pragma once

#include "raw/color/LookAdjustments.h"
#include "raw/color/PreviewMatch.h"
#include "raw/color/RawToneCurves.h"
#include "raw/demosaic/DemosaicContext.h"
#include "raw/develop/LensCorrection.h"
#include "raw/develop/SensorSampler.h"

/// Every decision of one develop. Nothing in it changes while pixels are computed, so threads share it.
struct RawColorSettings {
    SensorSampler sensor;
    PixelOrganization organization; ///< Of the result.
    ColorSpaceId colorSpace;
    CameraTransform toProPhoto;
    RawToneCurves curves;
    DemosaicContext demosaic;
    bool quickDemosaic; ///< The result will be shrunk, so the cheapest method does.
    LookAdjustments look;
    std::optional<LensCorrection> lens{};
    std::optional<PreviewMatch> previewMatch{};
};
