/*
 * Draws blur kernels on demand and hands them out as planes or as spectra for a given plan size.
 * Planes stay in their slots while the budget lasts; spectra live just as long as a caller holds
 * them. KernelSpectrum builds on Kernel, taking the spectrum's lock before the slot's.
 */
#include "look/lensblur/convolution/KernelBank.h"

namespace {

constexpr std::size_t kBudgetBytes = std::size_t(384) << 20;

/// The zoom stretches a kernel by this share of its full stretch: more where the blur is stronger.
float SqueezeAmountAt(float level)
{
    return 1 - 0.5F * level;
}

} // namespace

// Levels ascend, so level 0 has the most sectors and its count sizes the slots. SectorCount reads
// m_kernel and m_levels, which must stay declared before m_slots.
KernelBank::KernelBank(ApertureKernel kernel, std::vector<float> levels, Vector2<float> centre, float twist)
    : m_kernel(std::move(kernel)), m_levels(std::move(levels)), m_centre(centre), m_twist(twist),
      m_slots(m_levels.size() * (m_levels.empty() ? 1 : SectorCount(0)))
{}

int KernelBank::SectorCount(int level) const
{
    // With 16 zoom steps, level 0 gets 16 sectors and level 1 gets 8.
    return std::max(
        1, static_cast<int>(std::floor(float(m_kernel.ZoomSteps()) * SqueezeAmountAt(m_levels[level]) + 0.5F)));
}

float KernelBank::SectorDirection(int level, int sector) const
{
    const auto width = static_cast<float>(3.141592654 / SectorCount(level));
    return float(sector) * width + width / 2;
}

Vector2<int> KernelBank::ReachAt(int level, float angle) const
{
    return m_kernel.BoundingSize(m_levels[level], SqueezeAmountAt(m_levels[level]), angle);
}

FloatPlane KernelBank::Kernel(int level, int sector) const
{
    Slot& slot = SlotOf(level, sector);
    const std::lock_guard lock(slot.mutex);
    if (slot.kernel.data)
        return slot.kernel;

    const float level01 = m_levels[level];
    FloatPlane kernel = m_kernel.Rasterize(level01, SqueezeAmountAt(level01), KernelAngle(level, sector));
    // A kernel beyond the budget is still returned, but drawn anew at each call.
    if (m_keptBytes + kernel.ByteCount() <= kBudgetBytes) {
        m_keptBytes += kernel.ByteCount();
        slot.kernel = kernel;
    }
    return kernel;
}

FFTPlan::Spectrum KernelBank::KernelSpectrum(int level, int sector, FFTPlan& plan) const
{
    const Vector2<int> size = plan.Size();
    std::shared_ptr<SharedSpectrum> shared;
    {
        const std::lock_guard lock(m_spectraMutex);
        // The map's lock covers just this lookup, so a slow transform holds up no other key.
        std::weak_ptr<SharedSpectrum>& known = m_spectra[{level, sector, size.x, size.y}];
        shared = known.lock();
        if (!shared) {
            shared = std::make_shared<SharedSpectrum>();
            known = shared;
        }
    }

    const std::lock_guard lock(shared->mutex);
    if (!shared->spectrum) {
        FFTPlan::Spectrum spectrum = plan.MakeSpectrum();
        plan.Forward(Kernel(level, sector), spectrum);
        shared->spectrum = spectrum;
    }
    // The map's entry is weak; the returned spectrum itself keeps `shared` alive.
    return shared->spectrum->HeldBy(shared);
}
