#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/lensblur/LinearSource.h"
#include "look/lensblur/convolution/PartConvolution.h"
#include "look/pipeline/LensBlurRecord.h"
#include "look/pipeline/LookRenderData.h"

#include <optional>

class ReadPages;
class TileMemory;

/// Blurs the block, with the margin that the look needs, into planes of linear light for the main stage, softens the
/// edge of a selection and gives the blurred areas their grain. A preview that asks for the focus map gets that in
/// place of the picture. After the last block the focus map is let go; on the last block of a large render, where the
/// parts need no focus beyond their own pixels, the map's pages go as the last part that reads them finishes, and so
/// do the source's where nobody else sees it.
///
/// The block is cut into about as many near-square parts as there are threads; a task reads the source over its part
/// and the reach of the kernels, and convolves every level of it at full size. Without a selection each channel of a
/// part has a task of its own, or several for ranges of its levels where it costs much; the costliest come first, and
/// where the source's or the focus map's pages go as the parts finish, band by band, a row of parts at a time.
class BlurRenderStage final : public RenderStage {
public:
    /// `createdMillisecond` varies the grain from one render to the next.
    BlurRenderStage(LookRenderData& data, std::shared_ptr<LensBlurRecord> record, int createdMillisecond)
        : m_data(data), m_record(std::move(record)), m_createdMillisecond(createdMillisecond)
    {}

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const IntRect& scaledRegionRect, const RenderBlockContext& context,
                         Vector2<int>& clipSize) const override;
    double ProgressWeight(const RenderBlockContext& context) const override;

private:
    /// Whether the highlights of the source are boosted, which weighs all colours of a pixel.
    bool Boosts() const;

    /// The planes' rectangle, which the set-up stage chose.
    IntRect BlurredArea() const;
    /// Copies the focus map into the colour planes of `part` and fills its others with 1.
    void ShowFocusMap(const RenderBlockContext& context, const IntRect& part, const FloatPlane& focusMap,
                      ProgressUpdateSink& progress) const;
    void MakeKernels(const RenderBlockContext& context, const FloatPlane& focusMap);

    struct PartSources;
    struct ChannelRanges;
    /// A task, with the index of the part that it blurs and what it is guessed to cost.
    struct CostedTask {
        int part;
        double cost;
        std::shared_ptr<RenderStageTask> task;
    };
    /// For the tasks that prepare the blur of a part: they come first.
    static constexpr int kPreparing = -1;
    using CostedTasks = std::vector<CostedTask>;

    /// The pages of the source that `parts` read, to be given back as the last part that reads each finishes; null
    /// where somebody may read the source after the blur.
    std::shared_ptr<ReadPages> SourcePagesGivenBack(const RenderBlockContext& context,
                                                    const std::vector<IntRect>& parts) const;
    /// A task for each part of `area` that shows the focus map over it.
    RenderTaskList FocusMapTasks(int partCount, const RenderBlockContext& context, const IntRect& area,
                                 const FloatPlane& focusMap) const;
    /// The tasks that blur one `channel` of the part `partIndex` of the block, or all of them for -1: one for each of
    /// up to `rangeCount` ranges of its levels of about equal cost, by the `costs` of its levels.
    void AddBlurTasks(const RenderBlockContext& context, int partIndex, int channel, const std::vector<double>& costs,
                      int rangeCount, const std::shared_ptr<TileMemory>& memory,
                      const std::shared_ptr<PartConvolution>& convolution, const std::shared_ptr<PartSources>& shared,
                      CostedTasks& tasks) const;
    /// The tasks that make ahead of the blur what the part's blur tasks would otherwise wait for: the boxes of its
    /// levels and its grain.
    void AddPreparingTasks(const RenderBlockContext& context, const IntRect& part, bool byChannel,
                           const std::shared_ptr<TileMemory>& memory,
                           const std::shared_ptr<PartConvolution>& convolution,
                           const std::shared_ptr<PartSources>& shared, CostedTasks& tasks) const;
    /// Those that prepare first, then the costliest.
    static RenderTaskList InCostOrder(CostedTasks tasks);
    /// Those that prepare first, then band by band of `parts`, the costliest first.
    static RenderTaskList InBandOrder(CostedTasks tasks, const std::vector<IntRect>& parts);
    static RenderTaskList TasksOf(CostedTasks& tasks);

    /// Blurs one `channel` of the part, or all of them for -1, over one range of its levels.
    void BlurPart(const RenderBlockContext& context, const IntRect& part, int channel, PartConvolution& convolution,
                  PartSources& shared, ChannelRanges& ranges, int range, ProgressUpdateSink& progress) const;

    /// Makes the grain of the part, unless it is made.
    void MakeGrain(const RenderBlockContext& context, const IntRect& part, const FloatPlane& focusMap,
                   PartSources& shared) const;

    /// Softens the selection's edge within the part's `planes`, if they were `blurred`, and adds grain to the first
    /// `colorPlanes`, the part's grain made once for all its colours; each reports over its own range.
    void Finish(const RenderBlockContext& context, FloatPlanes& planes, int colorPlanes, bool blurred,
                const FloatPlane& focusMap, PartSources& shared, ProgressRange& softening,
                ProgressRange& graining) const;

    LookRenderData& m_data;
    std::shared_ptr<LensBlurRecord> m_record;
    int m_createdMillisecond;
    std::optional<KernelBank> m_kernels;  ///< For the whole render.
    std::optional<LinearSource> m_source; ///< For the current block.
};
