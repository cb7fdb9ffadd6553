#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/lensblur/LinearSource.h"
#include "look/lensblur/convolution/KernelBank.h"
#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/pipeline/LensBlurRecord.h"
#include "look/pipeline/LookRenderData.h"

#include <optional>

/// Blurs the block, with the margin that the look needs, into planes of linear light for the main stage. A preview
/// that asks for the focus map gets that in place of the picture.
class BlurRenderStage final : public RenderStage {
public:
    BlurRenderStage(LookRenderData& data, std::shared_ptr<LensBlurRecord> record)
        : m_data(data), m_record(std::move(record))
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const RenderBlockContext& context) const override;
    double ProgressWeight(const RenderBlockContext& context) const override;

private:
    void AllocatePlanes(const RenderBlockContext& context);
    void ShowFocusMap(int colorChannels);
    void MakeKernels(const RenderBlockContext& context);
    void BlurTileOfBlock(const RenderBlockContext& context, const IntRect& tile) const;

    LookRenderData& m_data;
    std::shared_ptr<LensBlurRecord> m_record;
    std::optional<KernelBank> m_kernels;        ///< For the whole render.
    std::optional<LinearSource> m_source;       ///< For the current block.
    std::unique_ptr<ReducedPictures> m_reduced; ///< For the current block.
};
