#pragma once

// How the operations read their parameters.

#include "FrameworkLib/params/MediaParams.h"
#include "look/filter/LookKeys.h"
#include "ovlib/color/OVColor.h"
#include "ovlib/geometry/IntRect.h"

#include <array>

/// An integer percentage as a fraction.
inline float GetParamPercent(const MediaParams& params, FourCC key)
{
    return float(GetParamInt(params, key)) * 0.01F;
}

/// Push processing as a factor, -1..1 over the range of its control.
inline float PushProcessingFactor(const MediaParams& params)
{
    return float(GetParamDouble(params, Key::PushProcessing) / 3);
}

/// The RGB components, 0..1, of a colour text; light grey when the text does not parse.
inline std::array<float, 3> ColorFromText(const QString& text)
{
    OVColor color;
    color.FromString(text);
    std::array<float, 3> rgb{};
    color.GetRGBFloat(rgb.data());
    return rgb;
}

/// The mean of a rectangle's width and height, by which radii are measured.
inline float MeanSide(const IntRect& rect)
{
    return float(std::int64_t{rect.Width()} + rect.Height()) * 0.5F;
}
