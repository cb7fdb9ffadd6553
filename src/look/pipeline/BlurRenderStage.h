#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/lensblur/LinearSource.h"
#include "look/lensblur/convolution/KernelBank.h"
#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/pipeline/LensBlurRecord.h"
#include "look/pipeline/LookRenderData.h"
#include "look/pipeline/MainRenderStage.h"

#include <optional>

/// Blurs the block, with the margin that the look needs, into planes of linear light for the main stage. A preview
/// that asks for the focus map gets that in place of the picture.
///
/// When the main stage takes the block in tiles, each tile is instead finished and rendered as soon as it is blurred,
/// so that only the tiles in hand are held as floats, never the whole block.
class BlurRenderStage final : public RenderStage {
public:
    /// `mainStage`, when given, runs after this stage and its finish.
    BlurRenderStage(LookRenderData& data, std::shared_ptr<LensBlurRecord> record, MainRenderStage* mainStage = nullptr)
        : m_data(data), m_record(std::move(record)), m_mainStage(mainStage)
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const IntRect& scaledRegionRect, const RenderBlockContext& context,
                         Vector2<int>& clipSize) const override;
    double ProgressWeight(const RenderBlockContext& context) const override;

private:
    IntRect BlurredArea(const RenderBlockContext& context) const;
    bool HandsOverTiles(const RenderBlockContext& context, const IntRect& area);
    void AllocatePlanes(const RenderBlockContext& context, const IntRect& area);
    void ShowFocusMap(int colorChannels);
    void MakeKernels(const RenderBlockContext& context);
    void BlurTileOfBlock(const RenderBlockContext& context, const IntRect& tile) const;
    void BlurInto(const RenderBlockContext& context, FloatPlanes& outputs) const;
    void RenderTileOfBlock(const RenderBlockContext& context, const IntRect& tile) const;

    LookRenderData& m_data;
    std::shared_ptr<LensBlurRecord> m_record;
    MainRenderStage* m_mainStage;
    IntRect m_area;                             ///< What the current block blurs.
    bool m_handsOverTiles = false;              ///< For the current block.
    std::optional<KernelBank> m_kernels;        ///< For the whole render.
    std::optional<LinearSource> m_source;       ///< For the current block.
    std::unique_ptr<ReducedPictures> m_reduced; ///< For the current block.
};
