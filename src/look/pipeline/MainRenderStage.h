#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LookRecipes.h"

/// The look's last stage: runs a sequence of operations over every tile and writes the output.
class MainRenderStage : public RenderStage {
public:
    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const IntRect& scaledRegionRect, const RenderBlockContext& context,
                         Vector2<int>& clipSize) const override;

    /// Whether the lens blur may hand over the block as finished tiles of `blurredArea`, each rendered at once by
    /// `RenderBlurredTile`, instead of as planes of the whole block: so when the look has pixel steps alone and the
    /// blurred area covers the block. The block then has no tasks of its own here. Called before this stage's tasks
    /// of the block; builds the look on the first block.
    bool TakesBlurredTiles(const RenderBlockContext& context, const IntRect& blurredArea);

    /// Renders the output where the planes' rectangle meets the block, from the finished blur in them. May run on
    /// several threads at once, on different tiles.
    void RenderBlurredTile(const RenderBlockContext& context, const BlurredPlanes& planes) const;

protected:
    using SequenceBuilder = LookSequence (*)(const RenderBlockContext&, const LookRenderData&);

    MainRenderStage(const LookRenderData& data, SequenceBuilder buildSequence)
        : m_data(data), m_buildSequence(buildSequence)
    {}

private:
    void PrepareSequence(const RenderBlockContext& context);
    void RenderTile(const RenderBlockContext& context, OVImageBuffer& tile, ProgressUpdateSink& progress,
                    const Spread& spread, const BlurredPlanes& planes) const;

    const LookRenderData& m_data;
    SequenceBuilder m_buildSequence;
    LookSequence m_sequence;
    bool m_sequenceBuilt = false;
    int m_blockOfTiles = -1; ///< The block that the lens blur hands over in tiles.
};

class ColorFilmMainRenderStage final : public MainRenderStage {
public:
    explicit ColorFilmMainRenderStage(const LookRenderData& data) : MainRenderStage(data, ColorFilmSequence) {}
};

class BlackAndWhiteMainRenderStage final : public MainRenderStage {
public:
    explicit BlackAndWhiteMainRenderStage(const LookRenderData& data) : MainRenderStage(data, BlackAndWhiteSequence) {}
};
