#include "look/lensblur/convolution/KernelBank.h"

#include <numbers>

namespace {

constexpr std::size_t kBudgetBytes = std::size_t(384) << 20;
constexpr float kHalfTurn = std::numbers::pi_v<float>;

/// Kernels reach this many pixels at the least before the picture is reduced for them, and at most twice as far.
constexpr int kWidestReach = 128;

/// Levels whose kernels differ in reach by less than this share of their soft edge are taken as one.
constexpr float kLeastSoftEdgeStep = 1.F / 4;

float SqueezeAmountAt(float level)
{
    return 1 - 0.5F * level;
}

/// How far the kernel of a level reaches at the full size of the picture.
int ReachAt(const ApertureKernel& kernel, float level)
{
    const Vector2<int> reach = kernel.BoundingSize(level, SqueezeAmountAt(level), 0);
    return std::max(reach.x, reach.y);
}

/// The levels, without those that are convolved on a reduced picture and come closer to the level before them than
/// that picture can show: by less than two of its pixels, or, where the disc has a soft edge, by a small part of that
/// edge. A blend of two such kernels is the kernel between them.
std::vector<float> DistinctLevels(const ApertureKernel& kernel, const std::vector<float>& levels)
{
    std::vector<float> kept;
    int keptReach = 0;
    for (const float level : levels) {
        const int reach = ReachAt(kernel, level);
        const int factor = kernel.Blurs(level) ? ReductionForReach(reach) : 1;
        const float step = std::max(2.F * float(factor), kLeastSoftEdgeStep * kernel.SoftEdge() * float(reach));
        if (kept.empty() || factor == 1 || float(keptReach - reach) >= step) {
            kept.push_back(level);
            keptReach = reach;
        }
    }
    return kept;
}

} // namespace

int ReductionForReach(int reach)
{
    return std::max(1, reach / kWidestReach);
}

KernelBank::KernelBank(ApertureKernel kernel, std::vector<float> levels, Vector2<float> centre, float twist)
    : m_kernel(std::move(kernel)), m_levels(DistinctLevels(m_kernel, levels)), m_centre(centre), m_twist(twist),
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

int KernelBank::LongestReach(int level) const
{
    if (!Blurs(level))
        return 0;
    // Turned, the box about the kernel reaches at most as far as its corner.
    const Vector2<int> axes =
        m_kernel.BoundingSize(m_levels[level], SqueezeAmount(level), 0, 1 / float(Reduction(level)));
    return static_cast<int>(std::ceil(std::hypot(float(axes.x), float(axes.y)))) + 1;
}

int KernelBank::Reduction(int level) const
{
    return ReductionForReach(ReachAt(m_kernel, m_levels[level]));
}

FloatPlane KernelBank::Kernel(int level, int sector) const
{
    Slot& slot = SlotOf(level, sector);
    const std::lock_guard lock(slot.mutex);
    return KernelIn(slot, level, sector);
}

FloatPlanes KernelBank::Kernels(std::span<const KernelName> names) const
{
    FloatPlanes kernels(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Slot& slot = SlotOf(names[i].level, names[i].sector);
        if (const std::unique_lock lock(slot.mutex, std::try_to_lock); lock.owns_lock())
            kernels[i] = KernelIn(slot, names[i].level, names[i].sector);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!kernels[i].data)
            kernels[i] = Kernel(names[i].level, names[i].sector);
    }
    return kernels;
}

FloatPlane KernelBank::KernelIn(Slot& slot, int level, int sector) const
{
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
    return SqueezeAmountAt(m_levels[level]);
}

float KernelBank::SqueezeAngle(float direction) const
{
    return direction * kHalfTurn + m_twist;
}
