/*
 * Decides which stages a render runs through, in what order, and how its area is cut into blocks.
 * The stages share one record, owned by the pipeline and passed to them by reference, so the order
 * of the list is the order in which the record is filled and read. The list is kept and handed out
 * again until the mode changes or the pipeline is reset.
 */
#include "look/pipeline/VelumineRenderPipeline.h"

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/product/Preferences.h"
#include "look/pipeline/BlurRenderStage.h"
#include "look/pipeline/ClarityRenderStage.h"
#include "look/pipeline/GenerateDepthMapRenderStage.h"
#include "look/pipeline/GlobalStatsRenderStage.h"
#include "look/pipeline/LookRecipes.h"
#include "look/pipeline/MainRenderStage.h"
#include "look/pipeline/SetupRenderStage.h"

#include <QTime>

namespace {

// A block of this side may need this much memory; between a tenth and three quarters of the machine's is used.
constexpr int kReferenceSide = 2000;
constexpr int kReferenceMegabytes = 395;
constexpr float kLeastMemoryShare = 0.1F;
constexpr float kMostMemoryShare = 0.75F;

} // namespace

VelumineRenderPipeline::VelumineRenderPipeline(int createdMillisecond, std::uint64_t memoryBytes)
    : m_createdMillisecond(createdMillisecond), m_memoryBytes(memoryBytes)
{}

RenderPipeline::StageList VelumineRenderPipeline::BuildStages(const MediaParams& params)
{
    const FourCC mode = GetParamCode(params, Key::FilterMode);
    // The mode alone is compared: a lens blur or clarity switched on later enters the list only
    // after Reset. Keeping the stages also keeps the sequence that the main stage builds at block
    // 0 for the blocks after it.
    if (CodeToInt(mode) == m_builtForMode && m_builtForMode != 0)
        return m_stages;

    std::shared_ptr<MainRenderStage> main;
    if (mode == FilterMode::ColorFilm)
        main = std::make_shared<ColorFilmMainRenderStage>(*this);
    else if (mode == FilterMode::BlackAndWhite)
        main = std::make_shared<BlackAndWhiteMainRenderStage>(*this);
    else
        throw RenderException();

    StageList stages{std::make_shared<SetupRenderStage>(m_lookData),
                     std::make_shared<GlobalStatsRenderStage>(m_lookData)};
    if (IsLensBlurActive(params)) {
        // Shared by the depth map and blur stages alone, which keep it alive between them.
        const auto record = std::make_shared<LensBlurRecord>();
        stages.push_back(std::make_shared<GenerateDepthMapRenderStage>(m_lookData, record));
        stages.push_back(std::make_shared<BlurRenderStage>(m_lookData, record, m_createdMillisecond));
    }
    if (GetParamBool(params, Key::EnableBasic) && GetParamInt(params, Key::Clarity) != 0)
        stages.push_back(std::make_shared<ClarityRenderStage>(m_lookData));
    // Last, because it reads the blurred planes and may give their memory back as it goes.
    stages.push_back(main);
    m_stages = stages;
    m_builtForMode = CodeToInt(mode);
    return stages;
}

void VelumineRenderPipeline::Reset(bool /*resetStages*/)
{
    // Only the mark is cleared; the old stages stay in m_stages until BuildStages replaces them.
    m_builtForMode = 0;
}

bool VelumineRenderPipeline::RendersInPlace(const MediaParams& params) const
{
    // When this is false, MainRenderStage throws for a block rendered in place.
    return !IsLensBlurActive(params) && !MayReadNeighbours(params);
}

std::vector<IntRect> VelumineRenderPipeline::SplitIntoBlocks(const IntRect& area, const MediaParams& /*params*/) const
{
    // The preference counts in hundredths: 50 gives 0.5.
    const float speed = ClampToUnit(float(Pref::FavorSpeedFactor.Get()) * 0.01F);
    return area.DivideIntoBlocks(BlockSideForMemory(kReferenceSide, kReferenceMegabytes, speed, kLeastMemoryShare,
                                                    kMostMemoryShare, m_memoryBytes));
}

std::shared_ptr<RenderPipeline> CreateLookPipeline(int kind)
{
    if (kind != kLookPipelineKind)
        return nullptr;
    return std::make_shared<VelumineRenderPipeline>(QTime::currentTime().msec());
}
