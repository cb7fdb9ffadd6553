#include "look/lensblur/convolution/KernelBank.h"

#include <numbers>

namespace {

constexpr std::size_t kBudgetBytes = std::size_t(384) << 20;
constexpr float kHalfTurn = std::numbers::pi_v<float>;

/// Kernels reach this many pixels at the least before the picture is reduced for them, and at most twice as far.
constexpr int kWidestReach = 128;

} // namespace

int ReductionForReach(int reach)
{
    return std::max(1, reach / kWidestReach);
}

KernelBank::KernelBank(ApertureKernel kernel, std::vector<float> levels, Vector2<float> centre, float twist)
    : m_kernel(std::move(kernel)), m_levels(std::move(levels)), m_centre(centre), m_twist(twist),
      m_slots(m_levels.size() * SectorCount(0))
{}

float KernelBank::LevelPosition(float focus) const
{
    const auto above = std::ranges::upper_bound(m_levels, focus);
    if (above == m_levels.begin())
        return 0;
    const auto below = float(above - m_levels.begin() - 1);
    return above == m_levels.end() ? below : below + (focus - above[-1]) / (*above - above[-1]);
}

int KernelBank::SectorCount(int level) const
{
    return std::max(1, RoundToInt(float(m_kernel.ZoomSteps()) * SqueezeAmount(level)));
}

float KernelBank::DirectionAt(Vector2<float> point) const
{
    const float direction = std::atan2(m_centre.y - point.y, point.x - m_centre.x) / kHalfTurn;
    return direction < 0 ? direction + 1 : direction;
}

Vector2<int> KernelBank::EstimatedReach(int level, float direction) const
{
    if (!Blurs(level))
        return {};

    // The bounds of a turned ellipse, which are tighter than those of the turned box around it.
    const Vector2<float> axes(
        m_kernel.BoundingSize(m_levels[level], SqueezeAmount(level), 0, 1 / float(Reduction(level))));
    const Vector2<float> along = Vector2<float>(1, 0).Rotated(SqueezeAngle(SectorCount(level) > 1 ? direction : 0.5F));
    return {RoundToInt(std::hypot(axes.x * along.x, axes.y * along.y)),
            RoundToInt(std::hypot(axes.x * along.y, axes.y * along.x))};
}

int KernelBank::Reduction(int level) const
{
    const Vector2<int> reach = m_kernel.BoundingSize(m_levels[level], SqueezeAmount(level), 0);
    return ReductionForReach(std::max(reach.x, reach.y));
}

FloatPlane KernelBank::Kernel(int level, int sector) const
{
    Slot& slot = m_slots[std::size_t(sector) * m_levels.size() + level];
    const std::lock_guard lock(slot.mutex);
    if (slot.kernel.data)
        return slot.kernel;

    const float direction = (float(sector) + 0.5F) / float(SectorCount(level));
    FloatPlane kernel =
        m_kernel.Rasterize(m_levels[level], SqueezeAmount(level), SqueezeAngle(direction), 1 / float(Reduction(level)));
    if (m_keptBytes + kernel.ByteCount() <= kBudgetBytes) {
        m_keptBytes += kernel.ByteCount();
        slot.kernel = kernel;
    }
    return kernel;
}

float KernelBank::SqueezeAmount(int level) const
{
    return 1 - 0.5F * m_levels[level];
}

float KernelBank::SqueezeAngle(float direction) const
{
    return direction * kHalfTurn + m_twist;
}
