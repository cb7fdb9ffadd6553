#include "look/curves/ToneCurveText.h"

#include "FrameworkLib/params/NumberText.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr const char* kChannelTags[kToneCurveChannels] = {"RGBCurve:", "RedCurve:", "GreenCurve:", "BlueCurve:"};
constexpr int kWordsBeforePoints = 6;

// A word that is no number at all reads as 0, one that spells nan, an infinity or a value beyond a float as nothing:
// such a value would reach the renderer.
std::optional<float> NumberAt(const QStringList& words, int index)
{
    const QString word = words.value(index);
    bool isNumber = false;
    word.toDouble(&isNumber);
    if (!isNumber && !HoldsNonFiniteNumber(word))
        return 0.0F;
    return ParseFiniteNumber(word);
}

std::vector<CurvePoint> ReadPoints(const QStringList& words)
{
    std::vector<CurvePoint> points;
    const int count = std::min(words.value(1).toInt(), kMaxCurvePoints);
    for (int i = 0; i < count && kWordsBeforePoints + 2 * i + 1 < words.size(); ++i) {
        const auto x = NumberAt(words, kWordsBeforePoints + 2 * i);
        const auto y = NumberAt(words, kWordsBeforePoints + 2 * i + 1);
        if (x && y)
            points.push_back({*x, *y});
    }
    // Points that share an x stand as written: the model keeps the last of them. A line that gives fewer than two
    // points gives no curve, and reads as the identity.
    return points.size() >= 2 ? points : IdentityCurvePoints();
}

} // namespace

QString ToneCurveChannelToText(const ToneCurveData& data, int channel)
{
    const auto& [points, adjustments] = data.channels[channel];

    QStringList words{kChannelTags[channel], QString::number(points.size())};
    for (const float value : {adjustments.midtones, adjustments.contrast, adjustments.shadows, adjustments.highlights})
        words << QString::number(value);
    for (const CurvePoint& point : points)
        words << QString::number(point.x) << QString::number(point.y);
    return words.join(' ');
}

void ToneCurveChannelFromText(ToneCurveData& data, int channel, const QString& text)
{
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    if (words.value(0) != kChannelTags[channel])
        return;

    const auto adjustment = [&](int index) { return NumberAt(words, index).value_or(0); };
    data.channels[channel] = {ReadPoints(words), {adjustment(2), adjustment(3), adjustment(4), adjustment(5)}};
}

ToneCurveModel ToneCurveFromParameters(const MediaParams& params)
{
    ToneCurveData data;
    for (int channel = 0; channel < kToneCurveChannels; ++channel)
        ToneCurveChannelFromText(data, channel, GetParamText(params, kToneCurveKeys[channel]));

    ToneCurveModel model;
    model.FromData(data);
    return model;
}
