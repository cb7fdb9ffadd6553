#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "look/filter/LookKeys.h"

/// A look in which most operations have work to do, with text values of every kind.
inline MediaParams BusyLook()
{
    MediaParams set;
    set.SetValue(Key::FilterMode, FilterMode::ColorFilm);
    for (const FourCC key : {Key::Clarity, Key::Contrast, Key::Vibrance, Key::FilterDensity, Key::VignetteAmount,
                             Key::GrainStrength, Key::HalationOpacity, Key::SharpenAmount, Key::BlurOpacity})
        set.SetValue(key, 35);
    set.SetValue(Key::EnableStrip1, true);
    set.SetValue(Key::CropAndRotation, "4,0.1,0.1,0.9,0.9");
    return set;
}
