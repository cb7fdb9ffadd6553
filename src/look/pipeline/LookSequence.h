#pragma once

#include "look/operations/Spread.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <functional>
#include <optional>

/// The float images that the steps of a look work on, all over one rectangle.
struct LookImages {
    OVImageBuffer color;          ///< The picture: loaded before the first step and stored after the last.
    OVImageBuffer gray;           ///< The picture in black and white; the infrared light in colour film.
    OVImageBuffer untouchedColor; ///< Copies, for the output intensity to blend back to.
    OVImageBuffer untouchedGray;
    /// What a step that reads neighbours leaves for the pixel steps after it to finish with, such as a smoothing of
    /// the picture. Let go of when the next step that reads neighbours starts.
    OVImageBuffer aside;
    /// The part of the images that the last pass stores, within which the steps after the last that reads neighbours
    /// work.
    IntRect stored;
};

/// One of the images.
using LookImage = OVImageBuffer LookImages::*;

/// The operations that make up one render's look, with their settings and tables, ready to run on any tile and on
/// several threads at once.
///
/// Most steps change each pixel on its own. A run of those is applied patch by patch, so that the pixels pass through
/// all of them while they are in the cache. Only if a step reads its neighbours is the whole tile, with its margin,
/// held as floats.
///
/// A tile's progress follows a plan: each operation has its share of 0..1, and the parts of 0..1 that no share covers
/// are never reported. A run of pixel steps reports after each row of patches, moving along the shares that lie
/// between the steps that read neighbours, which report within their own.
class LookSequence {
public:
    using Step = std::function<void(LookImages& images)>;
    using NeighbourhoodStep =
        std::function<void(LookImages& images, const Spread& spread, ProgressUpdateSink& progress)>;
    using Loader = std::function<void(OVImageBuffer& color)>;
    /// A pixel step that tells how far through its patch it has come.
    using ReportingStep = std::function<void(LookImages& images, ProgressUpdateSink& progress)>;

    /// The operations added from now on report in this share of a tile's progress. Shares do not overlap.
    void ReportIn(double from, double to);

    /// Adds a step whose result for a pixel depends only on that pixel and its position.
    void AddPixelStep(Step step);

    /// Adds a pixel step whose reports of a patch, 0..1, move through the share of the last `ReportIn` within the part
    /// of the plan that the patch's row of patches covers.
    void AddReportingPixelStep(ReportingStep step);

    /// Adds a step that is given the tile together with its margin, the threads it may share its work with, and its
    /// share of the progress.
    void AddNeighbourhoodStep(NeighbourhoodStep step);

    /// Adds `operation(settings, image)` as a pixel step, if there are settings.
    template <typename Settings, typename Operation>
    void AddPixelOperation(Operation operation, std::optional<Settings> settings, LookImage image)
    {
        if (settings) {
            AddPixelStep([operation, settings = *std::move(settings), image](LookImages& images) {
                operation(settings, images.*image);
            });
        }
    }

    /// Whether every step is a pixel step, so that a pixel comes out the same however the image is cut into tiles.
    bool IsPointwise() const { return m_passes.size() == 1; }

    /// Renders the part of `tile` that lies in `area`, the tile grown by the margin as far as there are pixels.
    /// `load` fills a float image from anywhere in that area. A look that reads neighbours shares each pass out by
    /// `spread`; pixel steps, loading and storing may then run on several threads at once, on different patches. Each
    /// pixel step asks `abortTester` after every row it finishes. `stored`, if given, is told each band of rows of
    /// `tile` as soon as the last pass has stored it, on the thread that stored it.
    void Render(const Loader& load, const IntRect& area, OVImageBuffer& tile, const AbortTester& abortTester,
                ProgressUpdateSink& progress, const Spread& spread = Spread(),
                const std::function<void(const IntRect& rows)>& stored = {}) const;

private:
    struct Share {
        double from = 0;
        double to = 1;
    };

    struct PixelStep {
        Step step;
        ReportingStep reporting; ///< In place of `step`.
        Share share;             ///< What `reporting` reports in.
    };

    /// Pixel steps, and then the step that needs their results all around.
    struct Pass {
        std::vector<PixelStep> pixelSteps;
        NeighbourhoodStep neighbourhoodStep;
        Share neighbourhoodShare;
    };

    /// The parts of the plan through which the pixel steps of a pass move, in order.
    std::vector<Share> PassShares(std::size_t pass) const;
    /// Where `fraction` of the way through `shares` lies.
    static double PlanPosition(const std::vector<Share>& shares, double fraction);
    /// How far through `shares` the place `position` of the plan lies, 0..1.
    static double PlanFraction(const std::vector<Share>& shares, double position);

    std::vector<Pass> m_passes{1}; ///< The last has pixel steps only.
    std::vector<Share> m_plan;     ///< Every share; none stands for one share of the whole.
};
