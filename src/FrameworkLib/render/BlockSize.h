#pragma once

#include <cstdint>

/// The machine's memory, rounded down to whole megabytes.
std::uint64_t PhysicalMemoryBytes();

/// The side of the square blocks that fit a share of memory: a multiple of 16, and at least 512.
///
/// A block of `referenceSide` is taken to need `referenceMegabytes`. The share runs from `lowFraction` to
/// `highFraction` of `memoryBytes` as `speedFraction` goes from 0 to 1.
int BlockSideForMemory(int referenceSide, int referenceMegabytes, float speedFraction, float lowFraction,
                       float highFraction, std::uint64_t memoryBytes = PhysicalMemoryBytes());
