/*
 * Presents the image that the plug-in hands over as an image file: reads and the final write go to
 * the layer of the `RemoteHostAdapter` that was current when the object was made. The paths, sizes
 * and abort testers passed in are not used.
 */
#include "standalonelib/remote/PhotoshopImageIO2.h"

#include "ovlib/color/ColorManager.h"
#include "standalonelib/remote/RemoteHostAdapter.h"

namespace {

constexpr auto kUnreadable = ReadImageResult::Failure(ReadFailReason::ReadError);

} // namespace

// The cast also gives null when the current adapter is of another type, so each method tests
// `m_host` first.
PhotoshopImageIO2::PhotoshopImageIO2() : m_host(qobject_cast<RemoteHostAdapter*>(CurrentHostAdapter())) {}

ReadImageResult PhotoshopImageIO2::ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int,
                                                   const AbortTester*, bool)
{
    out = m_host ? m_host->Layer().GetInputImage() : nullptr;
    if (out)
        return ReadImageResult::Decoded();
    // Running out of memory is told apart from other read errors, so that the caller can tell too.
    return m_host && m_host->Layer().InputResult() == OVResult::OutOfMemory
               ? ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::OutOfMemory)
               : kUnreadable;
}

ReadImageResult PhotoshopImageIO2::ReadMaskScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int,
                                                  const AbortTester*)
{
    out = m_host ? m_host->Layer().GetMaskImage() : nullptr;
    return out ? ReadImageResult::Success() : kUnreadable;
}

ReadImageResult PhotoshopImageIO2::ReadImageSize(Vector2<int>& out, bool)
{
    if (!m_host)
        return kUnreadable;
    // Taken from the layer's description, so no pixels are fetched for it.
    out = m_host->Layer().Description().imageRect.Size();
    return ReadImageResult::Success();
}

bool PhotoshopImageIO2::HasMask() const
{
    return m_host && m_host->Layer().Description().hasMask;
}

WriteImageResult PhotoshopImageIO2::WriteImage(const OVImageBuffer& image, const QString&, const QString&,
                                               const AbortTester*)
{
    const OVResult result =
        m_host ? m_host->Layer().WriteOutputPixels(image, *m_host->FinalRenderDelegate()) : OVResult::Failure;
    // Runs whatever the result was. The profile is passed on for an embedded colour space alone;
    // for others it is null.
    NameWrittenColorSpace(ColorManager::ColorSpaceName(
        image.organization.colorSpace,
        image.organization.colorSpace == ColorSpaceId::Embedded ? image.organization.iccProfile : nullptr));
    if (result.Succeeded())
        return WriteImageResult::Success();
    return result == OVResult::Aborted ? WriteImageResult::Aborted() : WriteImageResult::Failure();
}
