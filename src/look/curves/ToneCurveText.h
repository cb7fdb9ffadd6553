#pragma once

// A channel of the tone curve as one line of text, "RedCurve: 2 0 0 0 0 0 0 1 1": its tag, the number of points,
// midtones, contrast, shadows, highlights, then x and y of each point.

#include "FrameworkLib/params/MediaParams.h"
#include "look/curves/ToneCurveKeys.h"
#include "look/curves/ToneCurveModel.h"

#include <QString>

QString ToneCurveChannelToText(const ToneCurveData& data, int channel);

/// Reads a line into one channel of `data`; a line without that channel's tag changes nothing. Numbers are not
/// clamped. A missing or unusable adjustment is 0, such a point is left out, and fewer than two points give the
/// identity's.
void ToneCurveChannelFromText(ToneCurveData& data, int channel, const QString& text);

/// The model of the four curve parameters.
ToneCurveModel ToneCurveFromParameters(const MediaParams& params);
