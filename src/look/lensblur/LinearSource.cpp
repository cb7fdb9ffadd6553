/*
 * Turns 8-bit or 16-bit pixels into planes or single rows of linear light, and brightens
 * out-of-focus highlights in such planes. The constructor fills a table with the linear value of
 * every sample, and both the plane path and the row path clamp their samples and look them up
 * there. Both mirror coordinates that lie outside the picture and multiply colours by alpha, so
 * their results agree. The vector loop for opaque 16-bit RGB is built for several instruction sets
 * and picked at run time.
 */
#include "look/lensblur/LinearSource.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/lensblur/LinearSource.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// Colour `color` of `count` pixels of interleaved RGB from `pixels` on, through `table`, each sample held to `full`
/// first.
void ConvertRgbRun(const std::uint16_t* pixels, int color, int count, const float* table, int full, float* out)
{
    // As many 16-bit lanes as a float vector has, so that one load widens to exactly one vector of
    // table indices.
    constexpr hn::Rebind<std::uint16_t, decltype(kFloatTag)> kSamples;
    // A 16-bit sample can exceed `full`, and the gather checks no bounds: without this limit it
    // would read past the table's `full + 1` entries.
    const auto most = hn::Set(kSamples, std::uint16_t(full));
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        hn::Vec<decltype(kSamples)> rgb[3];
        hn::LoadInterleaved3(kSamples, pixels + i * 3, rgb[0], rgb[1], rgb[2]);
        const Ints index = hn::PromoteTo(kIntTag, hn::Min(rgb[color], most));
        hn::StoreU(hn::GatherIndex(kFloatTag, table, index), kFloatTag, out + i);
    }
    // The pixels that do not fill a vector go singly, so nothing beyond `count` is read or
    // written.
    for (; i < count; ++i)
        out[i] = table[std::min<int>(pixels[i * 3 + color], full)];
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(ConvertRgbRun);

LinearSource::LinearSource(const OVImageBuffer& source, float gamma)
    : m_source(source), m_linear((source.bytesPerChannel == 1 ? kMaxValue8 : kMaxValue15) + 1)
{
    // Sample 0 maps to 0 and the full value to 1; with a gamma of 2, half the full value maps to a
    // quarter.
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
    // Alpha comes right after the colours in plane numbering, wherever it sits in the pixel; -1
    // matches no plane.
    const int alphaPlane = layout.hasAlpha ? layout.colorChannels : -1;

    // Mirrored columns are the same for every row, so they are worked out once, as sample offsets
    // from the row's first pixel.
    std::vector<int> offsets(rect.Width());
    for (int i = 0; i < rect.Width(); ++i)
        offsets[i] = (bounds.ReflectInside<int>({rect.left + i, bounds.top}).x - bounds.left) * m_source.pixelStep;

    // The colours are multiplied by alpha, which has a row of its own unless its plane is among those made.
    const bool alphaMade = alphaPlane >= first && alphaPlane < first + int(planes.size());
    // For RGB with alpha, asking for channel 1 alone needs this scratch row, while channel 3 alone
    // is decoded straight into its plane and the colour loop does not run.
    std::vector<float> alphaRow(layout.hasAlpha && !alphaMade ? rect.Width() : 0);
    const auto convert = [&]<typename T>(const T* channel, std::span<float> row) {
        std::ranges::transform(offsets, row.begin(),
                               [&](int offset) { return m_linear[std::min(channel[offset], kFullSample<T>)]; });
    };
    const auto convertRow = [&]<typename T>(const T* samples, int y) {
        std::span<float> alpha;
        // Alpha has to be decoded before the colours that it multiplies. It goes through the same
        // table, so the product equals the linear value of colour times alpha as encoded.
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

void LinearSource::ConvertRow(int channel, int y, int left, int count, float* out) const
{
    const PixelOrganization& layout = m_source.organization;
    const IntRect& bounds = m_source.rect;
    const int sourceY = bounds.ReflectInside<int>({bounds.left, y}).y;
    const bool alpha = layout.hasAlpha;
    const int index =
        alpha && channel == layout.colorChannels ? layout.AlphaIndex() : layout.FirstColorIndex() + channel;
    const auto convert = [&]<typename T>(const T* samples) {
        const auto linear = [&](int x, int offset) {
            const T* pixel = samples + (x - bounds.left) * m_source.pixelStep;
            return m_linear[std::min(pixel[offset], kFullSample<T>)];
        };
        // The columns that lie inside the picture. The outer maximum makes the range empty, not
        // negative, for a run wholly beyond the right edge.
        const int inside = std::max(left, bounds.left);
        const int insideEnd = std::max(inside, std::min(left + count, bounds.right));
        int i = 0;
        if constexpr (std::is_same_v<T, std::uint16_t>) {
            // Most rows are opaque RGB inside the picture, which vectors take apart.
            if (!alpha && m_source.pixelStep == 3 && inside < insideEnd) {
                for (; i < inside - left; ++i)
                    out[i] = linear(bounds.ReflectInside<int>({left + i, bounds.top}).x, index);
                HWY_DYNAMIC_DISPATCH(ConvertRgbRun)
                (samples + (inside - bounds.left) * 3, index, insideEnd - inside, m_linear.data(), kFullSample<T>,
                 out + i);
                // With columns 0 to 99, `left` -4 and `count` 10, four mirrored samples come
                // first, then the vectors write `out[4]` to `out[9]`, and `i` becomes 10.
                i = insideEnd - left;
            }
        }
        // After the vector path this covers just the columns right of the picture; otherwise it
        // does the whole row.
        for (; i < count; ++i) {
            const int x = left + i;
            const int from = x >= inside && x < insideEnd ? x : bounds.ReflectInside<int>({x, bounds.top}).x;
            const float value = linear(from, index);
            // As the planes: colours multiplied by alpha, in float.
            out[i] = alpha && channel < layout.colorChannels ? value * linear(from, layout.AlphaIndex()) : value;
        }
    };
    if (m_source.bytesPerChannel == 1)
        convert(m_source.At<std::uint8_t>(bounds.left, sourceY));
    else
        convert(m_source.At<std::uint16_t>(bounds.left, sourceY));
}

void BoostHighlights(std::span<FloatPlane> colors, const FloatPlane& focusMap, float threshold, float boost)
{
    constexpr float kRampWidth = 0.05F;
    // The ramp is centred on the threshold: for 0.8 it runs from 0.775 to 0.825.
    const float rampEnd = threshold + kRampWidth / 2;

    const IntRect area = colors[0].rect.Intersection(focusMap.rect);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const float brightness =
                colors.size() < 3 ? colors[0](x, y)
                                  : 0.299F * colors[0](x, y) + 0.587F * colors[1](x, y) + 0.114F * colors[2](x, y);
            // Needed for more than speed: below the ramp `ramp` turns negative, and its square
            // would brighten dark pixels.
            if (brightness <= rampEnd - kRampWidth)
                continue;

            // At brightness 0.8 with threshold 0.8 and boost 3, the shortfall is 0.5 and the ramp
            // 0.75, so a focus of 0 gives a gain of 2.125 and a focus of 1 leaves the pixel alone.
            // One gain for all colours keeps their ratios.
            const float shortfall = std::max(rampEnd - brightness, 0.F) / kRampWidth;
            const float ramp = 1 - shortfall * shortfall;
            const float gain = 1 + (1 - focusMap(x, y)) * ramp * ramp * (boost - 1);
            for (FloatPlane& color : colors)
                color(x, y) *= gain;
        }
    }
}

#endif
