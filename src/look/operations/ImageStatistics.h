#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <array>
#include <cstdint>

/// Colours added up, as fractions of full scale.
struct ColorSum {
    std::array<float, 3> sum{};
    float count = 0;

    void Add(const std::array<float, 3>& color, float samples = 1);

    /// `fallback` when nothing was added.
    std::array<float, 3> Mean(const std::array<float, 3>& fallback) const;
};

/// What a grid of samples says of the image, or of a part of it.
///
/// Full scale for 16-bit data is 65535 here, although working data ends at 32768. Every stored look was tuned to that.
struct GlobalStatsRecord {
    ColorSum all;
    ColorSum squares;
    ColorSum upper; ///< Samples of at least half luma.
    ColorSum lower;
    ColorSum band; ///< Samples in the range of skin colours.
    float highlightFraction = 0;
    float shadowFraction = 0;
    float localSpread = 0; ///< From `LocalPercentileSpread`.
};

/// What the samples of a grid add up to, in whole numbers: the sums of parts measured apart are those of the whole.
struct GlobalStatsSums {
    using Sums = std::array<std::uint64_t, 3>;

    Sums all{};
    Sums squares{};
    Sums upper{}; ///< Of the samples of at least half luma.
    Sums lower{};
    Sums band{}; ///< Of the samples in the range of skin colours.
    std::uint64_t count = 0;
    std::uint64_t upperCount = 0;
    std::uint64_t lowerCount = 0;
    std::uint64_t bandCount = 0;
    std::uint64_t highlights = 0;
    std::uint64_t shadows = 0;
    Sums spreads{}; ///< Of the local spreads, channel by channel, and the number of windows they were measured in.
    std::uint64_t windows = 0;

    GlobalStatsSums& operator+=(const GlobalStatsSums& other);

    /// As fractions of full scale, which is 255 for 8-bit and 65535 for 16-bit samples.
    GlobalStatsRecord Record(float fullScale) const;
};

/// The whole image, as the basic tone panel judges it. The defaults stand for an image that could not be measured.
struct ImageStatistics {
    std::array<float, 3> mean{0.5F, 0.5F, 0.5F};
    std::array<float, 3> stdDev{1.F / 6, 1.F / 6, 1.F / 6};
    std::array<float, 3> upperMean{0.75F, 0.75F, 0.75F};
    std::array<float, 3> lowerMean{0.25F, 0.25F, 0.25F};
    std::array<float, 3> bandMean{0.87F, 0.65F, 0.55F};
    float bandFraction = 0;
    float localSpread = 0.01F;
    float highlightFraction = 0.01F;
    float shadowFraction = 0.01F;
};

/// The distance between samples for an image of this size.
int GlobalStatsStep(const IntRect& image);

/// The sums of the samples of an 8-bit or 16-bit RGB picture on the grid of every `step`-th pixel and row from its
/// top-left corner, of the rows of the grid that lie in `rows`. Other depths give nothing. At each sampled row it
/// reports the share of `rows` above it.
GlobalStatsSums SumGlobalStats(const OVImageBuffer& picture, const IntRect& rows, int step,
                               const AbortTester& abortTester, ProgressUpdateSink* progress = nullptr);

/// Adds the spreads between the 20th and the 80th percentile in the windows of 23 x 23 pixels that lie wholly in the
/// picture, centred on the grid of every `step`-th pixel and row from 11 pixels inside its top-left corner, of the
/// centres in `rows`: a measure of noise and fine detail.
void AddLocalSpreads(const OVImageBuffer& picture, const IntRect& rows, int step, const AbortTester& abortTester,
                     GlobalStatsSums& sums);

/// The record of a whole picture, as the sums above give it.
GlobalStatsRecord ComputeGlobalStats(const OVImageBuffer& picture, int step, const AbortTester& abortTester,
                                     ProgressUpdateSink* progress = nullptr);

/// The mean local spread of a whole picture, as a fraction of full scale.
float LocalPercentileSpread(const OVImageBuffer& picture, int step, const AbortTester& abortTester);

/// Means are weighted by samples; the fractions and the spread count every strip alike.
ImageStatistics AggregateImageStatistics(std::span<const GlobalStatsRecord> records);

/// The luma by which mean colours are judged; components are held to 0..1 first.
float MeanLuma(const std::array<float, 3>& color);
