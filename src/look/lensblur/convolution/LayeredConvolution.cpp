#include "look/lensblur/convolution/LayeredConvolution.h"

#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/TileLayers.h"

#include <map>
#include <numeric>
#include <optional>

namespace {

/// The spectra of a tile's planes, which all its kernels share.
class TransformedPlanes {
public:
    /// Each plane goes once it is transformed, unless others hold it too.
    explicit TransformedPlanes(FloatPlanes planes) : m_plan(planes.front().rect.Size()), m_kernel(m_plan.MakeSpectrum())
    {
        for (FloatPlane& plane : planes) {
            m_plan.Forward(plane, m_spectra.emplace_back(m_plan.MakeSpectrum()));
            plane = FloatPlane();
        }
    }

    /// Convolves each plane in turn into `result`, and hands it on by `use(index)` before the next.
    template <typename Use>
    void ConvolveEach(const FloatPlane& kernel, FloatPlane& result, const AbortTester& abortTester, const Use& use)
    {
        m_plan.Forward(kernel, m_kernel);
        for (std::size_t k = 0; k < m_spectra.size(); ++k) {
            abortTester.ThrowIfAborted();
            m_plan.BackwardProduct(m_spectra[k], m_kernel, result);
            use(k);
        }
    }

    void Convolve(const FloatPlane& kernel, FloatPlanes& results, const AbortTester& abortTester)
    {
        m_plan.Forward(kernel, m_kernel);
        for (std::size_t k = 0; k < results.size(); ++k) {
            abortTester.ThrowIfAborted();
            m_plan.BackwardProduct(m_spectra[k], m_kernel, results[k]);
        }
    }

private:
    FFTPlan m_plan;
    FFTPlan::Spectrum m_kernel;
    std::vector<FFTPlan::Spectrum> m_spectra;
};

/// The pixels whose light the kernel carries into `box`.
IntRect SourcesOf(const IntRect& box, const FloatPlane& kernel)
{
    const IntRect& spread = kernel.rect;
    return {box.left - (spread.right - 1), box.top - (spread.bottom - 1), box.right - spread.left,
            box.bottom - spread.top};
}

// Pixel i of a picture reduced `factor` times is the mean of pixels i * factor to (i + 1) * factor - 1; the whole
// picture shares that grid, so the result does not depend on the tiles either.

/// Where the centre of pixel `position` falls in the reduced picture, in pixels from the centre of pixel 0.
float ReducedPosition(int position, int factor)
{
    return (float(position) + 0.5F) / float(factor) - 0.5F;
}

/// The reduced pixels that the enlargement of `box` reads.
IntRect ReducedBox(const IntRect& box, int factor)
{
    const auto first = [factor](int position) {
        return static_cast<int>(std::floor(ReducedPosition(position, factor)));
    };
    return {first(box.left), first(box.top), first(box.right - 1) + 2, first(box.bottom - 1) + 2};
}

/// Fills `reduced` with the picture in reduced pixels over its rectangle. The picture is loaded a band of rows at a
/// time, so that it is never held at its full size in one piece, and bands small enough that the memory of one serves
/// the next.
void ReduceInto(const PlaneLoader& load, FloatPlanes& reduced, int factor)
{
    constexpr int kBandFullRows = 16;
    const int bandRows = std::max(kBandFullRows / factor, 1);
    const IntRect rect = reduced.front().rect;
    const float scale = 1 / float(factor * factor);
    for (int top = rect.top; top < rect.bottom; top += bandRows) {
        const int bottom = std::min(top + bandRows, rect.bottom);
        const FloatPlanes band = load({rect.left * factor, top * factor, rect.right * factor, bottom * factor});
        for (std::size_t k = 0; k < band.size(); ++k) {
            for (int y = top; y < bottom; ++y) {
                const std::span<float> row = reduced[k].Row(y);
                std::ranges::fill(row, 0.F);
                for (int dy = 0; dy < factor; ++dy) {
                    const float* from = band[k].At(rect.left * factor, y * factor + dy);
                    for (std::size_t x = 0; x < row.size(); ++x, from += factor)
                        row[x] += std::accumulate(from, from + factor, 0.F);
                }
                for (float& value : row)
                    value *= scale;
            }
        }
    }
}

/// How many planes the loader gives.
std::size_t ChannelsOf(const PlaneLoader& load)
{
    return load({0, 0, 1, 1}).size();
}

/// The picture over `rect` in reduced pixels, for one caller.
FloatPlanes LoadReduced(const PlaneLoader& load, const IntRect& rect, int factor)
{
    FloatPlanes reduced = MakeFloatPlanes(ChannelsOf(load), rect);
    ReduceInto(load, reduced, factor);
    return reduced;
}

/// Fills `outputs` from the reduced planes by bilinear interpolation: each row is mixed from two reduced rows, then
/// widened.
void Enlarge(const FloatPlanes& reduced, FloatPlanes& outputs, int factor)
{
    const IntRect rect = outputs.front().rect;
    const int first = static_cast<int>(std::floor(ReducedPosition(rect.left, factor)));
    std::vector<int> columns(rect.Width());
    std::vector<float> across(rect.Width());
    for (int x = rect.left; x < rect.right; ++x) {
        const float position = ReducedPosition(x, factor);
        columns[x - rect.left] = static_cast<int>(std::floor(position)) - first;
        across[x - rect.left] = position - std::floor(position);
    }
    std::vector<float> mixed(columns.back() + 2);
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            const float position = ReducedPosition(y, factor);
            const int row = static_cast<int>(std::floor(position));
            const float down = position - std::floor(position);
            const float* upper = reduced[k].At(first, row);
            const float* lower = reduced[k].At(first, row + 1);
            for (std::size_t i = 0; i < mixed.size(); ++i)
                mixed[i] = upper[i] + down * (lower[i] - upper[i]);

            float* output = outputs[k].At(rect.left, y);
            for (int i = 0; i < rect.Width(); ++i) {
                const float* pair = &mixed[columns[i]];
                output[i] = pair[0] + across[i] * (pair[1] - pair[0]);
            }
        }
    }
}

constexpr int kEnlargedRows = 32;

/// A shared reduced picture is made this many rows at a time.
constexpr int kBandRows = 8;

/// The convolutions of a tile at one reduction of the picture.
struct Scale {
    IntRect needed;
    std::optional<TransformedPlanes> transformed;
    FloatPlanes scratch;
};

} // namespace

ReducedPictures::ReducedPictures(const IntRect& area, const KernelBank& bank)
{
    // Below this, tiles reduce little more than their own share of the picture, and keeping it all would cost more.
    constexpr int kLeastSharedFactor = 6;
    // Covers what rounding adds to a kernel's reach.
    constexpr int kSpareReach = 4;

    std::map<int, int> reaches;
    for (int level = 0; level < bank.LevelCount(); ++level) {
        if (const int factor = bank.Blurs(level) ? bank.Reduction(level) : 1; factor >= kLeastSharedFactor)
            reaches[factor] = std::max(reaches[factor], bank.LongestReach(level));
    }
    for (const auto& [factor, reach] : reaches) {
        Picture& picture = m_pictures[factor];
        picture.rect = ReducedBox(area, factor).Expanded(reach + kSpareReach);
        picture.bands = std::make_unique<std::atomic<int>[]>((picture.rect.Height() - 1) / kBandRows + 1);
    }
}

FloatPlanes ReducedPictures::Over(const PlaneLoader& load, const IntRect& rect, int factor)
{
    const auto found = m_pictures.find(factor);
    if (found == m_pictures.end() || !rect.EnclosedBy(found->second.rect))
        return LoadReduced(load, rect, factor);

    Picture& picture = found->second;
    std::call_once(picture.allocated, [&] { picture.planes = MakeFloatPlanes(ChannelsOf(load), picture.rect); });
    const int first = (rect.top - picture.rect.top) / kBandRows;
    const int last = (rect.bottom - 1 - picture.rect.top) / kBandRows;
    const auto make = [&](int band) {
        std::atomic<int>& state = picture.bands[band];
        int expected = kBandFree;
        if (!state.compare_exchange_strong(expected, kBandMaking))
            return;
        try {
            const int top = picture.rect.top + band * kBandRows;
            FloatPlanes rows = ViewsOf(picture.planes, {picture.rect.left, top, picture.rect.right,
                                                        std::min(top + kBandRows, picture.rect.bottom)});
            ReduceInto(load, rows, factor);
        } catch (...) {
            // Left for another caller to make.
            state = kBandFree;
            state.notify_all();
            throw;
        }
        state = kBandMade;
        state.notify_all();
    };
    // Every free band first, then those that others were making; a band given up by its maker is made here.
    for (int band = first; band <= last; ++band)
        make(band);
    for (int band = first; band <= last; ++band) {
        for (int state = picture.bands[band]; state != kBandMade; state = picture.bands[band]) {
            if (state == kBandMaking)
                picture.bands[band].wait(kBandMaking);
            else
                make(band);
        }
    }
    return ViewsOf(picture.planes, rect);
}

void ConvolveLevelsBySector(const PlaneLoader& load, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, const AbortTester& abortTester, ReducedPictures* reduced)
{
    const IntRect tile = outputs.front().rect;
    const TileLayers layers(tile, focusMap, bank);

    // The layers that blur come first, so a kernel's index is its layer's.
    std::vector<KernelBank::KernelName> names;
    for (const BlurLayer& layer : layers.Layers()) {
        if (bank.Blurs(layer.level))
            names.push_back({layer.level, layer.sector});
    }
    abortTester.ThrowIfAborted();
    const FloatPlanes kernels = bank.Kernels(names);
    std::map<int, Scale> scales;
    scales[1].needed = tile;
    for (std::size_t i = 0; i < kernels.size(); ++i) {
        const BlurLayer& layer = layers.Layers()[i];
        const int factor = bank.Reduction(layer.level);
        const IntRect sources = SourcesOf(factor == 1 ? layer.box : ReducedBox(layer.box, factor), kernels[i]);
        IntRect& needed = scales[factor].needed;
        needed = needed.IsEmpty() ? sources : needed.Union(sources);
    }

    // Each reduction's spectra go once its last layer is done, so that a tile holds the memory of one reduction at a
    // time. The picture at its full size is loaded over the whole reach only to be transformed, and goes plane by plane
    // as it is; the sharp layers take it again over the tile alone.
    std::map<int, std::size_t> lastLayers;
    for (std::size_t i = 0; i < kernels.size(); ++i)
        lastLayers[bank.Reduction(layers.Layers()[i].level)] = i;
    for (FloatPlane& output : outputs)
        output.Fill(0);

    if (!kernels.empty()) {
        // A layer at full size is convolved a channel at a time into one plane over the tile; an enlarged one into the
        // channels of a band of rows.
        FloatPlane fullScratch;
        FloatPlanes bandScratch;
        for (std::size_t i = 0; i < kernels.size(); ++i) {
            const BlurLayer& layer = layers.Layers()[i];
            const int factor = bank.Reduction(layer.level);
            Scale& scale = scales[factor];
            const auto done = [&] {
                if (lastLayers[factor] == i) {
                    scale.transformed.reset();
                    scale.scratch.clear();
                }
            };
            if (!scale.transformed) {
                if (factor == 1) {
                    scale.transformed.emplace(load(scale.needed));
                } else {
                    scale.transformed.emplace(reduced ? reduced->Over(load, scale.needed, factor)
                                                      : LoadReduced(load, scale.needed, factor));
                    scale.scratch = MakeFloatPlanes(outputs.size(), ReducedBox(tile, factor));
                }
            }
            if (factor == 1) {
                if (fullScratch.rect.IsEmpty())
                    fullScratch = MakeFloatPlane(tile);
                FloatPlane result(fullScratch, layer.box);
                scale.transformed->ConvolveEach(kernels[i], result, abortTester, [&](std::size_t k) {
                    FloatPlanes output{outputs[k]};
                    layers.Accumulate(layer, {result}, output);
                });
                done();
                continue;
            }
            if (bandScratch.empty())
                bandScratch =
                    MakeFloatPlanes(outputs.size(), {tile.left, tile.top, tile.right, tile.top + kEnlargedRows});

            // Enlarged a band of rows at a time, into the first rows of the scratch planes.
            FloatPlanes reduced = ViewsOf(scale.scratch, ReducedBox(layer.box, factor));
            scale.transformed->Convolve(kernels[i], reduced, abortTester);
            for (BlurLayer band = layer; band.box.top < layer.box.bottom; band.box.top = band.box.bottom) {
                band.box.bottom = std::min(band.box.top + kEnlargedRows, layer.box.bottom);
                FloatPlanes results =
                    ViewsOf(bandScratch, {band.box.left, tile.top, band.box.right, tile.top + band.box.Height()});
                for (FloatPlane& result : results)
                    result.rect.Offset(0, band.box.top - tile.top);
                Enlarge(reduced, results, factor);
                layers.Accumulate(band, results, outputs);
            }
            done();
        }
    }
    const std::span<const BlurLayer> sharpLayers = std::span(layers.Layers()).subspan(kernels.size());
    if (!sharpLayers.empty()) {
        const FloatPlanes sources = load(tile);
        for (const BlurLayer& sharpLayer : sharpLayers)
            layers.Accumulate(sharpLayer, sources, outputs);
    }
}
