/*
 * Measures the machine's memory and works out how large square blocks may be for a share of it.
 */
#include "FrameworkLib/render/BlockSize.h"

#include "ovlib/geometry/OVMath.h"

#include <unistd.h>

namespace {

constexpr std::uint64_t kMegabyte = 1 << 20;
constexpr int kSideStep = 16;
constexpr int kSmallestSide = 512;
constexpr int kLargestSide = 1 << 24;

} // namespace

std::uint64_t PhysicalMemoryBytes()
{
    const auto bytes = std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGESIZE));
    return bytes / kMegabyte * kMegabyte;
}

int BlockSideForMemory(int referenceSide, int referenceMegabytes, float speedFraction, float lowFraction,
                       float highFraction, std::uint64_t memoryBytes)
{
    const float pixelsPerByte = float(referenceSide * referenceSide) / (float(referenceMegabytes) * float(kMegabyte));
    const float fraction = (highFraction - lowFraction) * speedFraction + lowFraction;
    // With a side of 2048 taken to need 64 MB, a byte pays for 1/16 pixel; a quarter of 4 GB then
    // holds 67108864 pixels, a side of 8192.
    const int side = SaturateToInt(std::sqrt(pixelsPerByte * fraction * float(memoryBytes)));
    // Rounds up after clamping: 600 becomes 608. Both limits are multiples of 16, so rounding
    // never leaves the range.
    return (std::clamp(side, kSmallestSide, kLargestSide) + kSideStep - 1) / kSideStep * kSideStep;
}
