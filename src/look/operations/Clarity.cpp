#include "look/operations/Clarity.h"

#include "look/operations/LookValues.h"
#include "look/operations/Spread.h"
#include "ovlib/image/Image.h"

#include <numbers>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/Clarity.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

using Plane = SingleChannelImage<float>;

/// Rows smoothed side by side: along one row every step has to wait for the one before.
constexpr int kRowGroup = 8;

/// How much of its neighbour a sample takes over, given the step in brightness beside it.
class Feedback {
public:
    Feedback(float spatialSigma, float rangeSigma)
        : m_edgeGain(spatialSigma / rangeSigma), m_scale(kSteps * (1.4142135F / spatialSigma) / kDecay)
    {}

    /// An exponential decay, in `kSteps` steps and cut off after the last.
    HWY_INLINE Floats Between(Floats a, Floats b) const
    {
        const Floats step = Floor((1.F + m_edgeGain * Abs(b - a)) * m_scale);
        return IfThenElseZero(step < kSteps, Exp2(step * (-kDecay / kSteps * std::numbers::log2e_v<float>)));
    }

private:
    static constexpr float kSteps = 1000;
    static constexpr float kDecay = 7;

    float m_edgeGain;
    float m_scale;
};

/// Writes the brightness of the pixels of `rect`.
void MeasureBrightness(const OVImageBuffer& image, const IntRect& rect, Plane& brightness)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (const Run run : Runs(RowOf(rect, y)))
            StoreChannel(Brightness(LoadRgb(image, run)), brightness, run);
    }
}

/// Writes, for the rows of `rows` but the last, the feedback of the step in brightness to the row below, from the
/// brightness of `rows`.
void MeasureDownWeights(const Plane& brightness, const IntRect& rows, const Feedback& feedback, Plane& weights)
{
    for (int y = rows.top; y + 1 < rows.bottom; ++y) {
        for (const Run run : Runs(RowOf(rows, y))) {
            const Run below{run.x, y + 1, run.count};
            StoreChannel(feedback.Between(LoadChannel(brightness, run), LoadChannel(brightness, below)), weights, run);
        }
    }
}

/// Smooths up to `kRowGroup` rows to the right and back. `weights` is scratch space of as many rows.
void SmoothAcross(Plane rows, const Feedback& feedback, Plane weights)
{
    const int width = rows.Width();
    const int height = rows.Height();
    if (width < 2)
        return;

    weights.rect.Offset(rows.rect.UpperLeft());
    for (const Run run : Runs({rows.rect.left, rows.rect.top, rows.rect.right - 1, rows.rect.bottom})) {
        const Run next{run.x + 1, run.y, run.count};
        StoreChannel(feedback.Between(LoadChannel(rows, run), LoadChannel(rows, next)), weights, run);
    }

    // A short group repeats its last row. That is harmless, since each column is read before any of it is written.
    float* values[kRowGroup];
    float* weight[kRowGroup];
    float previous[kRowGroup];
    for (int i = 0; i < kRowGroup; ++i) {
        const int y = rows.rect.top + std::min(i, height - 1);
        values[i] = rows.At(rows.rect.left, y);
        weight[i] = weights.At(rows.rect.left, y);
        weight[i][width - 1] = weight[i][width - 2];
        previous[i] = values[i][0];
    }

    const auto step = [&](int x, int weightX) {
        for (int i = 0; i < kRowGroup; ++i)
            previous[i] = values[i][x] + weight[i][weightX] * (previous[i] - values[i][x]);
        for (int i = 0; i < kRowGroup; ++i)
            values[i][x] = previous[i];
    };
    for (int x = 1; x < width; ++x)
        step(x, x);
    for (int x = width - 2; x >= 0; --x)
        step(x, x + 1);
}

void PullRowTowards(Plane& plane, int left, int right, int y, int neighbourY, const float* weights)
{
    float* row = plane.At(left, y);
    const float* neighbour = plane.At(left, neighbourY);
    for (int x = 0, width = right - left; x < width; ++x)
        row[x] += weights[x] * (neighbour[x] - row[x]);
}

/// The smoothing is kept in 16-bit codes of full scale 65535: finer than a code of the working data.
constexpr float kSmoothedScale = 65535;
constexpr hn::Rebind<std::uint16_t, decltype(kFloatTag)> kCodeTag;

HWY_INLINE Floats LoadSmoothed(const OVImageBuffer& smoothed, Run run)
{
    const std::uint16_t* first = smoothed.At<std::uint16_t>(run.x, run.y);
    if (HWY_LIKELY(run.count == kLanes))
        return hn::ConvertTo(kFloatTag, hn::PromoteTo(kIntTag, hn::LoadU(kCodeTag, first))) * (1 / kSmoothedScale);
    HWY_ALIGN float values[hn::MaxLanes(kFloatTag)] = {};
    for (int i = 0; i < run.count; ++i)
        values[i] = float(first[i]) * (1 / kSmoothedScale);
    return hn::Load(kFloatTag, values);
}

void StoreSmoothed(const Plane& smoothed, OVImageBuffer& codes)
{
    for (int y = codes.rect.top; y < codes.rect.bottom; ++y) {
        const float* values = smoothed.At(codes.rect.left, y);
        std::uint16_t* out = codes.At<std::uint16_t>(codes.rect.left, y);
        for (int x = 0, width = codes.Width(); x < width; ++x)
            out[x] = std::uint16_t(std::clamp(values[x] * kSmoothedScale + 0.5F, 0.F, kSmoothedScale));
    }
}

void AddDetail(float gain, const OVImageBuffer& smoothed, OVImageBuffer& image, const IntRect& columns, int y)
{
    for (const Run run : Runs(RowOf(columns, y))) {
        const Rgb color = LoadRgb(image, run);
        const Floats l = Brightness(color);
        const Floats detail = (gain * -0.3F * l + 1.2F * gain) *
                              ((l - 1.F) * 0.1F + ((l - LoadSmoothed(smoothed, run) + 1.F) * 0.95F - 0.9F));
        StoreRgb(Each(color, [&](Floats v) { return Clamp01(v + detail); }), image, run);
    }
}

/// Columns are shared out in blocks of this many: whole cache lines of every row, and few enough that a block of both
/// planes stays in the second-level cache from the walk down to the walk back up.
constexpr int kColumnBlock = 32;

/// The colours are read this many columns of a row group, or rows of a column block, at a time, into a small buffer.
constexpr int kColumnsRead = 256;
constexpr int kRowsRead = 64;

/// The view of `scratch`, which starts at the origin, that lies over `rect`.
Plane Over(const Plane& scratch, const IntRect& rect)
{
    Plane view(scratch, IntRect({0, 0}, rect.Size()));
    view.rect.Offset(rect.UpperLeft());
    return view;
}

/// The smoothing runs down and up every column, and across every row before that. Rows go their own way across, and
/// columns up and down, so each is shared out whole and the result is the same however it is shared. `colorsOf`
/// gives the colours of the pixels asked for, in `scratch` or elsewhere: rows across the picture, then columns down
/// it, where the brightness that the smoothing across has left is measured afresh for the steps down.
void SmoothBrightness(const ClaritySettings& settings, float radius, const ClarityColors& colorsOf, Plane& smoothed,
                      const AbortTester& abortTester, const Spread& spread)
{
    const IntRect rect = smoothed.rect;
    const Feedback feedback(radius, settings.rangeSigma);

    // Each group of rows is measured just before it is smoothed across, while it is in the cache.
    const int groups = (rect.Height() + kRowGroup - 1) / kRowGroup;
    spread(groups, 4, [&](int first, int last) {
        const Plane acrossWeights({0, 0, rect.Width(), kRowGroup});
        OVImageBuffer scratch;
        for (int group = first; group < last; ++group) {
            abortTester.ThrowIfAborted();
            const int y = rect.top + group * kRowGroup;
            const IntRect rows(rect.left, y, rect.right, std::min(y + kRowGroup, rect.bottom));
            for (int x = rows.left; x < rows.right; x += kColumnsRead) {
                const IntRect part(x, rows.top, std::min(x + kColumnsRead, rows.right), rows.bottom);
                MeasureBrightness(colorsOf(part, scratch), part, smoothed);
            }
            SmoothAcross(Plane(smoothed, rows), feedback, acrossWeights);
        }
    });

    // The last row takes the feedback of the step from the row above.
    const int blocks = (rect.Width() + kColumnBlock - 1) / kColumnBlock;
    spread(blocks, 1, [&](int first, int last) {
        const Plane weights({0, 0, kColumnBlock, rect.Height()});
        const Plane brightness({0, 0, kColumnBlock, kRowsRead + 1});
        OVImageBuffer scratch;
        for (int block = first; block < last; ++block) {
            abortTester.ThrowIfAborted();
            const int left = rect.left + block * kColumnBlock;
            const int right = std::min(left + kColumnBlock, rect.right);
            Plane stripWeights = Over(weights, {left, rect.top, right, rect.bottom});
            for (int y = rect.top; y < rect.bottom; y += kRowsRead) {
                // With the row below the last, where there is one.
                const IntRect rows(left, y, right, std::min(y + kRowsRead + 1, rect.bottom));
                Plane rowsBrightness = Over(brightness, rows);
                MeasureBrightness(colorsOf(rows, scratch), rows, rowsBrightness);
                MeasureDownWeights(rowsBrightness, rows, feedback, stripWeights);
            }
            if (rect.Height() > 1)
                std::copy_n(stripWeights.At(left, rect.bottom - 2), right - left,
                            stripWeights.At(left, rect.bottom - 1));
            for (int y = rect.top + 1; y < rect.bottom; ++y)
                PullRowTowards(smoothed, left, right, y, y - 1, stripWeights.At(left, y));
            for (int y = rect.bottom - 2; y >= rect.top; --y)
                PullRowTowards(smoothed, left, right, y, y + 1, stripWeights.At(left, y + 1));
        }
    });
}

void AddDetailToRows(float gain, const OVImageBuffer& smoothed, OVImageBuffer& image)
{
    for (int y = image.rect.top; y < image.rect.bottom; ++y)
        AddDetail(gain, smoothed, image, image.rect, y);
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(SmoothBrightness);
HWY_EXPORT(StoreSmoothed);
HWY_EXPORT(AddDetailToRows);

namespace {

/// Makes the first fifth of the slider count for more.
float ShapeAmount(float t)
{
    t = ClampToUnit(t);
    return t <= 0.2F ? -5 * t * t + 2.8F * t : 0.8F * t + 0.2F;
}

} // namespace

std::optional<ClaritySettings> ClaritySettings::From(const MediaParams& params)
{
    const auto amount = float(GetParamInt(params, Key::Clarity));
    if (amount == 0)
        return {};

    const auto overAmount = [&](float atZero, float atFull) {
        return std::abs(amount) * (atFull - atZero) / 100 + atZero;
    };
    const float rangeSigma =
        overAmount(GetParamFloat(params, Key::ClarityFormula3), GetParamFloat(params, Key::ClarityFormula4));
    const float shaped = amount > 0 ? ShapeAmount(amount / 100) : -ShapeAmount(amount / -200);

    return ClaritySettings{.gain = shaped * float(GetParamInt(params, Key::ClarityFormula6)) / 100,
                           .radiusUnits = overAmount(float(GetParamInt(params, Key::ClarityFormula1)),
                                                     float(GetParamInt(params, Key::ClarityFormula2))),
                           .rangeSigma = std::max(ClampToUnit(rangeSigma), 0.01F)};
}

float ClaritySmoothingRadius(const ClaritySettings& settings, const IntRect& picture)
{
    return std::clamp(MeanSide(picture) * settings.radiusUnits / 1500, 0.1F, 200.F);
}

int ClaritySmoothingReach(float radius)
{
    // A step of brightness fades by at least exp(-sqrt(2) / radius) a pixel, in each of the four passes.
    constexpr float kRadii = 10;
    return SaturateToInt(std::ceil(radius * kRadii)) + 1;
}

namespace {

OVImageBuffer Smoothed(const ClaritySettings& settings, float radius, const IntRect& rect,
                       const ClarityColors& colorsOf, const AbortTester& abortTester, const Spread& spread)
{
    SingleChannelImage<float> smoothed(spread.FloatImage(PixelOrganization::Data(), rect));
    HWY_DYNAMIC_DISPATCH(SmoothBrightness)(settings, radius, colorsOf, smoothed, abortTester, spread);
    OVImageBuffer codes(PixelOrganization::Data(), rect, sizeof(std::uint16_t));
    spread.OverRows(rect, 16, [&](const IntRect& band) {
        OVImageBuffer part(codes, band);
        HWY_DYNAMIC_DISPATCH(StoreSmoothed)(smoothed, part);
    });
    return codes;
}

} // namespace

OVImageBuffer SmoothClarityBrightness(const ClaritySettings& settings, float radius, const IntRect& rect,
                                      const PixelOrganization& layout, const ClarityColorLoader& load,
                                      const AbortTester& abortTester, const Spread& spread)
{
    if (rect.IsEmpty())
        return {};
    // Each thread loads into a small buffer of its own, the largest it was asked to fill yet.
    const auto colorsOf = [&](const IntRect& part, OVImageBuffer& scratch) {
        if (scratch.Width() < part.Width() || scratch.Height() < part.Height())
            scratch = OVImageBuffer(layout, {{0, 0}, part.Size()}, sizeof(float));
        OVImageBuffer colors(scratch, {{0, 0}, part.Size()});
        colors.rect.Offset(part.UpperLeft());
        load(colors);
        return colors;
    };
    return Smoothed(settings, radius, rect, colorsOf, abortTester, spread);
}

OVImageBuffer SmoothClarityBrightness(const ClaritySettings& settings, const OVImageBuffer& image,
                                      const AbortTester& abortTester, const Spread& spread)
{
    if (image.rect.IsEmpty())
        return {};
    const auto colorsOf = [&](const IntRect& part, OVImageBuffer& /*scratch*/) { return image.BorrowedView(part); };
    return Smoothed(settings, ClaritySmoothingRadius(settings, image.rect), image.rect, colorsOf, abortTester, spread);
}

void AddClarityDetail(const ClaritySettings& settings, const OVImageBuffer& smoothed, OVImageBuffer& image)
{
    OVImageBuffer part(image, smoothed.rect);
    if (!part.rect.IsEmpty())
        HWY_DYNAMIC_DISPATCH(AddDetailToRows)(settings.gain, smoothed, part);
}

void ApplyClarity(const ClaritySettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                  const Spread& spread)
{
    const OVImageBuffer smoothed = SmoothClarityBrightness(settings, image, abortTester, spread);
    spread.OverRows(image.rect, 16, [&](const IntRect& band) {
        abortTester.ThrowIfAborted();
        AddClarityDetail(settings, OVImageBuffer(smoothed, band), image);
    });
}

#endif
