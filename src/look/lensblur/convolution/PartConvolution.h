#pragma once

#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/KernelBank.h"

#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

/// What the convolutions of the channels of one part share, when each channel has a task of its own: the boxes of
/// the pixels that take anything of each level, and the spectra of the kernels at the sizes of the part's transforms.
/// Each is made by the first task that asks for it; another that asks meanwhile waits until it is made, never for a
/// task that has not started. Every channel makes the same transforms, so a spectrum is let go once every channel has
/// taken it. Threads may share it.
class PartConvolution {
public:
    /// For the part whose outputs lie over `outputRect`, of a picture of `channelCount` channels, each blurred by a
    /// task of its own (`users` of them: 1 when a task blurs all channels).
    PartConvolution(const KernelBank& bank, const FloatPlane& focusMap, const IntRect& outputRect, int channelCount,
                    int users);

    const KernelBank& Bank() const { return m_bank; }
    const FloatPlane& FocusMap() const { return m_focusMap; }
    /// Lets the focus map go, once no task of the part reads it any more.
    void ReleaseFocusMap() { m_focusMap = FloatPlane(); }
    const IntRect& OutputRect() const { return m_outputRect; }

    /// The channels of the picture: how a sector is transformed depends on how many planes take its kernel.
    int ChannelCount() const { return m_channelCount; }

    /// The pixels of the part that take anything of a level, and those that take at least the least weight that
    /// counts (for a level of one sector: its own weight).
    struct LevelBoxes {
        IntRect reached;
        IntRect weighty;
        /// For each row of `reached` from its top, the columns from its first pixel that takes anything to past its
        /// last; a row of none has left >= right.
        std::vector<std::pair<int, int>> rows;
        /// For a level of one sector: boxes over every pixel of `weighty` that takes anything of the level, none over
        /// another, each convolved by a transform of its own, where those cost less than one over all of `weighty`
        /// (an arc of a ring of focus crossing the part, say); else `weighty` alone.
        std::vector<IntRect> pieces;
        /// What transforms over the pieces cost (`ConvolutionCost`).
        double piecesCost = 0;

        /// The columns of row `y` that take anything, within `within`; left >= right when none do.
        std::pair<int, int> Columns(int y, const IntRect& within) const;
    };

    /// For every level, made once.
    const std::vector<LevelBoxes>& Boxes();

    /// What a band of rows of the part takes of each level, while the boxes are made.
    struct BandBoxes;

    /// Levels of one sector, one after another, whose pieces lie so close together that each piece's source is
    /// transformed once for all of them, for the widest reach among them, and brought back by each level's kernel.
    struct LevelGroup {
        int first = 0;
        int end = 0;
        Vector2<int> reach;
        std::vector<IntRect> pieces; ///< Over every pixel that takes anything of the levels, none over another.
    };

    /// The levels of one sector that blur, in groups where those cost less than the levels' own pieces, and alone
    /// where not; made once. A call over a range of levels takes the groups, or their parts, within it, so that the
    /// ranges give the bits of one call over all levels.
    const std::vector<LevelGroup>& Groups();

    /// The spectrum of a sector's kernel, by `plan`. Where another channel is making it, the caller does `meanwhile`
    /// (which may use the plan's work memory, and finds it as it left it) rather than wait.
    FFTPlan::Spectrum KernelSpectrum(int level, int sector, FFTPlan& plan, const std::function<void()>& meanwhile = {});

private:
    struct Entry {
        std::mutex mutex;
        std::optional<FFTPlan::Spectrum> spectrum;
        bool kept = true; ///< Whether it is kept for the other channels.
    };
    using Key = std::tuple<int, int, int, int>; ///< Level, sector, and the plan's size.

    std::vector<LevelGroup> MakeGroups();
    void JoinBandsIntoBoxes();

    const KernelBank& m_bank;
    FloatPlane m_focusMap;
    IntRect m_outputRect;
    int m_channelCount;
    int m_users;

    std::once_flag m_bandsPlanned;
    std::vector<IntRect> m_bandRects;
    std::vector<std::shared_ptr<BandBoxes>> m_bands;
    std::atomic<int> m_nextBand = 0;
    std::atomic<int> m_bandsScanned = 0;
    std::atomic_flag m_boxesMade; ///< Or failed.
    std::atomic<bool> m_boxesFailed = false;
    std::exception_ptr m_boxesFailure; ///< Guarded by `m_mutex`.
    std::vector<LevelBoxes> m_boxes;
    std::once_flag m_groupsMade;
    std::vector<LevelGroup> m_groups;

    std::mutex m_mutex;
    std::map<Key, std::pair<std::shared_ptr<Entry>, int>> m_spectra; ///< With the channels yet to take each.
    std::size_t m_keptBytes = 0;
};
