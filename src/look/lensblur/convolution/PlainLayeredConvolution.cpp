/*
 * Blurs planes through their spectra: each source is transformed forward once, and for each
 * blurred level its spectrum is multiplied by that level's kernel and brought back. ConvolveLevels
 * walks the levels in order and hands each result after the first to BlendLevel, which lays it
 * over what the earlier levels left in the output. One kernel spectrum and one result plane are
 * reused throughout, so each result must be blended before the next overwrites it.
 */
#include "look/lensblur/convolution/PlainLayeredConvolution.h"

#include "look/lensblur/convolution/FFTPlan.h"

namespace {

/// At and above this focus a level is sharp: its planes are taken as they are.
constexpr float kSharpLevel = 0.999F;

} // namespace

void ConvolveLevels(const FloatPlanes& sources, FloatPlanes& outputs, const KernelBank& bank,
                    const FloatPlane& focusMap, ProgressUpdateSink& progress, const AbortTester& abortTester)
{
    const IntRect rect = sources.front().rect;
    FFTPlan plan(rect.Size());
    const double step = 1.0 / double(outputs.size() + bank.LevelCount());
    double done = 0;
    const auto advance = [&] { progress.SetProgress(done = std::min(1.0, done + step)); };
    abortTester.ThrowIfAborted();

    FFTPlan::Spectrum kernel = plan.MakeSpectrum();
    FloatPlane result = MakeFloatPlane(rect);
    abortTester.ThrowIfAborted();

    std::vector<FFTPlan::Spectrum> spectra;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        plan.Forward(sources[k], spectra.emplace_back(plan.MakeSpectrum()));
        abortTester.ThrowIfAborted();
        advance();
    }

    for (int level = 0; level < bank.LevelCount(); ++level) {
        const float focus = bank.Level(level);
        advance();
        const bool sharp = focus >= kSharpLevel;
        if (!sharp) {
            abortTester.ThrowIfAborted();
            const FloatPlane drawn = bank.Aperture().Rasterize(focus, 0, 0);
            abortTester.ThrowIfAborted();
            plan.Forward(drawn, kernel);
        }
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            abortTester.ThrowIfAborted();
            if (sharp)
                result.CopyFrom(sources[k], rect);
            else
                plan.BackwardProduct(spectra[k], kernel, result);
            abortTester.ThrowIfAborted();
            // The first level fills the whole output, also where the focus map does not reach, and
            // gives later levels something to blend into.
            if (level == 0)
                outputs[k].CopyFrom(result, outputs[k].rect);
            else
                BlendLevel(result, focusMap, outputs[k], bank.Level(level - 1), focus);
        }
    }
    abortTester.ThrowIfAborted();
}

void BlendLevel(const FloatPlane& result, const FloatPlane& focusMap, FloatPlane& out, float previousLevel, float level)
{
    // The levels must ascend: two equal ones would divide by zero.
    const float perStep = 1 / (level - previousLevel);
    const IntRect area = out.rect.Intersection(focusMap.rect);
    for (int y = area.top; y < area.bottom; ++y) {
        const float* focus = focusMap.At(area.left, y);
        const float* from = result.At(area.left, y);
        float* to = out.At(area.left, y);
        for (int x = area.left; x < area.right; ++x, ++from, ++to) {
            // Between levels 0.5 and 0.75 a focus of 0.6 gives t = 0.4, which moves the output 40%
            // of the way to this result.
            const float t = (*focus++ - previousLevel) * perStep;
            if (t >= 1)
                *to = *from;
            else if (t >= 0)
                *to += t * (*from - *to);
        }
    }
}
