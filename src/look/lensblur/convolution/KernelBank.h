#pragma once

#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/lensblur/convolution/FFTPlan.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

/// The kernels of one render: one for each blur level, and with zoom one for each sector of directions in a level.
/// Each is drawn when it is first asked for and kept, within a memory budget. Threads may share the bank.
class KernelBank {
public:
    /// `levels` ascend. The zoom's streaks point at `centre`, but for a turn of `twist` radians.
    KernelBank(ApertureKernel kernel, std::vector<float> levels, Vector2<float> centre, float twist);

    const ApertureKernel& Aperture() const { return m_kernel; }

    int LevelCount() const { return static_cast<int>(m_levels.size()); }

    /// The focus value of a level, 0..1: its kernel has the radius (1 - level) times the largest.
    float Level(int level) const { return m_levels[level]; }

    /// Whether the level's kernel changes the picture at all.
    bool Blurs(int level) const { return m_kernel.Blurs(m_levels[level]); }

    /// The sectors divide half a turn evenly; a stronger blur has more of them.
    int SectorCount(int level) const;

    /// The direction of the middle of a sector, in radians from 0 to pi.
    float SectorDirection(int level, int sector) const;

    /// The direction along which the sector's kernel is stretched: its own, turned by the twist.
    float KernelAngle(int level, int sector) const { return SectorDirection(level, sector) + m_twist; }

    Vector2<float> Centre() const { return m_centre; }

    /// How far the kernels of a level reach when they are turned by `angle` radians, sideways and up and down.
    Vector2<int> ReachAt(int level, float angle) const;

    /// The kernel of one sector of a level, about pixel (0, 0).
    FloatPlane Kernel(int level, int sector) const;

    /// The spectrum of that kernel by `plan`. Parts whose transforms are of one size share it while any of them holds
    /// it; it is made again for those that ask later.
    FFTPlan::Spectrum KernelSpectrum(int level, int sector, FFTPlan& plan) const;

private:
    struct Slot {
        std::mutex mutex;
        FloatPlane kernel;
    };

    Slot& SlotOf(int level, int sector) const { return m_slots[std::size_t(sector) * m_levels.size() + level]; }

    ApertureKernel m_kernel;
    std::vector<float> m_levels;
    Vector2<float> m_centre;
    float m_twist;
    mutable std::vector<Slot> m_slots;
    mutable std::atomic<std::size_t> m_keptBytes = 0;

    struct SharedSpectrum {
        std::mutex mutex;
        std::optional<FFTPlan::Spectrum> spectrum;
    };
    mutable std::mutex m_spectraMutex;
    /// By level, sector and the plan's size.
    mutable std::map<std::tuple<int, int, int, int>, std::weak_ptr<SharedSpectrum>> m_spectra;
};
