#pragma once

#include <vector>

/// Filter taps at evenly spaced offsets.
struct KernelTaps {
    int firstOffset = 0;
    int spacing = 1;
    std::vector<float> weights;

    /// The weighted sum of `sampleAt(offset)`.
    template <typename SampleAt>
    float Apply(SampleAt sampleAt) const
    {
        float sum = 0;
        int offset = firstOffset;
        for (const float weight : weights) {
            sum += weight * sampleAt(offset);
            offset += spacing;
        }
        return sum;
    }
};

/// A symmetric kernel for upsampling by two, with its two phases: the even taps filter at a known sample, the odd
/// taps interpolate between two. Each phase sums to one.
struct PolyphaseKernel {
    /// `taps` holds an odd number of weights, which are scaled to sum to one.
    explicit PolyphaseKernel(std::vector<float> taps);

    /// A sinc under a cosine window; `radius` is held to 3..10 and `strength` to 0.1..1.
    static PolyphaseKernel Cosine(int radius, double strength);

    /// Seven taps whose even phase sharpens and whose odd phase overshoots by the given weights.
    static PolyphaseKernel Weighted(float sharpening, float overshoot);

    int radius;
    KernelTaps whole;
    KernelTaps even;
    KernelTaps odd;
};
