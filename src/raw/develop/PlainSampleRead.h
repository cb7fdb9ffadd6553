#pragma once

#include <QString>

#include <cstdint>
#include <span>

/// Where a sensor's samples lie in a file that stores them plainly: 16 bits a photosite, one sample for each, the rows
/// one after another without a gap.
struct PlainSampleLayout {
    std::int64_t offset = 0; ///< Of the first sample, in bytes.
    bool bigEndian = false;
};

/// Reads `samples.size()` samples of `layout` from the file at `path` and passes each through `curve`, in
/// `threadCount` bands at once. False when the file cannot be opened or is too short; `samples` then holds no
/// meaning.
bool ReadPlainSamples(const QString& path, const PlainSampleLayout& layout, std::span<const std::uint16_t> curve,
                      std::span<std::uint16_t> samples, int threadCount);
