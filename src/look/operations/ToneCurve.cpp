#include "look/operations/ToneCurve.h"

#include "look/curves/ToneCurveText.h"
#include "look/operations/LookValues.h"
#include "look/operations/Spread.h"
#include "look/operations/WorkingImage.h"

#include <cstdlib>
#include <deque>
#include <mutex>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/ToneCurve.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// The samples that `intervals` was made of, read with linear interpolation. A value a little below 0, less than one
/// step, goes on along the first interval; further below, and above 1, the value is that of the end.
HWY_INLINE Floats InterpolateIntervals(const float* intervals, int size, Floats v)
{
    const Floats scaled = v * float(size - 1);
    const Floats position = Min(IfThenElseZero(scaled > -1.F, scaled), hn::Set(kFloatTag, float(size - 1)));
    const Ints index = Min(Truncate(position), hn::Set(kIntTag, size - 2));
    const Floats fraction = position - hn::ConvertTo(kFloatTag, index);
#if HWY_TARGET == HWY_SCALAR
    const Floats start = LookUp(intervals, index + index);
    const Floats rise = LookUp(intervals + 1, index + index);
#else
    // Each interval is read as one 64-bit number, half the reads of two separate look-ups.
    constexpr hn::Half<decltype(kIntTag)> kHalfTag;
    constexpr hn::Rebind<std::int64_t, decltype(kHalfTag)> kWideTag;
    constexpr hn::Rebind<std::uint64_t, decltype(kHalfTag)> kPairTag;
    const auto* pairs = reinterpret_cast<const std::uint64_t*>(intervals);
    const auto pairsAt = [&](auto half) {
        return hn::BitCast(kFloatTag, hn::GatherIndex(kPairTag, pairs, hn::PromoteTo(kWideTag, half)));
    };
    const Floats lower = pairsAt(hn::LowerHalf(kHalfTag, index));
    const Floats upper = pairsAt(hn::UpperHalf(kHalfTag, index));
    const Floats start = hn::ConcatEven(kFloatTag, upper, lower);
    const Floats rise = hn::ConcatOdd(kFloatTag, upper, lower);
#endif
    return start + rise * fraction;
}

/// What the table of the identity gives, without reading it.
void LookUpIdentity(OVImageBuffer& image)
{
    constexpr float kStep = 1.F / (ToneCurveTable::kSize - 1);
    const auto identity = [](Floats v) { return IfThenElseZero(v > -kStep, Min(v, hn::Set(kFloatTag, 1.F))); };
    for (const Run run : Runs(image.rect))
        UpdateColors(image, run, identity);
}

void LookUpTones(const ToneCurveTable& table, OVImageBuffer& image)
{
    const auto curve = [&](int channel, Floats v) {
        return InterpolateIntervals((*table.intervals)[channel].data(), table.kSize, v);
    };
    for (const Run run : Runs(image.rect)) {
        if (table.channels.size() == 1) {
            StoreChannel(curve(0, LoadChannel(image, run)), image, run);
        } else {
            const Rgb color = LoadRgb(image, run);
            StoreRgb({curve(0, color.r), curve(1, color.g), curve(2, color.b)}, image, run);
        }
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(LookUpTones);
HWY_EXPORT(LookUpIdentity);

namespace {

ToneCurveModel PushedToneCurve(const MediaParams& params)
{
    ToneCurveModel model = ToneCurveFromParameters(params);
    CurveAdjustments adjustments = model.Adjustments(kMasterCurve);
    const float contrast = adjustments.contrast + PushProcessingFactor(params);
    adjustments.contrast = std::isnan(contrast) ? 0 : std::clamp(contrast, -1.F, 1.F);
    model.SetAdjustments(kMasterCurve, adjustments);
    return model;
}

/// The master curve, after that of `channel` if that is another one, at sample `i`.
float SampleCurve(const ToneCurveModel& model, int channel, int i)
{
    const float tone = float(i) / (ToneCurveTable::kSize - 1);
    return model.Evaluate(kMasterCurve, channel == kMasterCurve ? tone : model.Evaluate(channel, tone));
}

/// The samples of each of `channels`, shared out between `threads`. A model fits each curve as it is first read, so
/// every curve that the samples read is read once here first.
std::vector<std::vector<float>> SampleCurves(const ToneCurveModel& model, const std::vector<int>& channels, int threads)
{
    for (const int channel : channels)
        SampleCurve(model, channel, 0);
    std::vector<std::vector<float>> samples(channels.size(), std::vector<float>(ToneCurveTable::kSize));
    constexpr int kLeastSamples = 1000;
    const Spread spread(threads);
    spread(int(channels.size()) * ToneCurveTable::kSize, kLeastSamples, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const auto [channel, sample] = std::div(i, ToneCurveTable::kSize);
            samples[std::size_t(channel)][std::size_t(sample)] =
                SampleCurve(model, channels[std::size_t(channel)], sample);
        }
    });
    return samples;
}

/// Each channel's intervals, as `ToneCurveTable::intervals` holds them.
std::shared_ptr<const std::vector<std::vector<float>>> IntervalsOf(const std::vector<std::vector<float>>& channels)
{
    auto all = std::make_shared<std::vector<std::vector<float>>>();
    for (const std::vector<float>& samples : channels) {
        std::vector<float>& intervals = all->emplace_back();
        intervals.reserve(2 * (samples.size() - 1));
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            intervals.push_back(samples[i]);
            intervals.push_back(samples[i + 1] - samples[i]);
        }
    }
    return all;
}

/// Everything that a table is sampled from: the channels, and the points and adjustments of every curve.
struct ToneTableKey {
    std::vector<int> channels;
    std::array<std::pair<ToneCurveModel::PointMap, CurveAdjustments>, kToneCurveChannels> curves;

    ToneTableKey(const ToneCurveModel& model, std::initializer_list<int> sampled) : channels(sampled)
    {
        for (int channel = 0; channel < kToneCurveChannels; ++channel)
            curves[channel] = {model.Points(channel), model.Adjustments(channel)};
    }

    bool operator==(const ToneTableKey&) const = default;
};

/// The tables of the last few looks. Moving any other slider leaves the curve as it was, and the render that follows
/// need not wait for its table again.
class ToneTableCache {
public:
    ToneCurveTable Get(const ToneCurveModel& model, std::initializer_list<int> channels, int threads)
    {
        ToneTableKey key(model, channels);
        {
            const std::lock_guard lock(m_mutex);
            if (const auto found = std::ranges::find(m_entries, key, &Entry::key); found != m_entries.end())
                return found->table;
        }

        ToneCurveTable table;
        table.channels = SampleCurves(model, std::vector<int>(channels), threads);
        table.intervals = IntervalsOf(table.channels);

        const std::lock_guard lock(m_mutex);
        if (m_entries.size() == kEntries)
            m_entries.pop_back();
        m_entries.push_front({std::move(key), table});
        return table;
    }

private:
    static constexpr size_t kEntries = 4;

    struct Entry {
        ToneTableKey key;
        ToneCurveTable table;
    };

    std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

/// Writes the samples of `samples` over the ramp, whose channels they match.
void FillRamp(const ToneCurveTable& samples, const RenderBlockContext& context, ProgressUpdateSink& progress,
              OVImageBuffer& ramp)
{
    const int width = std::min(ramp.rect.Width(), int(ToneCurveTable::kSize));
    const int channels = std::min(ramp.organization.colorChannels, int(samples.channels.size()));
    for (int y = ramp.rect.top; y < ramp.rect.bottom; ++y) {
        context.abortTester->ThrowIfAborted();
        for (int i = 0; i < width; ++i) {
            float* pixel = ramp.At<float>(ramp.rect.left + i, y);
            for (int c = 0; c < channels; ++c)
                pixel[c] = samples.channels[c][i];
        }
        progress.SetProgress(double(y + 1 - ramp.rect.top) / ramp.rect.Height());
    }
}

/// A table that no look has made yet is sampled on `threads` at once.
ToneCurveTable BuildToneTable(const MediaParams& params, std::initializer_list<int> channels, int threads = 1)
{
    static ToneTableCache cache;
    const ToneCurveModel model = PushedToneCurve(params);
    return model.IsIdentity() ? ToneCurveTable() : cache.Get(model, channels, threads);
}

} // namespace

ToneCurveTable BuildGrayToneTable(const MediaParams& params)
{
    return BuildToneTable(params, {kMasterCurve});
}

ToneCurveTable BuildColorToneTable(const MediaParams& params)
{
    return BuildToneTable(params, {1, 2, 3});
}

void BuildGrayToneTable(const RenderBlockContext& context, ProgressUpdateSink& progress, OVImageBuffer& table)
{
    if (const ToneCurveTable samples = BuildToneTable(*context.params, {kMasterCurve}, context.partCount);
        !samples.channels.empty())
        FillRamp(samples, context, progress, table);
}

void BuildColorToneTable(const RenderBlockContext& context, ProgressUpdateSink& progress, OVImageBuffer& table)
{
    if (const ToneCurveTable samples = BuildToneTable(*context.params, {1, 2, 3}, context.partCount);
        !samples.channels.empty())
        FillRamp(samples, context, progress, table);
}

std::shared_ptr<OVImageBuffer> MakeToneRamp(const PixelOrganization& organization, int count)
{
    PixelOrganization channels = organization;
    channels.hasAlpha = false;
    auto ramp = std::make_shared<OVImageBuffer>(channels, IntRect(0, 0, count, 1), int(sizeof(float)));
    for (int i = 0; i < count; ++i)
        std::fill_n(ramp->At<float>(i, 0), channels.colorChannels, float(i) / float(count - 1));
    return ramp;
}

ToneCurveTable ToneCurveTable::FromRamp(const OVImageBuffer& ramp)
{
    const int width = ramp.rect.Width();
    ToneCurveTable table;
    bool identity = true;
    for (int c = 0; c < ramp.organization.colorChannels; ++c) {
        std::vector<float>& samples = table.channels.emplace_back(width);
        for (int i = 0; i < width; ++i) {
            samples[i] = ramp.At<float>(ramp.rect.left + i, ramp.rect.top)[c];
            identity = identity && samples[i] == float(i) / float(width - 1);
        }
    }
    if (width != kSize)
        throw RenderException();
    if (identity)
        return {};
    table.intervals = IntervalsOf(table.channels);
    return table;
}

void ApplyToneCurve(const ToneCurveTable& table, OVImageBuffer& image)
{
    if (table.channels.empty()) {
        HWY_DYNAMIC_DISPATCH(LookUpIdentity)(image);
    } else if (!table.intervals) {
        // A table made of samples alone.
        ToneCurveTable whole = table;
        whole.intervals = IntervalsOf(table.channels);
        HWY_DYNAMIC_DISPATCH(LookUpTones)(whole, image);
    } else {
        HWY_DYNAMIC_DISPATCH(LookUpTones)(table, image);
    }
}

#endif
