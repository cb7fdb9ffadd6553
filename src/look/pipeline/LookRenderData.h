#pragma once

#include "look/filter/LookKeys.h"
#include "look/lensblur/FloatPlane.h"
#include "look/lensblur/FocusMap.h"
#include "look/operations/ImageStatistics.h"
#include "look/operations/SrgbTransforms.h"
#include "look/operations/WorkingImage.h"
#include "look/overlay/TextureLayerList.h"

/// What the stages of one look render hand on to those after them. The set-up stage fills it again at the start of
/// every block. The statistics and the blur's centre are filled by the stages that make them, and the lens blur's
/// fields only while the lens blur is on; otherwise they keep what they held.
struct LookRenderData {
    FourCC blurPreviewMode = BokehPreviewMode::Picture; ///< In any other mode, the look itself is left out.
    bool lensBlurActive = false;

    // The lens blur's, for the current block.
    bool blurHasAlpha = false;     ///< The input has alpha, and so the planes have a last one for it.
    bool blurHasSelection = false; ///< The job has a selection mask.
    /// One for each channel of the output, alpha last, over the block and the look's margin within the input, written
    /// by the blur. When there are planes, the main stage starts from them, not from the input.
    BlurredPlanes blurChannelPlanes;
    /// Over the whole picture at the scale of the render, drawn by the focus-map stage. Let go after the last block.
    std::shared_ptr<FloatPlane> depthMap;
    Vector2<int> selectionSmoothingExtent; ///< The reach of the selection's smoothing, in pixels.
    FocusRegionList focusRegions;
    float workingGamma = 1;           ///< To which the planes' linear light is raised back.
    float selectionSmoothing = 0;     ///< Of the selection's edge: a sigma in pixels, 0 without a selection.
    float selectionEdgeSharpness = 0; ///< 0..1.
    /// From the focus-map stage: one for each of its strips, which the blur sums to the centre of the sharp area.
    std::vector<FocusCentroidSums> blurCentroidSamples;

    TextureLayerList lightAndTextureLayers; ///< The light effect, then the dust and scratches.
    TextureLayerList borderLayers;
    std::shared_ptr<OVImageBuffer> colorToneTable; ///< Colour film: each colour's curve and then the master, sampled.
    std::shared_ptr<OVImageBuffer> grayToneTable;  ///< Black and white: the master curve, sampled.
    bool grainDisabled = false;

    // Between the working space and sRGB, of floats with the input's alpha.
    ColorManager::Transform proPhotoToSrgbRgb;
    ColorManager::Transform srgbToProPhotoRgb;
    ColorManager::Transform proPhotoToSrgbGray;
    ColorManager::Transform srgbToProPhotoGray;

    /// From the statistics stage: the record of the whole picture, or none when no setting asks for it.
    std::vector<GlobalStatsRecord> statsPerPart;

    /// From the clarity stage: the smoothed brightness of the picture in 16-bit codes of full scale 65535, over what
    /// the render needs of it; empty without clarity.
    OVImageBuffer claritySmoothing;

    /// Fills the float image of the look's colours from the block's input, or from the blurred planes when the lens
    /// blur has made them.
    void LoadColors(const OVImageBuffer& input, OVImageBuffer& color) const
    {
        if (blurChannelPlanes.empty())
            LoadLookWorkingImage(input, color);
        else
            LoadBlurredPlanes(blurChannelPlanes, blurHasAlpha, workingGamma, color);
    }

    /// The four transforms, as the operations take them.
    SrgbTransforms Transforms() const
    {
        return {proPhotoToSrgbRgb, srgbToProPhotoRgb, proPhotoToSrgbGray, srgbToProPhotoGray};
    }

    /// Views of the blurred planes, which share their samples.
    FloatPlanes BlurPlanes() const
    {
        FloatPlanes planes;
        for (const auto& plane : blurChannelPlanes)
            planes.push_back(*plane);
        return planes;
    }
};
