#include "look/lensblur/LinearSource.h"

LinearSource::LinearSource(const OVImageBuffer& source, float gamma)
    : m_source(source), m_linear((source.bytesPerChannel == 1 ? kMaxValue8 : kMaxValue15) + 1)
{
    for (std::size_t value = 0; value < m_linear.size(); ++value)
        m_linear[value] = std::pow(float(value) / float(m_linear.size() - 1), gamma);
}

FloatPlanes LinearSource::ConvertToLinearPlanes(const IntRect& rect) const
{
    FloatPlanes planes = MakeFloatPlanes(m_source.organization.Channels(), rect);
    Convert(planes, 0);
    return planes;
}

FloatPlane LinearSource::ConvertToLinearPlane(const IntRect& rect, int channel) const
{
    FloatPlanes planes{MakeFloatPlane(rect)};
    Convert(planes, channel);
    return planes.front();
}

void LinearSource::Convert(FloatPlanes& planes, int first) const
{
    const PixelOrganization& layout = m_source.organization;
    const IntRect& bounds = m_source.rect;
    const IntRect rect = planes.front().rect;
    const int alphaPlane = layout.hasAlpha ? layout.colorChannels : -1;

    std::vector<int> offsets(rect.Width());
    for (int i = 0; i < rect.Width(); ++i)
        offsets[i] = (bounds.ReflectInside<int>({rect.left + i, bounds.top}).x - bounds.left) * m_source.pixelStep;

    // The colours are multiplied by alpha, which has a row of its own unless its plane is among those made.
    const bool alphaMade = alphaPlane >= first && alphaPlane < first + int(planes.size());
    std::vector<float> alphaRow(layout.hasAlpha && !alphaMade ? rect.Width() : 0);
    const auto convert = [&]<typename T>(const T* channel, std::span<float> row) {
        std::ranges::transform(offsets, row.begin(),
                               [&](int offset) { return m_linear[std::min(channel[offset], kFullSample<T>)]; });
    };
    const auto convertRow = [&]<typename T>(const T* samples, int y) {
        std::span<float> alpha;
        if (layout.hasAlpha) {
            alpha = alphaMade ? planes[alphaPlane - first].Row(y) : std::span<float>(alphaRow);
            convert(samples + layout.AlphaIndex(), alpha);
        }
        for (int k = first; k < std::min(layout.colorChannels, first + int(planes.size())); ++k) {
            const std::span<float> row = planes[k - first].Row(y);
            convert(samples + layout.FirstColorIndex() + k, row);
            if (layout.hasAlpha)
                std::ranges::transform(row, alpha, row.begin(), std::multiplies());
        }
    };

    for (int y = rect.top; y < rect.bottom; ++y) {
        const int sourceY = bounds.ReflectInside<int>({bounds.left, y}).y;
        if (m_source.bytesPerChannel == 1)
            convertRow(m_source.At<std::uint8_t>(bounds.left, sourceY), y);
        else
            convertRow(m_source.At<std::uint16_t>(bounds.left, sourceY), y);
    }
}

void BoostHighlights(std::span<FloatPlane> colors, const FloatPlane& focusMap, float threshold, float boost)
{
    constexpr float kRampWidth = 0.05F;
    const float rampEnd = threshold + kRampWidth / 2;

    const IntRect area = colors[0].rect.Intersection(focusMap.rect);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const float brightness =
                colors.size() < 3 ? colors[0](x, y)
                                  : 0.299F * colors[0](x, y) + 0.587F * colors[1](x, y) + 0.114F * colors[2](x, y);
            if (brightness <= rampEnd - kRampWidth)
                continue;

            const float shortfall = std::max(rampEnd - brightness, 0.F) / kRampWidth;
            const float ramp = 1 - shortfall * shortfall;
            const float gain = 1 + (1 - focusMap(x, y)) * ramp * ramp * (boost - 1);
            for (FloatPlane& color : colors)
                color(x, y) *= gain;
        }
    }
}
