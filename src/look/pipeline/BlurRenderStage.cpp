#include "look/pipeline/BlurRenderStage.h"

#include "look/lensblur/aperture/BlurLevels.h"
#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/lensblur/convolution/WeightedConvolution.h"
#include "look/operations/LookMargin.h"

namespace {

/// Covers what rounding adds to a kernel's reach.
constexpr int kSpareMargin = 16;

/// Up to this radius, in pixels, the picture passes through as it is, highlights included.
constexpr float kInvisibleRadius = 0.1F;

// The shares of a part's progress: reading the source, then the convolution.
constexpr double kPreparationShare = 0.05;
constexpr double kReadShare = 0.1;
constexpr double kReadDoneShare = 0.9;

/// The memory of a block's parts. Previews of one picture follow one another at the same size, so the blocks of small
/// renders are kept between them rather than mapped and cleared afresh for each; a larger render keeps up to two
/// planes of floats over its area.
std::shared_ptr<TileMemory> MemoryFor(const IntRect& area)
{
    constexpr std::size_t kKeptBetweenRenders = std::size_t(64) << 20;
    const std::size_t footprint = std::size_t(area.Area()) * sizeof(float) * 2;
    if (footprint > kKeptBetweenRenders)
        return std::make_shared<TileMemory>(footprint);
    static const auto kept = std::make_shared<TileMemory>(kKeptBetweenRenders);
    return kept;
}

void CopyInto(const FloatPlanes& sources, FloatPlanes& outputs)
{
    for (std::size_t k = 0; k < outputs.size(); ++k)
        outputs[k].CopyFrom(sources[k], outputs[k].rect);
}

} // namespace

RenderTaskList BlurRenderStage::CreateTasks(int partCount, const RenderBlockContext& context)
{
    const IntRect area = BlurredArea();
    if (m_data.blurPreviewMode == BokehPreviewMode::DepthMap) {
        ShowFocusMap(context.inputView->organization.colorChannels);
        return {};
    }

    if (context.blockIndex == 0)
        MakeKernels(context);
    m_source.emplace(*context.inputView, m_data.workingGamma);

    const std::shared_ptr<TileMemory> memory = MemoryFor(area);
    RenderTaskList tasks;
    for (const IntRect& part : area.DivideIntoSquares(partCount)) {
        if (part.IsEmpty())
            continue;
        tasks.push_back(MakeRenderTask(context, [this, &context, part, memory](ProgressUpdateSink& progress) {
            const TileMemory::Use use(*memory);
            BlurPart(context, part, progress);
        }));
    }
    return tasks;
}

IntRect BlurRenderStage::InputRectFor(const IntRect& outputRect, const IntRect& /*scaledRegionRect*/,
                                      const RenderBlockContext& context, Vector2<int>& /*clipSize*/) const
{
    const int margin = LensBlurSettings::From(*context.params, context.targetRect).Margin();
    return PaddedTransformRect(outputRect, {margin, margin}).Expanded(kSpareMargin);
}

double BlurRenderStage::ProgressWeight(const RenderBlockContext& context) const
{
    return 0.65 + 0.003 * EffectiveBokehAmount(*context.params);
}

IntRect BlurRenderStage::BlurredArea() const
{
    return m_data.blurChannelPlanes.empty() ? IntRect() : m_data.blurChannelPlanes.front()->rect;
}

void BlurRenderStage::ShowFocusMap(int colorChannels)
{
    for (int channel = 0; FloatPlane & plane : m_data.BlurPlanes()) {
        if (channel++ < colorChannels)
            plane.CopyFrom(*m_data.depthMap);
        else
            plane.Fill(1);
    }
}

void BlurRenderStage::MakeKernels(const RenderBlockContext& context)
{
    const LensBlurSettings& settings = m_record->settings;
    const Vector2<float> centre = context.selectionMask ? FocusCentroid(m_data.blurCentroidSamples, context.targetRect)
                                                        : m_data.focusRegions.AreaWeightedCentre(context.targetRect);
    m_kernels.emplace(ApertureKernel(settings.aperture, settings.radius),
                      BuildLevels(*m_data.depthMap, settings.radius, settings.binsPerPixel), centre, settings.twist);
}

void BlurRenderStage::BlurPart(const RenderBlockContext& context, const IntRect& part,
                               ProgressUpdateSink& progress) const
{
    const LensBlurSettings& settings = m_record->settings;
    const FloatPlane& focusMap = *m_data.depthMap;
    const AbortTester& abortTester = *context.abortTester;
    const int colorChannels = context.inputView->organization.colorChannels;
    ProgressRange preparation(&progress, 0, kPreparationShare);
    ProgressRange blurring(&progress, kPreparationShare, 1);

    // The part's own source, over the reach of the kernels; beyond the picture it is mirrored.
    abortTester.ThrowIfAborted();
    const int margin = settings.Margin();
    const IntRect padded = PaddedTransformRect(part, {margin, margin});
    preparation.SetProgress(kReadShare);
    FloatPlanes sources = m_source->ConvertToLinearPlanes(padded);
    preparation.SetProgress(kReadDoneShare);
    abortTester.ThrowIfAborted();
    preparation.SetProgress(1);

    FloatPlanes outputs = ViewsOf(m_data.BlurPlanes(), part);
    if (settings.radius <= kInvisibleRadius) {
        CopyInto(sources, outputs);
        abortTester.ThrowIfAborted();
        return;
    }

    if (settings.highlightBoost > 1)
        BoostHighlights(std::span(sources).first(colorChannels), focusMap, settings.highlightThreshold,
                        settings.highlightBoost);
    abortTester.ThrowIfAborted();
    if (context.selectionMask) {
        FloatPlane weights = MakeFloatPlane(padded);
        ConvolveWeighted(sources, outputs, *m_kernels, focusMap, weights, blurring, abortTester);
        abortTester.ThrowIfAborted();
        CompositeOverSource(m_source->ConvertToLinearPlanes(part), outputs, weights);
    } else {
        ConvolveLevelsBySector(sources, outputs, *m_kernels, focusMap, blurring, abortTester);
    }
    abortTester.ThrowIfAborted();
}
