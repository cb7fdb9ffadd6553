/*
 * Blurs planes as a weighted mean, so that sharp pixels lend no colour to the blur around them.
 * The focus map is turned into weights, the sources are multiplied by them, and the weights are
 * convolved along with the colours; dividing the one result by the other gives the mean.
 * `CompositeOverSource` is a separate, later step that uses the same weights to bring back the
 * source where the focus is sharp.
 */
#include "look/lensblur/convolution/WeightedConvolution.h"

#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/lensblur/convolution/PlainLayeredConvolution.h"

namespace {

/// The focus from which a pixel counts less and less, and by how much more it counts for nothing.
constexpr float kFullWeightUpTo = 0.9F;
constexpr float kWeightRamp = 0.1F;

/// Zoom factors up to this do not stretch the kernels, which need no sectors then.
constexpr float kLargestPlainZoom = 0.01F;

float SmoothStep(float t)
{
    return t * t * (3 - 2 * t);
}

void WeighFocus(const FloatPlane& focusMap, FloatPlane& weights)
{
    // A focus of 0.9 still weighs 1, 0.95 about a half, and 1 nothing.
    FocusBandWeight(focusMap, weights, 0, kFullWeightUpTo, kWeightRamp);
    // The band is 0 outside the map, so without the mirror the margin would count for nothing in
    // the blur.
    MirrorOutside(weights, focusMap.rect);
}

} // namespace

void ConvolveWeighted(FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank, const FloatPlane& focusMap,
                      FloatPlane& weights, ProgressUpdateSink& progress, const AbortTester& abortTester)
{
    FloatPlane convolvedWeights = MakeFloatPlane(sources.front().rect);
    WeighFocus(focusMap, weights);
    for (FloatPlane& source : sources) {
        for (int y = source.rect.top; y < source.rect.bottom; ++y)
            std::ranges::transform(source.Row(y), weights.Row(y), source.Row(y).begin(), std::multiplies());
    }

    // The weights ride along as one more plane.
    FloatPlanes weightedSources = sources;
    // Joins the planes only after the multiplication above, or the weights would be squared.
    weightedSources.push_back(weights);
    FloatPlanes sums = outputs;
    sums.push_back(convolvedWeights);
    if (bank.Aperture().ZoomFactor() <= kLargestPlainZoom) {
        ConvolveLevels(weightedSources, sums, bank, focusMap, progress, abortTester);
        // The weights went into the convolution as a source plane, so they are worked out anew for
        // the caller.
        WeighFocus(focusMap, weights);
    } else {
        ConvolveLevelsBySector(weightedSources, sums, bank, focusMap, progress, abortTester);
    }

    // Pixels of 0.8 and 0.2 with weights 1 and 0, under a kernel of two equal halves, give 0.4
    // over 0.5: the mean is 0.8, without a trace of the sharp pixel.
    for (FloatPlane& output : outputs)
        DivideByWeight(output, convolvedWeights, output);
}

// The sources must be the unweighted pixels; `ConvolveWeighted` leaves its own multiplied, which
// would darken the result. A source of 0.2, a blur of 0.6 and a weight of 0.25 give 0.3.
void CompositeOverSource(const FloatPlanes& sources, FloatPlanes& outputs, const FloatPlane& weights)
{
    const IntRect rect = outputs.front().rect;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            const float* source = sources[k].At(rect.left, y);
            const float* weight = weights.At(rect.left, y);
            float* out = outputs[k].At(rect.left, y);
            for (int x = rect.left; x < rect.right; ++x, ++source, ++out)
                *out = *source + *weight++ * (*out - *source);
        }
    }
}

void FocusBandWeight(const FloatPlane& focusMap, FloatPlane& out, float low, float high, float ramp)
{
    out.Fill(0);
    // Keeps a ramp of 0 from dividing by zero.
    const float width = std::max(ramp, 1e-7F);
    const IntRect area = out.rect.Intersection(focusMap.rect);
    for (int y = area.top; y < area.bottom; ++y) {
        const float* focus = focusMap.At(area.left, y);
        float* weight = out.At(area.left, y);
        for (int x = area.left; x < area.right; ++x) {
            const float f = *focus++;
            const float rise = f < low - width ? 0 : f > low ? 1 : SmoothStep((f - (low - width)) / width);
            // Divides by the ramp's width as rounding leaves it, so that a focus of exactly `high
            // + width` gives 1 and the weight ends at 0.
            const float fall = f < high ? 0 : f > high + width ? 1 : SmoothStep((f - high) / ((high + width) - high));
            *weight++ = rise - fall;
        }
    }
}

void MirrorOutside(FloatPlane& plane, const IntRect& rect)
{
    const IntRect inside = rect.Intersection(plane.rect);
    if (inside.IsEmpty())
        return;

    // With the inside starting at x = 10, column 9 takes 10 and column 8 takes 11. The limit to
    // the inside's width keeps the reads within it.
    const int leftMargin = std::min(inside.Width(), inside.left - plane.rect.left);
    const int rightMargin = std::min(inside.Width(), plane.rect.right - inside.right);
    for (int y = inside.top; y < inside.bottom; ++y) {
        const auto at = [&](int x) -> float& { return *plane.At(x, y); };
        for (int j = 0; j < leftMargin; ++j)
            at(inside.left - 1 - j) = at(inside.left + j);
        for (int j = 0; j < rightMargin; ++j)
            at(inside.right + j) = at(inside.right - 1 - j);
    }

    // Copies whole rows, so it must follow the columns: the side margins are then filled already,
    // and the corners come along.
    const auto copyRow = [&](int to, int from) { std::ranges::copy(plane.Row(from), plane.Row(to).begin()); };
    for (int i = 0; i < std::min(inside.Height(), inside.top - plane.rect.top); ++i)
        copyRow(inside.top - 1 - i, inside.top + i);
    for (int i = 0; i < std::min(inside.Height(), plane.rect.bottom - inside.bottom); ++i)
        copyRow(inside.bottom + i, inside.bottom - 1 - i);
}

void DivideByWeight(const FloatPlane& numerator, const FloatPlane& weight, FloatPlane& out)
{
    const IntRect& rect = out.rect;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const float* over = numerator.At(rect.left, y);
        const float* under = weight.At(rect.left, y);
        float* quotient = out.At(rect.left, y);
        for (int i = 0; i < rect.Width(); ++i)
            quotient[i] = under[i] > 1e-7F ? over[i] / under[i] : 0;
    }
}
