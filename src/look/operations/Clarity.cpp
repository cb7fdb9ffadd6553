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

/// Writes the brightness of the rows `rows`, and for each row the feedback of the step to the row below (the last
/// row of the picture: above), for the rows of `rows` and the one above them. `above` is scratch space for a row.
void MeasureBrightness(const OVImageBuffer& image, const IntRect& rows, const IntRect& picture,
                       const Feedback& feedback, Plane& brightness, Plane& downWeights, Plane above)
{
    if (rows.top > picture.top) {
        above.rect.Offset({rows.left, rows.top - 1});
        for (const Run run : Runs(RowOf(rows, rows.top - 1)))
            StoreChannel(Brightness(LoadRgb(image, run)), above, run);
    }
    for (int y = rows.top; y < rows.bottom; ++y) {
        for (const Run run : Runs(RowOf(rows, y))) {
            const Floats here = Brightness(LoadRgb(image, run));
            StoreChannel(here, brightness, run);
            if (y == picture.top)
                continue;
            const Run previous{run.x, y - 1, run.count};
            const Floats weight = feedback.Between(LoadChannel(y == rows.top ? above : brightness, previous), here);
            StoreChannel(weight, downWeights, previous);
            if (y == picture.bottom - 1)
                StoreChannel(weight, downWeights, run);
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

void AddDetail(float gain, const Plane& smoothed, OVImageBuffer& image, const IntRect& columns, int y)
{
    for (const Run run : Runs(RowOf(columns, y))) {
        const Rgb color = LoadRgb(image, run);
        const Floats l = Brightness(color);
        const Floats detail = (gain * -0.3F * l + 1.2F * gain) *
                              ((l - 1.F) * 0.1F + ((l - LoadChannel(smoothed, run) + 1.F) * 0.95F - 0.9F));
        StoreRgb(Each(color, [&](Floats v) { return Clamp01(v + detail); }), image, run);
    }
}

/// Columns are shared out in blocks of this many: whole cache lines of every row, and few enough that a block of both
/// planes stays in the second-level cache from the walk down to the walk back up.
constexpr int kColumnBlock = 32;

/// The smoothing runs down and up every column, and across every row before that. Rows go their own way across, and
/// columns up and down, so each is shared out whole and the result is the same however it is shared.
/// `downWeights` is scratch space of the image's rectangle.
void SmoothBrightness(const ClaritySettings& settings, float radius, const OVImageBuffer& image, Plane& smoothed,
                      Plane& downWeights, const AbortTester& abortTester, const Spread& spread)
{
    const IntRect rect = image.rect;
    const Feedback feedback(radius, settings.rangeSigma);

    // Each group of rows is measured just before it is smoothed across, while it is in the cache.
    const int groups = (rect.Height() + kRowGroup - 1) / kRowGroup;
    spread(groups, 4, [&](int first, int last) {
        const Plane acrossWeights({0, 0, rect.Width(), kRowGroup});
        const Plane above({0, 0, rect.Width(), 1});
        for (int group = first; group < last; ++group) {
            abortTester.ThrowIfAborted();
            const int y = rect.top + group * kRowGroup;
            const IntRect rows(rect.left, y, rect.right, std::min(y + kRowGroup, rect.bottom));
            MeasureBrightness(image, rows, rect, feedback, smoothed, downWeights, above);
            SmoothAcross(Plane(smoothed, rows), feedback, acrossWeights);
        }
    });

    const int blocks = (rect.Width() + kColumnBlock - 1) / kColumnBlock;
    spread(blocks, 1, [&](int first, int last) {
        const int left = rect.left + first * kColumnBlock;
        const int right = std::min(rect.left + last * kColumnBlock, rect.right);
        for (int y = rect.top + 1; y < rect.bottom; ++y) {
            abortTester.ThrowIfAborted();
            PullRowTowards(smoothed, left, right, y, y - 1, downWeights.At(left, y));
        }
        for (int y = rect.bottom - 2; y >= rect.top; --y) {
            abortTester.ThrowIfAborted();
            PullRowTowards(smoothed, left, right, y, y + 1, downWeights.At(left, y + 1));
        }
    });
}

void AddDetailToRows(float gain, const Plane& smoothed, OVImageBuffer& image)
{
    for (int y = image.rect.top; y < image.rect.bottom; ++y)
        AddDetail(gain, smoothed, image, image.rect, y);
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(SmoothBrightness);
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

float ClaritySmoothingRadius(const ClaritySettings& settings, const IntRect& buffer)
{
    return std::clamp(MeanSide(buffer) * settings.radiusUnits / 1500, 0.1F, 200.F);
}

namespace {

/// The smoothing and the weights it is made with, of the image's rectangle. Where the image has a sample for each,
/// the two share memory of the image's size, taken from where the blurs that may follow take theirs: those then
/// find its pages written, and a tile need hold no memory for these planes of their own.
std::pair<OVImageBuffer, OVImageBuffer> ClarityPlanes(const OVImageBuffer& image, const Spread& spread)
{
    const PixelOrganization plane = PixelOrganization::Data();
    // Rows of floats need no padding.
    const std::size_t planeBytes = std::size_t(image.Width()) * std::size_t(image.Height()) * sizeof(float);
    constexpr std::size_t kAlignment = 64;
    const std::size_t weightsAt = (planeBytes + kAlignment - 1) / kAlignment * kAlignment;
    const OVImageBuffer block = spread.FloatImage(image.organization, image.rect);
    if (weightsAt + planeBytes > block.ByteCount())
        return {spread.FloatImage(plane, image.rect), spread.FloatImage(plane, image.rect)};

    const auto owner = std::make_shared<const OVImageBuffer>(block);
    const auto at = [owner](std::size_t offset) {
        return [owner, offset](std::size_t) { return std::shared_ptr<void>(owner, owner->data + offset); };
    };
    return {OVImageBuffer(plane, image.rect, sizeof(float), at(0)),
            OVImageBuffer(plane, image.rect, sizeof(float), at(weightsAt))};
}

} // namespace

OVImageBuffer SmoothClarityBrightness(const ClaritySettings& settings, const OVImageBuffer& image,
                                      const AbortTester& abortTester, const Spread& spread)
{
    if (image.rect.IsEmpty())
        return {};
    auto [smoothed, downWeights] = ClarityPlanes(image, spread);
    SingleChannelImage<float> smoothedPlane(smoothed);
    SingleChannelImage<float> weightsPlane(downWeights);
    const float radius = ClaritySmoothingRadius(settings, image.rect);
    HWY_DYNAMIC_DISPATCH(SmoothBrightness)(settings, radius, image, smoothedPlane, weightsPlane, abortTester, spread);
    return smoothed;
}

void AddClarityDetail(const ClaritySettings& settings, const OVImageBuffer& smoothed, OVImageBuffer& image)
{
    OVImageBuffer part(image, smoothed.rect);
    if (!part.rect.IsEmpty())
        HWY_DYNAMIC_DISPATCH(AddDetailToRows)(settings.gain, SingleChannelImage<float>(smoothed), part);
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
