/*
 * Makes one black image on first use and hands the same buffer to every caller, so that a failed
 * result is recognised by its pointer, not its pixels.
 */
#include "FrameworkLib/cache/FailurePlaceholder.h"

namespace {

constexpr int kSide = 64;

} // namespace

std::shared_ptr<OVImageBuffer> FailurePlaceholder()
{
    static const std::shared_ptr<OVImageBuffer> placeholder = [] {
        auto image = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(), IntRect(0, 0, kSide, kSide), 1);
        image->Clear();
        return image;
    }();
    return placeholder;
}

bool IsFailurePlaceholder(const std::shared_ptr<OVImageBuffer>& image)
{
    return image && image == FailurePlaceholder();
}
