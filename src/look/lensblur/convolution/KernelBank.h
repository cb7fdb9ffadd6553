#pragma once

#include "look/lensblur/aperture/ApertureKernel.h"

#include <atomic>
#include <mutex>
#include <span>

/// By how many times the picture is reduced for a kernel that reaches this many pixels; 1 for none.
int ReductionForReach(int reach);

/// The kernels of one render: one for each blur level, and with zoom one for each sector of directions in a level.
/// Each is drawn when it is first asked for and kept, within a memory budget. Threads may share the bank.
///
/// A level whose kernel reaches far is convolved on a picture reduced by a whole factor, with a kernel drawn to match:
/// so wide a disc is smooth at that scale, and the work and memory no longer grow with its square. Of such levels,
/// those that the reduced picture cannot tell apart are taken as one; every level that is convolved at full size is
/// kept.
class KernelBank {
public:
    /// The zoom's streaks point at `centre`, but for a turn of `twist` radians.
    KernelBank(ApertureKernel kernel, std::vector<float> levels, Vector2<float> centre, float twist);

    int LevelCount() const { return static_cast<int>(m_levels.size()); }

    /// A focus value counted in levels: 2.25 is a blend of three parts of level 2 and one of level 3.
    float LevelPosition(float focus) const;

    /// Whether the level's kernel changes the picture at all.
    bool Blurs(int level) const { return m_kernel.Blurs(m_levels[level]); }

    /// The sectors divide half a turn evenly; a stronger blur has more of them.
    int SectorCount(int level) const;

    Vector2<float> Centre() const { return m_centre; }

    /// The direction of the line from the centre through a point, in half turns: 0..1.
    float DirectionAt(Vector2<float> point) const;

    /// By how many times the picture is reduced for the level's convolution; 1 for none.
    int Reduction(int level) const;

    /// About how far the level's kernel for this direction reaches, in pixels of its reduced picture.
    Vector2<int> EstimatedReach(int level, float direction) const;

    /// How far the level's kernel reaches at most, in any direction, in pixels of its reduced picture.
    int LongestReach(int level) const;

    /// In pixels of the level's reduced picture.
    FloatPlane Kernel(int level, int sector) const;

    struct KernelName {
        int level;
        int sector;
    };

    /// The kernels of `names`, in their order. Those that another thread is drawing are waited for last, so that
    /// threads that ask for the same kernels at once draw different ones meanwhile.
    FloatPlanes Kernels(std::span<const KernelName> names) const;

private:
    struct Slot {
        std::mutex mutex;
        FloatPlane kernel;
    };

    Slot& SlotOf(int level, int sector) const { return m_slots[std::size_t(sector) * m_levels.size() + level]; }

    /// With the slot's mutex held.
    FloatPlane KernelIn(Slot& slot, int level, int sector) const;

    float SqueezeAmount(int level) const;
    float SqueezeAngle(float direction) const;

    ApertureKernel m_kernel;
    std::vector<float> m_levels;
    Vector2<float> m_centre;
    float m_twist;
    mutable std::vector<Slot> m_slots;
    mutable std::atomic<std::size_t> m_keptBytes = 0;
};
