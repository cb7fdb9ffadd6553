#pragma once

#include "look/operations/Halation.h"

/// The three operations that work on a blurred copy of the image, in the order they run.
struct FocusSettings {
    struct SoftFocus {
        double sigma = 0;
        float amount = 0;
        float lens = 0; ///< Unless 0, keeps the middle of `frame` sharp, the wider the larger it is.
        IntRect frame;
    };

    struct Sharpening {
        double sigma = 0;
        float amount = 0;
        float threshold = 0;
        bool brightnessOnly = false; ///< Of no account in a grey image.
    };

    std::optional<HalationSettings> halation;
    std::optional<SoftFocus> softFocus{};
    std::optional<Sharpening> sharpening{};

    /// Nothing when none of the three is wanted.
    static std::optional<FocusSettings> From(const RenderBlockContext& context);
};

/// Adds halation to a grey or RGB image, softens it and sharpens it.
/// The work is shared out by `spread`, with the same result. Half the progress is reported once the halation and
/// the softening are done, the rest at the end.
void ApplyFocus(const FocusSettings& settings, OVImageBuffer& image, const AbortTester& abortTester,
                const Spread& spread = Spread(), ProgressUpdateSink* progress = nullptr);
