#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <array>

/// Colours added up, as fractions of full scale.
struct ColorSum {
    std::array<float, 3> sum{};
    float count = 0;

    void Add(const std::array<float, 3>& color, float samples = 1);

    /// `fallback` when nothing was added.
    std::array<float, 3> Mean(const std::array<float, 3>& fallback) const;
};

/// What a grid of samples says of one strip of the image.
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

/// Samples every `step`-th pixel and row of an 8-bit or 16-bit RGB strip. Other depths give an empty record. At each
/// sampled row it reports the share of the strip above it.
GlobalStatsRecord ComputeGlobalStats(const OVImageBuffer& strip, int step, const AbortTester& abortTester,
                                     ProgressUpdateSink* progress = nullptr);

/// The mean distance between the 20th and the 80th percentile in windows of 23 x 23 pixels, `step` apart, as a
/// fraction of full scale: a measure of noise and fine detail.
float LocalPercentileSpread(const OVImageBuffer& strip, int step, const AbortTester& abortTester);

/// Means are weighted by samples; the fractions and the spread count every strip alike.
ImageStatistics AggregateImageStatistics(std::span<const GlobalStatsRecord> records);

/// The luma by which mean colours are judged; components are held to 0..1 first.
float MeanLuma(const std::array<float, 3>& color);
