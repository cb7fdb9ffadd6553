#pragma once

#include "look/filter/LookKeys.h"
#include "look/operations/ImageStatistics.h"
#include "look/operations/SrgbTransforms.h"
#include "look/operations/WorkingImage.h"
#include "look/overlay/TextureLayerList.h"

/// What the stages of one look render hand on to those after them. A stage's tasks write only that stage's fields.
struct LookRenderData {
    /// Added to the random seed, so that grain differs from one render to the next.
    int createdMillisecond = 0;

    // From the set-up stage.
    bool grainDisabled = false;
    SrgbTransforms transforms;
    float workingGamma = 1;
    FourCC blurPreviewMode = BokehPreviewMode::Picture; ///< In any other mode, the look itself is left out.
    TextureLayerList textureLayers;
    TextureLayerList borderLayers;
    std::shared_ptr<OVImageBuffer> colorToneTable; ///< Colour film: each colour's curve and then the master, sampled.
    std::shared_ptr<OVImageBuffer> grayToneTable;  ///< Black and white: the master curve, sampled.

    /// From the statistics stage: one record for each strip, or none when no setting asks for them.
    std::vector<GlobalStatsRecord> statsPerPart;

    // From the lens blur, for every block. When there are planes, the main stage starts from them, not from the input.
    BlurredPlanes blurChannelPlanes;
    bool blurHasAlpha = false;
};
