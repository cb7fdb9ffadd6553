#include "look/operations/ImageStatistics.h"

namespace {

using Color = std::array<float, 3>;

constexpr int kSpreadRadius = 11;
constexpr int kWindowSide = 2 * kSpreadRadius + 1;
constexpr int kWindowSize = kWindowSide * kWindowSide;
constexpr int kLowRank = kWindowSize / 5;

using Window = std::array<std::uint16_t, kWindowSize>;

template <typename Sample>
constexpr float kFullScale = std::numeric_limits<Sample>::max();

bool IsInSkinBand(const Color& color)
{
    const float cyan = 1 - color[0];
    const float magenta = 1 - color[1];
    const float yellow = 1 - color[2];
    return magenta > 0 && cyan <= magenta * 0.5F && magenta / 5 <= cyan && magenta <= yellow && yellow < 0.7 &&
           yellow - magenta <= 0.2;
}

template <typename Sample>
GlobalStatsRecord AccumulateGlobalStats(const OVImageBuffer& strip, int step, const AbortTester& abortTester,
                                        ProgressUpdateSink* progress)
{
    constexpr float kScale = kFullScale<Sample>;
    GlobalStatsRecord record;
    float highlights = 0;
    float shadows = 0;
    for (int y = strip.rect.top; y < strip.rect.bottom; y += step) {
        abortTester.ThrowIfAborted();
        if (progress)
            progress->SetProgress(double(y - strip.rect.top) / strip.rect.Height());
        for (int x = strip.rect.left; x < strip.rect.right; x += step) {
            const Sample* pixel = strip.At<Sample>(x, y);
            const Color color{pixel[0] / kScale, pixel[1] / kScale, pixel[2] / kScale};
            const float luma = (pixel[1] * 0.6F + pixel[0] * 0.3F) + pixel[2] * 0.1F;

            record.all.Add(color);
            record.squares.Add({color[0] * color[0], color[1] * color[1], color[2] * color[2]});
            (luma >= kScale / 2 ? record.upper : record.lower).Add(color);
            if (IsInSkinBand(color))
                record.band.Add(color);
            highlights += luma >= kScale / 5 * 4;
            shadows += luma <= kScale / 5;
        }
    }
    if (record.all.count > 0) {
        record.highlightFraction = highlights / record.all.count;
        record.shadowFraction = shadows / record.all.count;
    }
    return record;
}

/// The value that sorting would put at index `rank`. Bisecting by counts has no branch to mispredict, and vectorises.
int OrderStatistic(const Window& window, int rank)
{
    std::uint16_t value = 0;
    for (int bit = 1 << 15; bit > 0; bit >>= 1) {
        const std::uint16_t candidate = value | bit;
        std::uint16_t smaller = 0;
        for (const std::uint16_t sample : window)
            smaller += sample < candidate;
        if (smaller <= rank)
            value = candidate;
    }
    return value;
}

template <typename Sample>
int WindowSpread(const OVImageBuffer& strip, int left, int top, int channel)
{
    Window window;
    for (int row = 0; row < kWindowSide; ++row) {
        const Sample* samples = strip.At<Sample>(left, top + row) + channel;
        for (int column = 0; column < kWindowSide; ++column)
            window[row * kWindowSide + column] = samples[column * strip.pixelStep];
    }
    return OrderStatistic(window, kWindowSize - kLowRank) - OrderStatistic(window, kLowRank);
}

template <typename Sample>
float MeanSpread(const OVImageBuffer& strip, int step, const AbortTester& abortTester)
{
    float sum = 0;
    int count = 0;
    for (int y = strip.rect.top; y + kWindowSide <= strip.rect.bottom; y += step) {
        abortTester.ThrowIfAborted();
        for (int x = strip.rect.left; x + kWindowSide <= strip.rect.right; x += step) {
            const auto spread = [&](int channel) { return WindowSpread<Sample>(strip, x, y, channel); };
            sum += float(spread(2) * 0.1 + (spread(1) * 0.6 + spread(0) * 0.3));
            ++count;
        }
    }
    return count > 0 ? sum / float(count) / kFullScale<Sample> : 0;
}

} // namespace

void ColorSum::Add(const Color& color, float samples)
{
    for (int c = 0; c < 3; ++c)
        sum[c] += color[c];
    count += samples;
}

Color ColorSum::Mean(const Color& fallback) const
{
    return count > 0 ? Color{sum[0] / count, sum[1] / count, sum[2] / count} : fallback;
}

int GlobalStatsStep(const IntRect& image)
{
    return std::max(SaturateToInt((std::int64_t{image.Width()} + image.Height()) / 100), 10);
}

GlobalStatsRecord ComputeGlobalStats(const OVImageBuffer& strip, int step, const AbortTester& abortTester,
                                     ProgressUpdateSink* progress)
{
    if (strip.bytesPerChannel == 1)
        return AccumulateGlobalStats<std::uint8_t>(strip, step, abortTester, progress);
    if (strip.bytesPerChannel == 2)
        return AccumulateGlobalStats<std::uint16_t>(strip, step, abortTester, progress);
    return {};
}

float LocalPercentileSpread(const OVImageBuffer& strip, int step, const AbortTester& abortTester)
{
    if (strip.bytesPerChannel == 1)
        return MeanSpread<std::uint8_t>(strip, step, abortTester);
    if (strip.bytesPerChannel == 2)
        return MeanSpread<std::uint16_t>(strip, step, abortTester);
    return 0;
}

ImageStatistics AggregateImageStatistics(std::span<const GlobalStatsRecord> records)
{
    using Record = GlobalStatsRecord;
    Record total;
    for (const Record& record : records) {
        for (const auto field : {&Record::all, &Record::squares, &Record::upper, &Record::lower, &Record::band})
            (total.*field).Add((record.*field).sum, (record.*field).count);
        for (const auto field : {&Record::highlightFraction, &Record::shadowFraction, &Record::localSpread})
            total.*field += record.*field;
    }

    ImageStatistics statistics;
    if (total.all.count <= 0)
        return statistics;

    statistics.mean = total.all.Mean({});
    const Color meanSquare = total.squares.Mean({});
    for (int c = 0; c < 3; ++c)
        statistics.stdDev[c] = std::sqrt(ClampToUnit(meanSquare[c] - statistics.mean[c] * statistics.mean[c]));
    statistics.upperMean = total.upper.Mean(statistics.upperMean);
    statistics.lowerMean = total.lower.Mean(statistics.lowerMean);
    statistics.bandMean = total.band.Mean({});
    statistics.bandFraction = total.band.count / total.all.count;

    const auto strips = float(records.size());
    statistics.localSpread = total.localSpread / strips;
    statistics.highlightFraction = total.highlightFraction / strips;
    statistics.shadowFraction = total.shadowFraction / strips;
    return statistics;
}

float MeanLuma(const Color& color)
{
    return 0.3F * ClampToUnit(color[0]) + 0.6F * ClampToUnit(color[1]) + 0.1F * ClampToUnit(color[2]);
}
