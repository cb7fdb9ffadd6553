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

/// The same for an image without alpha, but for the last step of the sharpening, the mix of the image with its blur,
/// which is left to `FinishSharpening`, so that it can be done only where the result is wanted, a patch at a time
/// together with the steps that follow. Returns that blur, of the image's rectangle; an empty image when nothing is
/// left to do (no sharpening, or an image with alpha, which is done whole). All of the progress is reported.
/// `wanted`, if not empty, is the part of the image that is to be sharpened; elsewhere the blur may be unfinished.
OVImageBuffer ApplyFocusLeavingSharpening(const FocusSettings& settings, OVImageBuffer& image,
                                          const AbortTester& abortTester, const Spread& spread = Spread(),
                                          ProgressUpdateSink* progress = nullptr, const IntRect& wanted = {});

/// Sharpens the pixels of `image` that `blurred` covers, from a view of the blur that the above returned, within
/// the part that was wanted.
void FinishSharpening(const FocusSettings& settings, const OVImageBuffer& blurred, OVImageBuffer& image);
