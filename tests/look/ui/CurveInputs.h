#pragma once

#include "look/curves/ToneCurveData.h"
#include "look/curves/ToneCurveModel.h"
#include "look/curves/ToneCurveText.h"

#include <QVariant>

#include <vector>

/// The inputs of a channel's points, from the text of a tone curve as a control reports it.
inline std::vector<float> CurveInputs(const QVariant& text, int channel = kMasterCurve)
{
    ToneCurveData data;
    ToneCurveChannelFromText(data, channel, text.toString());
    ToneCurveModel model;
    model.FromData(data, channel);
    std::vector<float> inputs;
    for (const auto& [x, y] : model.Points(channel))
        inputs.push_back(x);
    return inputs;
}
