#include "look/lensblur/convolution/LayeredConvolution.h"

#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/TileLayers.h"

namespace {

/// The spectra of a tile's planes, which all its kernels share.
class TransformedPlanes {
public:
    explicit TransformedPlanes(const FloatPlanes& planes)
        : m_plan(planes.front().rect.Size()), m_kernel(m_plan.MakeSpectrum())
    {
        for (const FloatPlane& plane : planes)
            m_plan.Forward(plane, m_spectra.emplace_back(m_plan.MakeSpectrum()));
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

} // namespace

void ConvolveLevelsBySector(const PlaneLoader& load, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, const AbortTester& abortTester)
{
    const IntRect tile = outputs.front().rect;
    const TileLayers layers(tile, focusMap, bank);

    // The layers that blur come first, so a kernel's index is its layer's.
    FloatPlanes kernels;
    IntRect needed = tile;
    for (const BlurLayer& layer : layers.Layers()) {
        abortTester.ThrowIfAborted();
        if (bank.Blurs(layer.level)) {
            kernels.push_back(bank.Kernel(layer.level, layer.sector));
            needed = needed.Union(SourcesOf(layer.box, kernels.back()));
        }
    }

    const FloatPlanes sources = load(needed);
    for (FloatPlane& output : outputs)
        output.Fill(0);

    if (!kernels.empty()) {
        TransformedPlanes transformed(sources);
        const FloatPlanes scratch = MakeFloatPlanes(outputs.size(), tile);
        for (std::size_t i = 0; i < kernels.size(); ++i) {
            const BlurLayer& layer = layers.Layers()[i];
            FloatPlanes results = ViewsOf(scratch, layer.box);
            transformed.Convolve(kernels[i], results, abortTester);
            layers.Accumulate(layer, results, outputs);
        }
    }
    for (const BlurLayer& sharpLayer : std::span(layers.Layers()).subspan(kernels.size()))
        layers.Accumulate(sharpLayer, sources, outputs);
}
