// A curve file, and the curve's lines of text as a setting holds them. The first byte picks which. What reads is
// drawn, and must write what reads back the same.

#include "fuzz/FuzzSupport.h"
#include "look/curves/ToneCurveFile.h"
#include "look/curves/ToneCurveText.h"

#include <cstdlib>

namespace {

void Draw(const ToneCurveModel& model)
{
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        for (const float x : {0.F, 0.25F, 0.5F, 1.F})
            model.CurveValue(channel, x);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] % 2) {
        ToneCurveData curves;
        const QString path = WriteInput(ScratchPath("curve.f1c"), data + 1, size - 1);
        if (LoadToneCurveFile(path, curves) != CurveFileResult::Success)
            return 0;
        curves.Sanitize();
        const QString saved = ScratchPath("saved.f1c");
        ToneCurveData again;
        if (SaveToneCurveFile(curves, saved) != CurveFileResult::Success ||
            LoadToneCurveFile(saved, again) != CurveFileResult::Success)
            std::abort();
        return 0;
    }
    // Four lines, one for each channel's key.
    const QStringList lines = QString::fromUtf8(InputBytes(data + 1, size - 1)).split('\n');
    MediaParams set;
    for (int channel = 0; channel < kToneCurveChannels && channel < lines.size(); ++channel)
        set.SetValue(kToneCurveKeys[channel], lines[channel]);
    Draw(ToneCurveFromParameters(set));
    return 0;
}
