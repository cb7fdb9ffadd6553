/*
 * Measures a picture's colours on a sparse grid and turns them into the statistics of the whole
 * image. Samples and local spreads are first added up as integers, so that strips can be measured
 * apart and merged without rounding. Record then turns the sums into fractions of full scale, and
 * AggregateImageStatistics combines the records of several strips into means, deviations and
 * shares.
 */
#include "look/operations/ImageStatistics.h"

namespace {

using Color = std::array<float, 3>;

// The window is 23 pixels wide and holds 529 samples. A fifth of them, rounded down, is 105, so
// the spread runs from rank 105 to rank 424.
constexpr int kSpreadRadius = 11;
constexpr int kWindowSide = 2 * kSpreadRadius + 1;
constexpr int kWindowSize = kWindowSide * kWindowSide;
constexpr int kLowRank = kWindowSize / 5;

using Window = std::array<std::uint16_t, kWindowSize>;

template <typename Sample>
constexpr float kFullScale = std::numeric_limits<Sample>::max();

// Works on the complements of the channels. The colour (0.87, 0.65, 0.55) has cyan 0.13, magenta
// 0.35 and yellow 0.45 and passes each test. White is kept out only by the demand that magenta be
// positive.
bool IsInSkinBand(const Color& color)
{
    const float cyan = 1 - color[0];
    const float magenta = 1 - color[1];
    const float yellow = 1 - color[2];
    return magenta > 0 && cyan <= magenta * 0.5F && magenta / 5 <= cyan && magenta <= yellow && yellow < 0.7 &&
           yellow - magenta <= 0.2;
}

/// The first place at or after `from` on a grid that starts at `origin`.
int FirstOnGrid(int origin, int step, int from)
{
    // With origin 0 and step 10, 23 gives 30, and 30 stays 30.
    return from <= origin ? origin : origin + (from - origin + step - 1) / step * step;
}

template <typename Sample>
GlobalStatsSums SumSamples(const OVImageBuffer& picture, const IntRect& rows, int step, const AbortTester& abortTester,
                           ProgressUpdateSink* progress)
{
    constexpr float kScale = kFullScale<Sample>;
    const IntRect& rect = picture.rect;
    const int top = std::max(rows.top, rect.top);
    const int bottom = std::min(rows.bottom, rect.bottom);
    GlobalStatsSums sums;
    // The grid hangs on the picture's top, not on that of `rows`, so strips sample the same rows
    // as one pass over the whole would.
    for (int y = FirstOnGrid(rect.top, step, top); y < bottom; y += step) {
        abortTester.ThrowIfAborted();
        // The loop body runs only when bottom lies below top, so the divisor is positive.
        if (progress)
            progress->SetProgress(double(y - top) / (bottom - top));
        for (int x = rect.left; x < rect.right; x += step) {
            const Sample* pixel = picture.At<Sample>(x, y);
            const float luma = (pixel[1] * 0.6F + pixel[0] * 0.3F) + pixel[2] * 0.1F;
            const bool upper = luma >= kScale / 2;
            const bool inBand = IsInSkinBand({pixel[0] / kScale, pixel[1] / kScale, pixel[2] / kScale});
            for (int c = 0; c < 3; ++c) {
                // Widened before squaring: 65535 squared overflows the int to which a 16-bit
                // sample is promoted.
                const std::uint64_t value = pixel[c];
                sums.all[c] += value;
                sums.squares[c] += value * value;
                (upper ? sums.upper : sums.lower)[c] += value;
                sums.band[c] += inBand ? value : 0;
            }
            ++sums.count;
            ++(upper ? sums.upperCount : sums.lowerCount);
            sums.bandCount += inBand;
            // For 8-bit samples the limits are 204 and 51, and both count as inside.
            sums.highlights += luma >= kScale / 5 * 4;
            sums.shadows += luma <= kScale / 5;
        }
    }
    return sums;
}

/// The value that sorting would put at index `rank`. Bisecting by counts has no branch to mispredict, and vectorises.
int OrderStatistic(const Window& window, int rank)
{
    // Builds the value from its highest bit down, keeping a bit while no more than `rank` samples
    // lie below the candidate. If the samples were 3, 5 and 9, rank 1 would keep 4, reject 6 and
    // keep 5. Duplicates need no special care.
    std::uint16_t value = 0;
    for (int bit = 1 << 15; bit > 0; bit >>= 1) {
        const std::uint16_t candidate = value | bit;
        // Sixteen bits are enough to count 529 samples, and they match the width of the samples.
        std::uint16_t smaller = 0;
        for (const std::uint16_t sample : window)
            smaller += sample < candidate;
        if (smaller <= rank)
            value = candidate;
    }
    return value;
}

// `left` and `top` are the window's corner, not its centre. Samples of either depth are copied to
// 16 bits, so one search serves both.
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
void AddSpreads(const OVImageBuffer& picture, const IntRect& rows, int step, const AbortTester& abortTester,
                GlobalStatsSums& sums)
{
    const IntRect& rect = picture.rect;
    // `rows` limits the centres only; the windows reach 11 rows beyond it, and the picture must
    // hold those rows. Each centre thus falls to one strip. In a picture under 23 pixels wide or
    // high no window fits, and the sums stay as they were.
    const int bottom = std::min(rows.bottom, rect.bottom - kSpreadRadius);
    for (int y = FirstOnGrid(rect.top + kSpreadRadius, step, rows.top); y < bottom; y += step) {
        abortTester.ThrowIfAborted();
        for (int x = rect.left + kSpreadRadius; x < rect.right - kSpreadRadius; x += step) {
            for (int c = 0; c < 3; ++c)
                sums.spreads[c] += WindowSpread<Sample>(picture, x - kSpreadRadius, y - kSpreadRadius, c);
            ++sums.windows;
        }
    }
}

float FullScaleOf(const OVImageBuffer& picture)
{
    return picture.bytesPerChannel == 1 ? kFullScale<std::uint8_t> : kFullScale<std::uint16_t>;
}

} // namespace

// `color` may itself be a sum of many colours, with `samples` telling how many.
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

GlobalStatsSums& GlobalStatsSums::operator+=(const GlobalStatsSums& other)
{
    for (const auto field : {&GlobalStatsSums::all, &GlobalStatsSums::squares, &GlobalStatsSums::upper,
                             &GlobalStatsSums::lower, &GlobalStatsSums::band, &GlobalStatsSums::spreads}) {
        for (int c = 0; c < 3; ++c)
            (this->*field)[c] += (other.*field)[c];
    }
    for (const auto field : {&GlobalStatsSums::count, &GlobalStatsSums::upperCount, &GlobalStatsSums::lowerCount,
                             &GlobalStatsSums::bandCount, &GlobalStatsSums::highlights, &GlobalStatsSums::shadows,
                             &GlobalStatsSums::windows})
        this->*field += other.*field;
    return *this;
}

// Divides in double and narrows to float last. Squares are divided by the scale twice: 8-bit
// samples 255 and 0 give a sum of squares of 1 over a count of 2.
GlobalStatsRecord GlobalStatsSums::Record(float fullScale) const
{
    const double scale = fullScale;
    const auto sum = [](const Sums& sums, std::uint64_t count, double divisor) {
        return ColorSum{
            {float(double(sums[0]) / divisor), float(double(sums[1]) / divisor), float(double(sums[2]) / divisor)},
            float(count)};
    };
    GlobalStatsRecord record;
    record.all = sum(all, count, scale);
    record.squares = sum(squares, count, scale * scale);
    record.upper = sum(upper, upperCount, scale);
    record.lower = sum(lower, lowerCount, scale);
    record.band = sum(band, bandCount, scale);
    if (count > 0) {
        record.highlightFraction = float(double(highlights) / double(count));
        record.shadowFraction = float(double(shadows) / double(count));
    }
    if (windows > 0) {
        // The channels are weighted as for luma, then averaged over the windows.
        const double weighed = double(spreads[2]) * 0.1 + (double(spreads[1]) * 0.6 + double(spreads[0]) * 0.3);
        record.localSpread = float(weighed / double(windows) / scale);
    }
    return record;
}

int GlobalStatsStep(const IntRect& image)
{
    // An image of 4000 x 3000 gives 70; one of 600 x 400 would give 10, which is also the least.
    // The sides are added in 64 bits so that they cannot overflow.
    return std::max(SaturateToInt((std::int64_t{image.Width()} + image.Height()) / 100), 10);
}

GlobalStatsSums SumGlobalStats(const OVImageBuffer& picture, const IntRect& rows, int step,
                               const AbortTester& abortTester, ProgressUpdateSink* progress)
{
    if (picture.bytesPerChannel == 1)
        return SumSamples<std::uint8_t>(picture, rows, step, abortTester, progress);
    if (picture.bytesPerChannel == 2)
        return SumSamples<std::uint16_t>(picture, rows, step, abortTester, progress);
    return {};
}

void AddLocalSpreads(const OVImageBuffer& picture, const IntRect& rows, int step, const AbortTester& abortTester,
                     GlobalStatsSums& sums)
{
    if (picture.bytesPerChannel == 1)
        AddSpreads<std::uint8_t>(picture, rows, step, abortTester, sums);
    else if (picture.bytesPerChannel == 2)
        AddSpreads<std::uint16_t>(picture, rows, step, abortTester, sums);
}

GlobalStatsRecord ComputeGlobalStats(const OVImageBuffer& picture, int step, const AbortTester& abortTester,
                                     ProgressUpdateSink* progress)
{
    // No windows are measured here, so the record's localSpread stays 0.
    return SumGlobalStats(picture, picture.rect, step, abortTester, progress).Record(FullScaleOf(picture));
}

float LocalPercentileSpread(const OVImageBuffer& picture, int step, const AbortTester& abortTester)
{
    GlobalStatsSums sums;
    AddLocalSpreads(picture, picture.rect, step, abortTester, sums);
    // Only the spreads were summed, so the rest of this record is empty.
    return sums.Record(FullScaleOf(picture)).localSpread;
}

ImageStatistics AggregateImageStatistics(std::span<const GlobalStatsRecord> records)
{
    using Record = GlobalStatsRecord;
    Record total;
    for (const Record& record : records) {
        // Sums and counts are added separately, so a strip with more samples weighs more in the
        // means.
        for (const auto field : {&Record::all, &Record::squares, &Record::upper, &Record::lower, &Record::band})
            (total.*field).Add((record.*field).sum, (record.*field).count);
        for (const auto field : {&Record::highlightFraction, &Record::shadowFraction, &Record::localSpread})
            total.*field += record.*field;
    }

    ImageStatistics statistics;
    // Also catches an empty span, which would otherwise lead to a division by zero strips.
    if (total.all.count <= 0)
        return statistics;

    statistics.mean = total.all.Mean({});
    const Color meanSquare = total.squares.Mean({});
    // Variance is the mean square less the squared mean. Rounding can take it slightly below zero,
    // where the square root would not be a number.
    for (int c = 0; c < 3; ++c)
        statistics.stdDev[c] = std::sqrt(ClampToUnit(meanSquare[c] - statistics.mean[c] * statistics.mean[c]));
    // A half without samples keeps its default, 0.75 or 0.25. An empty band instead gets a mean of
    // zero, not its default, and a fraction of 0.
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
