#pragma once

#include "FrameworkLib/render/RenderStage.h"
#include "look/pipeline/LookRecipes.h"
#include "look/pipeline/LookRenderData.h"

/// The tiles of a look made of pixel steps alone over `block`, in the order in which they are rendered; together they
/// cover the block once.
std::vector<IntRect> PointwiseLookTiles(const IntRect& block, int partCount);

/// The look's last stage: runs a sequence of operations over every tile and writes the output.
class MainRenderStage : public RenderStage {
public:
    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override;
    IntRect InputRectFor(const IntRect& outputRect, const IntRect& scaledRegionRect, const RenderBlockContext& context,
                         Vector2<int>& clipSize) const override;
    bool HandsOverFinishedParts() const override { return true; }

protected:
    using SequenceBuilder = LookSequence (*)(const RenderBlockContext&, const VelumineRenderPipeline&);

    MainRenderStage(const VelumineRenderPipeline& pipeline, SequenceBuilder buildSequence);

private:
    void PrepareSequence(const RenderBlockContext& context);
    void RenderTile(const RenderBlockContext& context, OVImageBuffer& tile, ProgressUpdateSink& progress,
                    const Spread& spread, const BlurredPlanes& planes) const;

    const VelumineRenderPipeline& m_pipeline;
    const LookRenderData& m_data;
    SequenceBuilder m_buildSequence;
    LookSequence m_sequence;
    bool m_sequenceBuilt = false;
};

class ColorFilmMainRenderStage final : public MainRenderStage {
public:
    explicit ColorFilmMainRenderStage(const VelumineRenderPipeline& pipeline)
        : MainRenderStage(pipeline, ColorFilmSequence)
    {}
};

class BlackAndWhiteMainRenderStage final : public MainRenderStage {
public:
    explicit BlackAndWhiteMainRenderStage(const VelumineRenderPipeline& pipeline)
        : MainRenderStage(pipeline, BlackAndWhiteSequence)
    {}
};
