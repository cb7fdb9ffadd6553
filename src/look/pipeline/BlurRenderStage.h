#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/lensblur/LinearSource.h"
#include "look/lensblur/convolution/KernelBank.h"
#include "look/pipeline/LensBlurRecord.h"
#include "look/pipeline/LookRenderData.h"

#include <optional>

/// Blurs the block, with the margin that the look needs, into planes of linear light for the main stage. A preview
/// that asks for the focus map gets that in place of the picture.
///
/// The block is cut into about as many near-square parts as there are threads; each part's task reads the source
/// over its part and the reach of the kernels, and convolves every level of it at full size.
class BlurRenderStage final : public RenderStage {
public:
    BlurRenderStage(LookRenderData& data, std::shared_ptr<LensBlurRecord> record)
        : m_data(data), m_record(std::move(record))
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const IntRect& scaledRegionRect, const RenderBlockContext& context,
                         Vector2<int>& clipSize) const override;
    double ProgressWeight(const RenderBlockContext& context) const override;

private:
    /// The planes' rectangle, which the set-up stage chose.
    IntRect BlurredArea() const;
    void ShowFocusMap(int colorChannels);
    void MakeKernels(const RenderBlockContext& context);
    void BlurPart(const RenderBlockContext& context, const IntRect& part, ProgressUpdateSink& progress) const;

    LookRenderData& m_data;
    std::shared_ptr<LensBlurRecord> m_record;
    std::optional<KernelBank> m_kernels;  ///< For the whole render.
    std::optional<LinearSource> m_source; ///< For the current block.
};
