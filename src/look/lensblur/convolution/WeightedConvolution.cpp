#include "look/lensblur/convolution/WeightedConvolution.h"

namespace {

/// Mirrors a coordinate into `first`..`end`, repeating the edge pixel.
int Mirrored(int position, int first, int end)
{
    if (position < first)
        return std::min(2 * first - 1 - position, end - 1);
    return position < end ? position : std::max(2 * end - 1 - position, first);
}

/// The weights over `rect`; beyond the map, those of its mirror image.
FloatPlane FocusBandWeight(const FloatPlane& focusMap, const IntRect& rect)
{
    const IntRect& map = focusMap.rect;
    FloatPlane weights(rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        const int row = Mirrored(y, map.top, map.bottom);
        for (int x = rect.left; x < rect.right; ++x)
            weights(x, y) = 1 - SmoothRamp(focusMap(Mirrored(x, map.left, map.right), row), 0.9F, 1);
    }
    return weights;
}

/// Replaces every sample by `function(sample, weight)`.
template <typename Function>
void CombineWithWeights(FloatPlanes& planes, const FloatPlane& weights, const Function& function)
{
    for (FloatPlane& plane : planes) {
        for (int y = plane.rect.top; y < plane.rect.bottom; ++y)
            std::ranges::transform(plane.Row(y), weights.Row(y), plane.Row(y).begin(), function);
    }
}

} // namespace

void ConvolveWeighted(const PlaneLoader& load, FloatPlanes& outputs, const KernelBank& bank, const FloatPlane& focusMap,
                      const AbortTester& abortTester, ReducedPictures* reduced)
{
    // The weights ride along as one more plane.
    const auto loadWeighted = [&](const IntRect& rect) {
        FloatPlanes planes = load(rect);
        const FloatPlane weights = FocusBandWeight(focusMap, rect);
        CombineWithWeights(planes, weights, std::multiplies());
        planes.push_back(weights);
        return planes;
    };
    FloatPlanes sums = outputs;
    sums.emplace_back(outputs.front().rect);
    ConvolveLevelsBySector(loadWeighted, sums, bank, focusMap, abortTester, reduced);

    CombineWithWeights(outputs, sums.back(), [](float sum, float weight) { return weight > 1e-7F ? sum / weight : 0; });
}

void CompositeOverSource(const FloatPlanes& sources, FloatPlanes& outputs, const FloatPlane& focusMap)
{
    const IntRect rect = outputs.front().rect;
    const FloatPlane weights = FocusBandWeight(focusMap, rect);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                outputs[k](x, y) = sources[k](x, y) + weights(x, y) * (outputs[k](x, y) - sources[k](x, y));
        }
    }
}
