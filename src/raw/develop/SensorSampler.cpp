/*
 * Gives access to sensor samples scaled so that black lies at zero and white at the top of the raw
 * range. The constructor fixes the frame, the visible part and the pattern's phase, and tabulates
 * the scaling for every raw level. Fill then writes photosites out for demosaicing, while Bin
 * averages a window for each pixel and converts the mean to the output colour. Both reach a sensor
 * rotated by 45 degrees through RotatedSample, so their callers see an ordinary grid.
 */
#include "raw/develop/SensorSampler.h"

#include <cmath>

// White must differ from black, since the scale divides by their difference.
SensorSampler::SensorSampler(const RawFileInfo& info, const RawSensorData& data, RawColorKind filterKind, float black,
                             float white)
    : m_info(info), m_samples(data.samples), m_kind(data.IsFourComponent() ? RawColorKind::Rgb : filterKind),
      m_black(black), m_scale(kRawMax / (white - black)), m_scaled(kRawLevels)
{
    // For a rotated sensor the grid starts at zero, as RotatedSample adds the margins itself.
    // Otherwise coordinates count from the first stored sample, masked margins included.
    const Vector2<int> origin = info.fujiWidth != 0 ? Vector2<int>() : info.margins;
    m_frame = info.fujiWidth != 0 ? IntRect({0, 0}, info.size) : m_samples.rect;
    m_visible = IntRect(origin, origin + info.size).Intersection(m_frame);
    // The data's pattern starts at the visible corner. Shifting it back lets it be read with frame
    // coordinates.
    m_pattern = data.pattern.StartingAt(-origin.y, -origin.x);
    // With black at 1000 and white at 5000, a sample of 3000 lands halfway up the range.
    for (int value = 0; value < kRawLevels; ++value)
        m_scaled[value] = TruncateToRaw((static_cast<float>(value) - black) * kRawMax / (white - black));
}

// Finds the stored sample for a place on the upright grid, or null in the corners outside the
// sensor's diamond. A step along a grid row moves one line along one sensor axis and, at every
// second step, one along the other. With a width of 4 and fujiLayout set, y = 2 and x = 3 give
// diagonal 2 and across 2; x = 4 gives diagonal 3 and still across 2.
const std::uint16_t* SensorSampler::RotatedSample(int y, int x) const
{
    const int width = m_info.fujiWidth;
    const int diagonal = m_info.fujiLayout ? y + x - (width - 1) : x - y + (width - 1);
    const int across = x - ((diagonal + 1) >> 1);
    const Vector2<int> site = m_info.fujiLayout ? Vector2<int>(across, diagonal) : Vector2<int>(diagonal, across);
    const IntRect sensor(0, 0, m_info.fujiLayout ? width : 2 * width, m_info.rawSize.y - 2 * m_info.margins.y);
    const Vector2<int> stored = site + m_info.margins;
    if (!sensor.Contains(site.x, site.y) || !m_samples.rect.Contains(stored.x, stored.y))
        return nullptr;
    return m_samples.At<std::uint16_t>(stored.x, stored.y);
}

void SensorSampler::FillRow(std::uint16_t* pixel, int y, int left, int right) const
{
    const std::uint16_t* scaled = m_scaled.data();
    if (m_info.fujiWidth != 0) {
        // Places without a photosite become black.
        for (int x = left; x < right; ++x, pixel += kRgbChannels) {
            const std::uint16_t* sample = RotatedSample(y, x);
            std::fill_n(pixel, kRgbChannels, sample ? scaled[*sample] : 0);
        }
    } else if (m_kind == RawColorKind::Rgb) {
        // Stored pixels may be wider than three components, hence the separate step.
        const std::uint16_t* sample = m_samples.At<std::uint16_t>(left, y);
        for (int x = left; x < right; ++x, pixel += kRgbChannels, sample += m_samples.pixelStep)
            std::transform(sample, sample + kRgbChannels, pixel, [scaled](std::uint16_t v) { return scaled[v]; });
    } else {
        // The one sample of a photosite goes into all three channels, so its own colour is in
        // place whichever that is.
        const std::uint16_t* sample = m_samples.At<std::uint16_t>(left, y);
        for (int x = left; x < right; ++x, pixel += kRgbChannels)
            pixel[0] = pixel[1] = pixel[2] = scaled[*sample++];
    }
}

void SensorSampler::Fill(OVImageBuffer& image) const
{
    const IntRect area = image.rect.Intersection(m_frame);
    // Pixels beyond the frame are not written below, so they must be cleared first.
    if (area != image.rect)
        image.Clear();
    for (int y = area.top; y < area.bottom; ++y)
        FillRow(image.At<std::uint16_t>(area.left, y), y, area.left, area.right);
}

IntRect SensorSampler::BinWindow(int y, int x, int factor) const
{
    constexpr int kPeriod = CfaPattern::kXTransSize;
    const bool wide = m_pattern.Size() == kPeriod && m_info.fujiWidth == 0 && m_kind != RawColorKind::Rgb;
    // X-Trans windows span whole repeats, at least one: a factor of 16 gives 12, and a factor of 4
    // gives 6. Other windows are at most 2 wide, so at a factor of 8 only a corner of each block
    // is read.
    const int size = wide ? std::max(kPeriod, factor / kPeriod * kPeriod) : std::min(factor, 2);
    if (m_kind == RawColorKind::Rgb) {
        // Every pixel holds every colour: a window over the far edges takes the pixels that it holds.
        const int left = std::max(x * factor, m_visible.left);
        const int top = std::max(y * factor, m_visible.top);
        return IntRect(left, top, left + size, top + size).Intersection(m_visible);
    }
    // A window of a mosaic must hold a whole repeat of the pattern, or some colour would be missing.
    const int left = std::max(std::min(x * factor, m_visible.right - size), m_visible.left);
    // Shifts the window back at the far edge: with the visible part ending at 3001, a factor of 4
    // and y = 750, it covers rows 2999 and 3000 instead of starting at 3000.
    const int top = std::max(std::min(y * factor, m_visible.bottom - size), m_visible.top);
    return {left, top, std::min(left + size, m_visible.right), std::min(top + size, m_visible.bottom)};
}

void SensorSampler::Bin(OVImageBuffer& image, int factor, const CameraTransform& transform, int bits) const
{
    // The pattern's rows written out to the whole width, which keeps divisions out of the inner loop.
    SamplePlane<std::uint8_t> codes(m_pattern.Size(), m_frame.right);
    for (int y = 0; y < m_pattern.Size(); ++y) {
        for (int x = 0; x < m_frame.right; ++x)
            codes(y, x) = m_pattern.At(y, x);
    }

    const auto addRow = [&](PhotositeMean& mean, int y, int left, int right) {
        const std::uint8_t* code = &codes(y % m_pattern.Size(), 0);
        for (int x = left; x < right; ++x) {
            const std::uint16_t* sample =
                m_info.fujiWidth != 0 ? RotatedSample(y, x) : m_samples.At<std::uint16_t>(x, y);
            // Places outside the diamond add nothing, so a bin on its edge is the mean of the
            // photosites that it does hold.
            if (sample && m_kind != RawColorKind::Rgb) {
                mean.Add(code[x], m_scaled[*sample]);
            } else if (sample) {
                // Bypasses the table to keep values below black: with black at 100, samples of 90
                // and 110 average to exactly zero.
                for (int channel = 0; channel < kRgbChannels; ++channel)
                    mean.Add(channel, (static_cast<float>(sample[channel]) - m_black) * m_scale);
            }
        }
    };

    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        for (int x = image.rect.left; x < image.rect.right; ++x) {
            const IntRect window = BinWindow(y, x, factor);
            PhotositeMean mean(m_kind);
            for (int row = window.top; row < window.bottom; ++row)
                addRow(mean, row, window.left, window.right);
            if (m_kind == RawColorKind::Rgb) {
                // Three components per pixel are averaged before their black level is clipped, and the means are
                // kept as whole codes, as an image of binned camera RGB would hold them.
                constexpr int kNarrowStep = kRawMax / 255;
                PhotositeMean stored(m_kind);
                for (int channel = 0; channel < kRgbChannels; ++channel) {
                    const int code = TruncateToRaw(std::floor(mean.Mean(channel)));
                    // For 8 bits the code drops to a multiple of the step between two 8-bit
                    // levels.
                    stored.Add(channel, static_cast<float>(bits == 8 ? code / kNarrowStep * kNarrowStep : code));
                }
                // One value per channel is its own mean, so the conversion below works on the
                // whole codes.
                mean = stored;
            }
            StoreRawPixel(mean.Convert(transform), image.At<std::uint16_t>(x, y));
        }
    }
}
