#pragma once

#include "look/lensblur/convolution/KernelBank.h"
#include "ovlib/system/Progress.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

/// Gives the picture in linear light over any rectangle, also one that reaches beyond its edges.
using PlaneLoader = std::function<FloatPlanes(const IntRect& rect)>;

/// The picture reduced by the larger factors that the bank's levels call for, over an area and the reach of their
/// kernels, for the tiles of the area to share: a tile would otherwise reduce the picture over a reach many times its
/// own size. It is made a band of rows at a time, when a tile first asks for one; threads may share it, and a thread
/// that needs a band another is making makes the next free band it needs meanwhile. Every tile must load the same
/// picture.
class ReducedPictures {
public:
    ReducedPictures(const IntRect& area, const KernelBank& bank);

    /// The picture reduced `factor` times over `rect`, in reduced pixels: views of what is kept, or, for a factor or a
    /// rectangle that is not kept, made for the caller alone.
    FloatPlanes Over(const PlaneLoader& load, const IntRect& rect, int factor);

private:
    struct Picture {
        IntRect rect;
        std::once_flag allocated;
        FloatPlanes planes;
        std::unique_ptr<std::atomic<int>[]> bands; ///< A `BandState` each.
    };

    enum BandState : int { kBandFree, kBandMaking, kBandMade };

    std::map<int, Picture> m_pictures;
};

/// Fills `outputs`, a tile inside the focus map, with the picture blurred by the kernels that the focus and the
/// direction of each pixel call for. The result does not depend on how the picture is cut into tiles.
/// `reduced`, when given, holds the reduced pictures for `load`.
void ConvolveLevelsBySector(const PlaneLoader& load, FloatPlanes& outputs, const KernelBank& bank,
                            const FloatPlane& focusMap, const AbortTester& abortTester,
                            ReducedPictures* reduced = nullptr);
