#include "look/lensblur/convolution/LayeredConvolution.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/lensblur/convolution/LayeredConvolution.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

// Where the processor loads and stores part of a vector without touching memory beyond it, the last run of a row
// takes those in place of lane by lane copies: the rows of a level are short, so that most of them end in one.
#undef LOOK_PARTIAL_VECTORS
#if HWY_TARGET <= HWY_AVX2
#define LOOK_PARTIAL_VECTORS 1
#else
#define LOOK_PARTIAL_VECTORS 0
#endif

/// `count` values from `first` on, up to a vector of them, 0 beyond them.
HWY_INLINE Floats LoadRow(const float* first, int count)
{
    if (HWY_LIKELY(count == kLanes))
        return hn::LoadU(kFloatTag, first);
#if LOOK_PARTIAL_VECTORS
    return hn::MaskedLoad(hn::FirstN(kFloatTag, count), kFloatTag, first);
#else
    return LoadStrided(first, 1, count);
#endif
}

/// The first `count` lanes of `v` from `first` on.
HWY_INLINE void StoreRow(Floats v, float* first, int count)
{
#if LOOK_PARTIAL_VECTORS
    if (HWY_LIKELY(count == kLanes))
        hn::StoreU(v, kFloatTag, first);
    else
        hn::BlendedStore(v, hn::FirstN(kFloatTag, count), kFloatTag, first);
#else
    StoreFloats(v, first, count);
#endif
}

/// Adds `weight` times `result` to `output` over `count` pixels of a row, holding each sum to 0..1. Where the weight
/// is 0 the sum stays as it is, so those pixels are not touched.
void AccumulateRow(const float* result, const float* weights, float* output, int count)
{
    for (int x = 0; x < count; x += kLanes) {
        const int n = std::min(kLanes, count - x);
        const Floats weight = LoadRow(weights + x, n);
        if (AllTrue(kFloatTag, weight == Zero(kFloatTag)))
            continue;
        StoreRow(Clamp01(LoadRow(output + x, n) + weight * LoadRow(result + x, n)), output + x, n);
    }
}

HWY_INLINE Floats VectorRamp(Floats value, float low, float high)
{
    const Floats between = (value - Splat(low)) / Splat(high - low);
    return IfThenElse(value < Splat(low), Zero(kFloatTag), IfThenElse(value >= Splat(high), Splat(1.F), between));
}

/// As `AccumulateRow`, with the weights of a level of one sector, which its tent gives for the focus of each pixel.
/// In `ranged` outputs, of a range of levels that does not start from the first, every pixel that takes nothing of the
/// level keeps its value, whatever it holds. There with `leaveRising`, for the first level of the range, a pixel whose
/// focus lies on the tent's rising edge, between the level below and this one, receives what the level adds to it as
/// it is, unclamped.
void AccumulateLevelRow(const float* result, const float* focusRow, Vector2<float> rise, Vector2<float> fall,
                        bool ranged, bool leaveRising, float* output, int count)
{
    for (int x = 0; x < count; x += kLanes) {
        const int n = std::min(kLanes, count - x);
        const Floats focus = LoadRow(focusRow + x, n);
        const Floats weight = VectorRamp(focus, rise.x, rise.y) - VectorRamp(focus, fall.x, fall.y);
        if (AllTrue(kFloatTag, weight == Zero(kFloatTag)))
            continue;
        if (!ranged) {
            StoreRow(Clamp01(LoadRow(output + x, n) + weight * LoadRow(result + x, n)), output + x, n);
            continue;
        }
        const Floats before = LoadRow(output + x, n);
        const Floats added = weight * LoadRow(result + x, n);
        const auto rising = And(focus > Splat(rise.x), focus < Splat(rise.y));
        const Floats sum = leaveRising ? IfThenElse(rising, added, Clamp01(before + added)) : Clamp01(before + added);
        StoreRow(IfThenElse(weight == Zero(kFloatTag), before, sum), output + x, n);
    }
}

/// Writes the level's share of each pixel of `box` into `levelWeights`: its tent over the focus.
void WeighLevel(const FloatPlane& focusMap, Vector2<float> rise, Vector2<float> fall, const IntRect& box,
                FloatPlane& levelWeights)
{
    for (const Run run : Runs(box)) {
        const Floats focus = LoadChannel(focusMap, run);
        StoreChannel(VectorRamp(focus, rise.x, rise.y) - VectorRamp(focus, fall.x, fall.y), levelWeights, run);
    }
}

/// Writes into `weights` over `area` the share of a sector of `width` radians from `start` on, of the level's share
/// in `levelWeights`: a tent over the direction, taken modulo a half turn. Returns the box of the pixels that take at
/// least `least`.
IntRect WeighSector(float start, float width, float least, const FloatPlane& levelWeights, const FloatPlane& directions,
                    const IntRect& area, FloatPlane& weights)
{
    constexpr float kHalfTurn = 3.1415927F;
    const float upEnd = width + 1e-7F;
    const float downEnd = 2 * width + 1e-7F;
    const float downWidth = downEnd - width;
    IntRect box;
    HWY_ALIGN float lanes[kLanes];
    for (const Run run : Runs(area)) {
        Floats apart = LoadChannel(directions, run) - Splat(start);
        apart = IfThenElse(apart < Zero(kFloatTag), apart + Splat(kHalfTurn),
                           IfThenElse(apart >= Splat(kHalfTurn), apart - Splat(kHalfTurn), apart));
        const Floats up =
            IfThenElse(apart < Splat(-1e-7F), Zero(kFloatTag),
                       IfThenElse(apart >= Splat(width), Splat(1.F), (apart + Splat(1e-7F)) / Splat(upEnd)));
        const Floats down =
            IfThenElse(apart < Splat(width), Zero(kFloatTag),
                       IfThenElse(apart >= Splat(downEnd), Splat(1.F), (apart - Splat(width)) / Splat(downWidth)));
        const Floats weight = (up - down) * LoadChannel(levelWeights, run);
        StoreChannel(weight, weights, run);
        if (AllFalse(kFloatTag, And(weight >= Splat(least), FirstN(kFloatTag, run.count))))
            continue;
        hn::Store(weight, kFloatTag, lanes);
        int first = 0;
        while (!(lanes[first] >= least))
            ++first;
        int last = run.count - 1;
        while (!(lanes[last] >= least))
            --last;
        const IntRect reached(run.x + first, run.y, run.x + last + 1, run.y + 1);
        box = box.IsEmpty() ? reached
                            : IntRect(std::min(box.left, reached.left), std::min(box.top, reached.top),
                                      std::max(box.right, reached.right), std::max(box.bottom, reached.bottom));
    }
    return box;
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(AccumulateRow);
HWY_EXPORT(AccumulateLevelRow);
HWY_EXPORT(WeighLevel);
HWY_EXPORT(WeighSector);

#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/LevelTent.h"
#include "look/lensblur/convolution/PartConvolution.h"

#include <optional>

namespace {

constexpr float kHalfTurn = 3.1415927F;

/// A sector's transform covers the box of the pixels that take at least this much of it. Those outside the box take
/// nothing of it, so that a sector whose weights fade out far away does not cost a transform of all of it.
constexpr float kLeastWeight = 0.001F;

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

/// The spectra of the sources over their whole rectangle, made when a sector first asks for them. A sector whose own
/// transform would cover most of that rectangle is cheaper to convolve from them: its kernel is transformed once more,
/// but no source is. Which serves better depends on the channels of the whole picture, also where each has a task of
/// its own, so that every channel is transformed alike.
class SharedSpectra {
public:
    SharedSpectra(const std::vector<PlaneRows>& sources, int channelCount, FFTPlan::Scratch& scratch)
        : m_sources(sources), m_channelCount(channelCount), m_scratch(scratch)
    {}

    /// What a level or a sector costs convolved from these spectra once they are made (the kernel's transform, and one
    /// back for each channel), and by plans of its own whose transforms cost `ownCost` (`ConvolutionCost`: the
    /// kernel's, and each channel's there and back).
    double SharedCost() const { return (1 + double(m_channelCount)) * ConvolutionCost(m_sources.front().rect.Size()); }
    double OwnCost(double ownCost) const { return (1 + 2 * double(m_channelCount)) * ownCost; }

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

    /// Lets the spectra go, once no sector asks for them any more.
    void Release()
    {
        m_spectra.clear();
        m_plan.reset();
    }

private:
    void Make()
    {
        if (m_plan)
            return;
        m_plan.emplace(m_sources.front().rect.Size(), &m_scratch);
        for (const PlaneRows& source : m_sources)
            m_plan->Forward(source, m_spectra.emplace_back(m_plan->MakeSpectrum()));
    }

    const std::vector<PlaneRows>& m_sources;
    int m_channelCount;
    FFTPlan::Scratch& m_scratch;
    std::optional<FFTPlan> m_plan;
    std::vector<FFTPlan::Spectrum> m_spectra;
};

/// Convolves a range of levels of a part into its outputs, which hold 0 to begin with, and reports after each level
/// or each of its sectors.
class LevelConvolution {
public:
    LevelConvolution(const std::vector<PlaneRows>& sources, FloatPlanes& outputs, PartConvolution& part,
                     ProgressUpdateSink& progress, const AbortTester& abortTester, LevelRange range)
        : m_sources(sources), m_outputs(outputs), m_part(part), m_bank(part.Bank()), m_focusMap(part.FocusMap()),
          m_progress(progress), m_abortTester(abortTester), m_outputRect(outputs.front().rect),
          // Directions matter only to levels of several sectors, which the first level has if any has.
          m_sectored(m_bank.SectorCount(0) > 1),
          m_directions(m_sectored ? Directions(m_outputRect, m_bank.Centre()) : FloatPlane()),
          m_levelBoxes(part.Boxes()), m_levelWeights(m_sectored ? MakeFloatPlane(m_outputRect) : FloatPlane()),
          m_weights(m_sectored ? MakeFloatPlane(m_outputRect) : FloatPlane()),
          m_shared(sources, part.ChannelCount(), m_scratch), m_root(progress.RootSink()),
          m_firstLevel(std::clamp(range.first, 0, m_bank.LevelCount())),
          m_endLevel(std::clamp(range.end, m_firstLevel, m_bank.LevelCount())), m_levels(m_endLevel - m_firstLevel)
    {}

    void Run()
    {
        const std::vector<const PartConvolution::LevelGroup*> groupAt = GroupsByStart();
        for (int level = m_firstLevel; level < m_endLevel; ++level) {
            if (m_bank.SectorCount(level) == 1)
                m_shared.Release();
            if (const PartConvolution::LevelGroup* group = groupAt[level]) {
                level = ConvolveGroup(*group, level) - 1;
            } else {
                // A level of its own keeps no spectrum of the sources.
                m_groupSpectra.clear();
                m_groupSpectrumBytes = 0;
                ConvolveLevel(level);
            }
        }
    }

private:
    /// The spectra of the part's whole source serve the sectors of levels that are many, each asking for them where
    /// they serve it better; they go with the first level of one sector. Levels of one sector that lie close together
    /// share the transforms of their pieces' sources instead. A group reaches into the range from where it starts, or
    /// from the range's first level: it is found at that level.
    std::vector<const PartConvolution::LevelGroup*> GroupsByStart() const
    {
        std::vector<const PartConvolution::LevelGroup*> groupAt(m_bank.LevelCount(), nullptr);
        if (!m_sectored) {
            for (const PartConvolution::LevelGroup& group : m_part.Groups()) {
                if (group.end - group.first > 1 && group.end > m_firstLevel && group.first < m_endLevel)
                    groupAt[std::max(group.first, m_firstLevel)] = &group;
            }
        }
        return groupAt;
    }

    /// Convolves the levels of `group` from `level` on, within the range, piece by piece, each piece's sources
    /// transformed once for all of them. Returns the end of the levels done.
    int ConvolveGroup(const PartConvolution::LevelGroup& group, int level)
    {
        const int groupEnd = std::min(group.end, m_endLevel);
        for (const IntRect& piece : group.pieces) {
            const IntRect transformed = PaddedTransformRect(piece, group.reach);
            FFTPlan plan(transformed.Size(), &m_scratch);
            std::vector<int> members;
            std::vector<IntRect> rects;
            for (int member = level; member < groupEnd; ++member) {
                const IntRect rect = piece.Intersection(m_levelBoxes[member].weighty);
                if (!rect.IsEmpty()) {
                    members.push_back(member);
                    rects.push_back(rect);
                }
            }
            if (members.empty())
                continue;
            if (plan.ConvolvesEachWithinASpectrum(rects)) {
                ConvolveGroupPiece(plan, transformed, members, rects);
                continue;
            }
            TransformGroupSources(plan, transformed);
            for (int member = level; member < groupEnd; ++member)
                AccumulateGroupMember(plan, piece, member);
        }
        m_abortTester.ThrowIfAborted();
        if (m_root)
            m_root->SetProgress(m_progress.MapProgress(double(groupEnd - m_firstLevel) / m_levels));
        return groupEnd;
    }

    /// Adds what the levels `members` of a group give the pixels of `rects`, their parts of a piece that take from
    /// them: each source over `transformed` is transformed once and brought back by every member's kernel at once,
    /// where that takes no more memory than its spectrum.
    void ConvolveGroupPiece(FFTPlan& plan, const IntRect& transformed, const std::vector<int>& members,
                            const std::vector<IntRect>& rects)
    {
        // No spectrum of the sources is kept for the pieces that follow.
        m_groupSpectra.clear();
        m_groupSpectrumBytes = 0;
        std::vector<FFTPlan::Spectrum> kernels;
        std::vector<LevelTent> tents;
        for (std::size_t i = 0; i < members.size(); ++i) {
            m_abortTester.ThrowIfAborted();
            kernels.push_back(m_part.KernelSpectrum(members[i], 0, plan));
            tents.emplace_back(m_bank, members[i]);
        }
        for (std::size_t k = 0; k < m_outputs.size(); ++k) {
            m_abortTester.ThrowIfAborted();
            std::vector<FFTPlan::Product> products;
            for (std::size_t i = 0; i < members.size(); ++i) {
                products.push_back({&kernels[i], rects[i], [&, i, k](int y, const float* values) {
                                        const auto [left, right] = m_levelBoxes[members[i]].Columns(y, rects[i]);
                                        if (left < right) {
                                            HWY_DYNAMIC_DISPATCH(AccumulateLevelRow)
                                            (values + (left - rects[i].left), m_focusMap.At(left, y), tents[i].Rise(),
                                             tents[i].Fall(), m_firstLevel > 0, members[i] == m_firstLevel,
                                             m_outputs[k].At(left, y), right - left);
                                        }
                                    }});
            }
            plan.ConvolveEach(m_sources[k].Within(transformed), products);
        }
    }

    /// The spectra of the sources over `transformed`, one for each output, in memory that the next pieces take over
    /// while they need about as much; a piece that needs less than half of it takes its own.
    void TransformGroupSources(FFTPlan& plan, const IntRect& transformed)
    {
        if (m_groupSpectrumBytes < plan.SpectrumBytes() || m_groupSpectrumBytes / 2 > plan.SpectrumBytes()) {
            m_groupSpectra.clear();
            m_groupSpectrumBytes = plan.SpectrumBytes();
        }
        for (std::size_t k = 0; k < m_outputs.size(); ++k) {
            m_abortTester.ThrowIfAborted();
            if (m_groupSpectra.size() == k)
                m_groupSpectra.push_back(plan.MakeSpectrum());
            plan.Forward(m_sources[k].Within(transformed), m_groupSpectra[k]);
        }
    }

    /// Adds what the level `member` of a group gives the pixels of `piece` that take from it.
    void AccumulateGroupMember(FFTPlan& plan, const IntRect& piece, int member)
    {
        const PartConvolution::LevelBoxes& boxes = m_levelBoxes[member];
        const IntRect rect = piece.Intersection(boxes.weighty);
        if (rect.IsEmpty())
            return;
        const LevelTent tent(m_bank, member);
        m_abortTester.ThrowIfAborted();
        const FFTPlan::Spectrum kernel = m_part.KernelSpectrum(member, 0, plan);
        for (std::size_t k = 0; k < m_outputs.size(); ++k) {
            m_abortTester.ThrowIfAborted();
            plan.BackwardProduct(m_groupSpectra[k], kernel, rect, [&](int y, const float* values) {
                const auto [left, right] = boxes.Columns(y, rect);
                if (left < right) {
                    HWY_DYNAMIC_DISPATCH(AccumulateLevelRow)
                    (values + (left - rect.left), m_focusMap.At(left, y), tent.Rise(), tent.Fall(), m_firstLevel > 0,
                     member == m_firstLevel, m_outputs[k].At(left, y), right - left);
                }
            });
        }
    }

    /// Convolves one level that no group holds, sector by sector.
    void ConvolveLevel(int level)
    {
        const int sectors = m_bank.SectorCount(level);
        m_abortTester.ThrowIfAborted();
        const double first = m_progress.MapProgress(double(level - m_firstLevel) / m_levels);
        const double last = m_progress.MapProgress(double(level - m_firstLevel + 1) / m_levels);

        const IntRect& levelBox = m_levelBoxes[level].reached;
        const LevelTent tent(m_bank, level);
        if (sectors > 1 && !levelBox.IsEmpty())
            HWY_DYNAMIC_DISPATCH(WeighLevel)(m_focusMap, tent.Rise(), tent.Fall(), levelBox, m_levelWeights);
        // A sector's tent rises over the half of the sector before its middle, and falls over the half after it.
        const auto width = static_cast<float>(3.141592654 / sectors);
        for (int sector = 0; sector < sectors && !levelBox.IsEmpty(); ++sector) {
            // A single sector takes the level's weights as they are.
            const IntRect box = sectors == 1
                                    ? m_levelBoxes[level].weighty
                                    : HWY_DYNAMIC_DISPATCH(WeighSector)(m_bank.SectorDirection(level, sector) - width,
                                                                        width, kLeastWeight, m_levelWeights,
                                                                        m_directions, levelBox, m_weights);
            m_abortTester.ThrowIfAborted();
            if (box.IsEmpty())
                continue;
            ConvolveSector(level, sector, box, tent);
            m_abortTester.ThrowIfAborted();
            if (m_root)
                m_root->SetProgress(first + double(sector + 1) / sectors * (last - first));
        }
    }

    /// Convolves one sector of a level over `box`, the pixels that take from it.
    void ConvolveSector(int level, int sector, const IntRect& box, const LevelTent& tent)
    {
        // A transform covers a box and the reach of the turned kernel, so that nothing wraps into the box. A level of
        // one sector may be cut into pieces, each transformed on its own.
        const int sectors = m_bank.SectorCount(level);
        const Vector2<int> reach = m_bank.ReachAt(level, m_bank.KernelAngle(level, sector));
        const bool blurs = m_bank.Blurs(level);
        const double ownCost =
            sectors == 1 ? m_levelBoxes[level].piecesCost : ConvolutionCost(PaddedTransformRect(box, reach).Size());
        const bool fromShared = blurs && sectors > 1 && m_shared.SharedCost() < m_shared.OwnCost(ownCost);
        const std::vector<IntRect> whole{box};
        const std::vector<IntRect>& pieces = sectors == 1 && blurs && !fromShared ? m_levelBoxes[level].pieces : whole;
        for (const IntRect& piece : pieces) {
            const IntRect transformed = PaddedTransformRect(piece, reach);
            std::optional<FFTPlan> ownPlan;
            if (blurs && !fromShared)
                ownPlan.emplace(transformed.Size(), &m_scratch);
            FFTPlan* plan = fromShared ? &m_shared.Plan() : ownPlan ? &*ownPlan : nullptr;

            // A channel that waits for the kernel's spectrum transforms its source's rows meanwhile.
            std::optional<FFTPlan::Spectrum> kernel;
            bool rowsTaken = false;
            const auto takeRows = [&] {
                ownPlan->TakeRows(m_sources.front().Within(transformed));
                rowsTaken = true;
            };
            m_abortTester.ThrowIfAborted();
            if (plan) {
                kernel.emplace(m_part.KernelSpectrum(
                    level, sector, *plan, ownPlan && m_outputs.size() == 1 ? takeRows : std::function<void()>()));
            }
            m_abortTester.ThrowIfAborted();
            AccumulatePiece(level, piece, transformed, tent, plan, fromShared, kernel, rowsTaken);
        }
    }

    /// Convolves the sources by the sector's `kernel` over `piece`, by `plan` (none for a level that does not blur),
    /// and adds the result into the outputs row by row, as the transform gives it; of a level of one sector, only the
    /// pixels of each row that take anything of it.
    void AccumulatePiece(int level, const IntRect& piece, const IntRect& transformed, const LevelTent& tent,
                         FFTPlan* plan, bool fromShared, const std::optional<FFTPlan::Spectrum>& kernel, bool rowsTaken)
    {
        const int sectors = m_bank.SectorCount(level);
        FloatPlane result;
        for (std::size_t k = 0; k < m_outputs.size(); ++k) {
            m_abortTester.ThrowIfAborted();
            const auto accumulate = [&](int y, const float* values) {
                if (sectors == 1) {
                    const auto [left, right] = m_levelBoxes[level].Columns(y, piece);
                    if (left >= right)
                        return;
                    HWY_DYNAMIC_DISPATCH(AccumulateLevelRow)
                    (values + (left - piece.left), m_focusMap.At(left, y), tent.Rise(), tent.Fall(), m_firstLevel > 0,
                     level == m_firstLevel, m_outputs[k].At(left, y), right - left);
                } else {
                    HWY_DYNAMIC_DISPATCH(AccumulateRow)
                    (values, m_weights.At(piece.left, y), m_outputs[k].At(piece.left, y), piece.Width());
                }
            };
            // Outside the sources the transformed plane holds 0.
            const PlaneRows source = m_sources[k].Within(transformed);
            if (fromShared) {
                plan->BackwardProduct(m_shared.Of(k), *kernel, piece, accumulate);
            } else if (plan && rowsTaken && k == 0) {
                plan->ConvolveTakenRows(*kernel, piece, accumulate);
            } else if (plan) {
                plan->Convolve(source, *kernel, piece, accumulate);
            } else {
                if (result.rect.IsEmpty())
                    result = MakeFloatPlane(piece);
                result.Fill(0);
                const IntRect held = source.rect.Intersection(piece);
                for (int y = held.top; y < held.bottom; ++y)
                    source.read(y, held.left, held.Width(), result.At(held.left, y));
                for (int y = piece.top; y < piece.bottom; ++y)
                    accumulate(y, result.At(piece.left, y));
            }
        }
    }

    const std::vector<PlaneRows>& m_sources;
    FloatPlanes& m_outputs;
    PartConvolution& m_part;
    const KernelBank& m_bank;
    const FloatPlane& m_focusMap;
    ProgressUpdateSink& m_progress;
    const AbortTester& m_abortTester;
    const IntRect m_outputRect;
    const bool m_sectored;
    const FloatPlane m_directions;
    const std::vector<PartConvolution::LevelBoxes>& m_levelBoxes;
    FloatPlane m_levelWeights;
    FloatPlane m_weights;
    /// The plans of the levels take their work memory in turn. Where sectors take turns with the spectra of the
    /// whole part, it stays as large as those; else it follows the plans' sizes down.
    FFTPlan::Scratch m_scratch{!m_sectored};
    SharedSpectra m_shared;
    ProgressUpdateSink* m_root;
    const int m_firstLevel;
    const int m_endLevel;
    const int m_levels;
    /// The spectra of a group's piece, one for each output, in memory that the next pieces take over.
    std::vector<FFTPlan::Spectrum> m_groupSpectra;
    std::size_t m_groupSpectrumBytes = 0;
};

} // namespace

void ConvolveLevelsBySector(const FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, ProgressUpdateSink& progress, const AbortTester& abortTester)
{
    PartConvolution part(bank, focusMap, outputs.front().rect, int(sources.size()), 1);
    ConvolveLevelsBySector(RowsOf(sources), outputs, part, progress, abortTester, {});
}

void ConvolveLevelsBySector(const std::vector<PlaneRows>& sources, FloatPlanes& outputs, PartConvolution& part,
                            ProgressUpdateSink& progress, const AbortTester& abortTester, LevelRange range)
{
    for (FloatPlane& output : outputs)
        output.Fill(0);
    abortTester.ThrowIfAborted();
    LevelConvolution(sources, outputs, part, progress, abortTester, range).Run();
}

IntRect RangeArea(PartConvolution& part, LevelRange range)
{
    const KernelBank& bank = part.Bank();
    const std::vector<PartConvolution::LevelBoxes>& boxes = part.Boxes();
    IntRect area;
    for (int level = std::max(range.first, 0); level < std::min(range.end, bank.LevelCount()); ++level) {
        // A level of one sector adds to the pixels that take its least weight; the sectors of others to some of
        // those that take anything of it.
        const IntRect& box = bank.SectorCount(level) == 1 ? boxes[level].weighty : boxes[level].reached;
        area = area.IsEmpty() ? box : box.IsEmpty() ? area : area.Union(box);
    }
    return area;
}

FloatPlane MakeRangePlane(PartConvolution& part, LevelRange range)
{
    const IntRect area = RangeArea(part, range);
    const IntRect& whole = part.OutputRect();
    return MakeFloatPlane(area.IsEmpty() ? IntRect(whole.left, whole.top, whole.left + 1, whole.top + 1) : area);
}

void FoldLevelRange(FloatPlane& output, const FloatPlane& later, const FloatPlane& focusMap)
{
    // A pixel takes from no more than two ranges, and holds 0 from every other; the first range's output holds 0
    // where it takes nothing of it. Adding in any order then gives the sum of the two, to the bit.
    const IntRect rect = later.rect.Intersection(output.rect).Intersection(focusMap.rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        const float* in = later.At(rect.left, y);
        float* out = output.At(rect.left, y);
        for (int i = 0; i < rect.Width(); ++i)
            out[i] += in[i];
    }
}

void ClampFoldedRanges(FloatPlane& output, const FloatPlane& focusMap)
{
    // Only the sums of a level of one range and the first of the next can lie beyond 0..1; every other pixel holds a
    // value that one range has held to it already.
    const IntRect rect = output.rect.Intersection(focusMap.rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        float* out = output.At(rect.left, y);
        for (int i = 0; i < rect.Width(); ++i)
            out[i] = out[i] > 1.F ? 1.F : out[i] < 0.F ? 0.F : out[i];
    }
}

#endif
