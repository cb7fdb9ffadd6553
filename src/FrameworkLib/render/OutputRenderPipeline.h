#pragma once

#include "FrameworkLib/render/PixelRecycler.h"
#include "FrameworkLib/render/RenderDriver.h"
#include "ovlib/color/ColorManager.h"

/// Converts rendered pixels to the depth and the profile in which they are shown or saved; `region` is the whole image
/// at their scale.
///
/// `maxValue` is 255, 32768 or 65535. When it is 0 or less, a final render keeps its depth at full range and any other
/// kind gets 8 bits. Without `outputProfile` only the format changes. The result takes its memory from `recycler` where
/// one is given. Without one, a rendered image that nobody else sees (`rendered` its only reference, its pixels its
/// own) and that covers the region at the output's depth is converted in place, and given back as the result. Null
/// after any failure, whose code then goes to `result`. Throws nothing.
///
/// With `parts`, its `begun` is given the result before a pixel is converted, and its `finished` each part of it once
/// converted, on the thread that converted it.
struct ConvertedParts {
    std::function<void(const std::shared_ptr<OVImageBuffer>& output)> begun;
    PartFinished finished;
};
std::shared_ptr<OVImageBuffer> RenderOutputImage(const std::shared_ptr<OVImageBuffer>& rendered, const IntRect& region,
                                                 int requestKind, int maxValue,
                                                 const PixelOrganization& outputOrganization,
                                                 const ColorManager::Profile& outputProfile, int partCount,
                                                 OVResult* result = nullptr, PixelRecycler* recycler = nullptr,
                                                 const ConvertedParts* parts = nullptr);

/// The conversion of `RenderOutputImage`, part by part, for a render that hands over each part of its output as it
/// finishes it: the same pixels, while the rendered ones are still in the cache and on the threads that rendered them.
/// Made with the arguments of `RenderOutputImage`, but for the rendered image: its layout is that of `renderedPart`,
/// any part of it, and its bounds are `renderedRect`. Throws `RenderException` where `RenderOutputImage` would fail for
/// want of a conversion.
class OutputConversion {
public:
    OutputConversion(const OVImageBuffer& renderedPart, const IntRect& renderedRect, const IntRect& region,
                     int requestKind, int maxValue, const PixelOrganization& outputOrganization,
                     const ColorManager::Profile& outputProfile, PixelRecycler* recycler = nullptr);

    /// Converts the pixels of `rendered`, a part of an image of the layout and place given at the start. Parts that do
    /// not overlap may be converted on several threads at once.
    void Convert(const OVImageBuffer& rendered) const;

    /// Whole once every part of the region has been converted.
    const std::shared_ptr<OVImageBuffer>& Output() const { return m_output; }

private:
    IntRect m_region;
    std::shared_ptr<OVImageBuffer> m_output;
    ColorManager::Transform m_transform;
};
