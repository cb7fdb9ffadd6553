#include "look/lensblur/convolution/LayeredConvolution.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/lensblur/convolution/LayeredConvolution.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// Adds `weight` times `result` to `output` over the result's rectangle, holding each sum to 0..1. Where the weight is
/// 0 the sum stays as it is, so those pixels are not touched.
void Accumulate(const FloatPlane& result, const FloatPlane& weights, FloatPlane& output)
{
    for (const Run run : Runs(result.rect)) {
        const Floats weight = LoadChannel(weights, run);
        if (AllTrue(kFloatTag, weight == Zero(kFloatTag)))
            continue;
        StoreChannel(Clamp01(LoadChannel(output, run) + weight * LoadChannel(result, run)), output, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(Accumulate);

#include "look/lensblur/convolution/FFTPlan.h"

#include <optional>

namespace {

constexpr float kHalfTurn = 3.1415927F;

/// A sector's transform covers the box of the pixels that take at least this much of it. Those outside the box take
/// nothing of it, so that a sector whose weights fade out far away does not cost a transform of all of it.
constexpr float kLeastWeight = 0.001F;

/// A ramp from `low` to `high`: 0 below, 1 from `high` on.
float Ramp(float value, float low, float high)
{
    if (value < low)
        return 0;
    return value >= high ? 1 : (value - low) / (high - low);
}

/// The direction of the line through the centre and each pixel, without its sense: radians from 0 to pi.
FloatPlane Directions(const IntRect& rect, Vector2<float> centre)
{
    FloatPlane directions = MakeFloatPlane(rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        float* row = directions.At(rect.left, y);
        for (int x = rect.left; x < rect.right; ++x) {
            const float angle = std::atan2(centre.y - float(y), float(x) - centre.x);
            *row++ = angle < 0 ? angle + kHalfTurn : angle;
        }
    }
    return directions;
}

/// The share of one level in each pixel: a tent that rises from the level below and falls to the level above. The
/// first level takes every focus below it in full, the last every focus above it.
class LevelTent {
public:
    LevelTent(const KernelBank& bank, int level)
        : m_rise(level == 0 ? Vector2<float>(-1, 0) : Vector2<float>(bank.Level(level - 1), bank.Level(level))),
          m_fall(level + 1 < bank.LevelCount() ? Vector2<float>(bank.Level(level), bank.Level(level + 1))
                                               : Vector2<float>(100, 101))
    {}

    float operator()(float focus) const { return Ramp(focus, m_rise.x, m_rise.y) - Ramp(focus, m_fall.x, m_fall.y); }

private:
    Vector2<float> m_rise;
    Vector2<float> m_fall;
};

/// The share of one sector of several in each direction: a tent over the sector and the halves of its neighbours.
/// Directions are taken modulo a half turn.
class SectorTent {
public:
    SectorTent(const KernelBank& bank, int level, int sector)
        : m_width(static_cast<float>(3.141592654 / bank.SectorCount(level))),
          m_start(bank.SectorDirection(level, sector) - m_width)
    {}

    float operator()(float direction) const
    {
        float apart = direction - m_start;
        if (apart < 0)
            apart += kHalfTurn;
        else if (apart >= kHalfTurn)
            apart -= kHalfTurn;
        const float up = apart < -1e-7F ? 0 : apart >= m_width ? 1 : (apart + 1e-7F) / (m_width + 1e-7F);
        const float downStart = m_width;
        const float downEnd = 2 * m_width + 1e-7F;
        const float down = apart < downStart ? 0 : apart >= downEnd ? 1 : (apart - downStart) / (downEnd - downStart);
        return up - down;
    }

private:
    float m_width;
    float m_start;
};

/// `IntRect::Union` in a form that is cheap enough for every pixel.
void Include(IntRect& box, const IntRect& part)
{
    box = box.IsEmpty() ? part
                        : IntRect(std::min(box.left, part.left), std::min(box.top, part.top),
                                  std::max(box.right, part.right), std::max(box.bottom, part.bottom));
}

/// The box of the pixels of `area` that take any of each level. A pixel takes from the levels about its focus: from
/// the last below it to the first above it, both included. Runs of equal focus are taken together.
std::vector<IntRect> LevelBoxes(const KernelBank& bank, const FloatPlane& focusMap, const IntRect& area)
{
    std::vector<float> levels(bank.LevelCount());
    std::vector<LevelTent> tents;
    for (int level = 0; level < bank.LevelCount(); ++level) {
        levels[level] = bank.Level(level);
        tents.emplace_back(bank, level);
    }
    std::vector<IntRect> boxes(levels.size());
    const int last = int(levels.size()) - 1;
    for (int y = area.top; y < area.bottom; ++y) {
        const float* focus = focusMap.At(area.left, y);
        for (int x = 0, end = 0; x < area.Width(); x = end) {
            for (end = x + 1; end < area.Width() && focus[end] == focus[x];)
                ++end;
            const float f = focus[x];
            const int below = std::max(0, int(std::ranges::lower_bound(levels, f) - levels.begin()) - 1);
            const int above = std::min(last, int(std::ranges::upper_bound(levels, f) - levels.begin()));
            for (int level = below; level <= above; ++level) {
                if (tents[level](f) != 0)
                    Include(boxes[level], {area.left + x, y, area.left + end, y + 1});
            }
        }
    }
    return boxes;
}

/// Writes the level's share into `levelWeights` over `box`; returns the box of the pixels that take at least the
/// least weight.
IntRect WeighLevel(const LevelTent& tent, const FloatPlane& focusMap, const IntRect& box, FloatPlane& levelWeights)
{
    IntRect weighty;
    for (int y = box.top; y < box.bottom; ++y) {
        const float* focus = focusMap.At(box.left, y);
        float* weights = levelWeights.At(box.left, y);
        for (int i = 0; i < box.Width(); ++i) {
            weights[i] = tent(focus[i]);
            if (weights[i] >= kLeastWeight)
                Include(weighty, {box.left + i, y, box.left + i + 1, y + 1});
        }
    }
    return weighty;
}

/// Writes the sector's share of the level into `weights` over `area`; returns the box of the pixels that take at least
/// the least weight.
IntRect WeighSector(const SectorTent& tent, const FloatPlane& levelWeights, const FloatPlane& directions,
                    const IntRect& area, FloatPlane& weights)
{
    IntRect box;
    for (int y = area.top; y < area.bottom; ++y) {
        const float* level = levelWeights.At(area.left, y);
        float* out = weights.At(area.left, y);
        for (int i = 0; i < area.Width(); ++i) {
            out[i] = tent(*directions.At(area.left + i, y)) * level[i];
            if (out[i] >= kLeastWeight)
                Include(box, {area.left + i, y, area.left + i + 1, y + 1});
        }
    }
    return box;
}

/// The spectra of the sources over their whole rectangle, made when a sector first asks for them. A sector whose own
/// transform would cover most of that rectangle is cheaper to convolve from them: its kernel is transformed once more,
/// but no source is.
class SharedSpectra {
public:
    explicit SharedSpectra(const FloatPlanes& sources) : m_sources(sources) {}

    /// Whether convolving from these spectra costs less than transforming the sources over `own` too.
    bool ServeBetter(const IntRect& own) const
    {
        const auto area = [](Vector2<int> size) {
            return double(FastTransformLength(size.x)) * double(FastTransformLength(size.y));
        };
        const auto channels = double(m_sources.size());
        return (1 + channels) * area(m_sources.front().rect.Size()) < (1 + 2 * channels) * area(own.Size());
    }

    FFTPlan& Plan()
    {
        Make();
        return *m_plan;
    }

    const FFTPlan::Spectrum& Of(std::size_t channel)
    {
        Make();
        return m_spectra[channel];
    }

private:
    void Make()
    {
        if (m_plan)
            return;
        m_plan.emplace(m_sources.front().rect.Size());
        for (const FloatPlane& source : m_sources)
            m_plan->Forward(source, m_spectra.emplace_back(m_plan->MakeSpectrum()));
    }

    const FloatPlanes& m_sources;
    std::optional<FFTPlan> m_plan;
    std::vector<FFTPlan::Spectrum> m_spectra;
};

} // namespace

void ConvolveLevelsBySector(const FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, ProgressUpdateSink& progress, const AbortTester& abortTester)
{
    for (FloatPlane& output : outputs)
        output.Fill(0);
    abortTester.ThrowIfAborted();

    const IntRect outputRect = outputs.front().rect;
    // Directions matter only to levels of several sectors, which the first level has if any has.
    const FloatPlane directions = bank.SectorCount(0) > 1 ? Directions(outputRect, bank.Centre()) : FloatPlane();
    const std::vector<IntRect> levelBoxes = LevelBoxes(bank, focusMap, outputRect.Intersection(focusMap.rect));
    FloatPlane levelWeights = MakeFloatPlane(outputRect);
    FloatPlane weights = MakeFloatPlane(outputRect);
    SharedSpectra shared(sources);
    ProgressUpdateSink* root = progress.RootSink();

    const int levels = bank.LevelCount();
    for (int level = 0; level < levels; ++level) {
        const int sectors = bank.SectorCount(level);
        abortTester.ThrowIfAborted();
        const double first = progress.MapProgress(double(level) / levels);
        const double last = progress.MapProgress(double(level + 1) / levels);

        const IntRect& levelBox = levelBoxes[level];
        const IntRect weightyBox =
            levelBox.IsEmpty() ? IntRect() : WeighLevel(LevelTent(bank, level), focusMap, levelBox, levelWeights);
        for (int sector = 0; sector < sectors && !levelBox.IsEmpty(); ++sector) {
            // A single sector takes the level's weights as they are.
            const IntRect box = sectors == 1 ? weightyBox
                                             : WeighSector(SectorTent(bank, level, sector), levelWeights, directions,
                                                           levelBox, weights);
            const FloatPlane& boxWeights = sectors == 1 ? levelWeights : weights;
            abortTester.ThrowIfAborted();
            if (box.IsEmpty())
                continue;

            // The transform covers the box and the reach of the turned kernel, so that nothing wraps into the box.
            const IntRect transformed = PaddedTransformRect(box, bank.ReachAt(level, bank.KernelAngle(level, sector)));
            const bool blurs = bank.Blurs(level);
            const bool fromShared = blurs && shared.ServeBetter(transformed);
            std::optional<FFTPlan> ownPlan;
            if (blurs && !fromShared)
                ownPlan.emplace(transformed.Size());
            FFTPlan* plan = fromShared ? &shared.Plan() : ownPlan ? &*ownPlan : nullptr;

            std::optional<FFTPlan::Spectrum> kernel;
            abortTester.ThrowIfAborted();
            if (plan)
                plan->Forward(bank.Kernel(level, sector), kernel.emplace(plan->MakeSpectrum()));
            abortTester.ThrowIfAborted();

            std::optional<FFTPlan::Spectrum> spectrum;
            FloatPlane result = MakeFloatPlane(box);
            for (std::size_t k = 0; k < outputs.size(); ++k) {
                abortTester.ThrowIfAborted();
                // Outside the sources the transformed plane holds 0.
                const FloatPlane source(sources[k], transformed.Intersection(sources[k].rect));
                if (fromShared) {
                    plan->BackwardProduct(shared.Of(k), *kernel, result);
                } else if (plan) {
                    if (!spectrum)
                        spectrum.emplace(plan->MakeSpectrum());
                    plan->Forward(source, *spectrum);
                    plan->BackwardProduct(*spectrum, *kernel, result);
                } else {
                    result.Fill(0);
                    result.CopyFrom(source, source.rect.Intersection(box));
                }
                HWY_DYNAMIC_DISPATCH(Accumulate)(result, boxWeights, outputs[k]);
            }

            abortTester.ThrowIfAborted();
            if (root)
                root->SetProgress(first + double(sector + 1) / sectors * (last - first));
        }
    }
}

#endif
