#include "FrameworkLib/imageio/CodecSupport.h"

#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/render/Orientation.h"
#include "ovlib/color/ColorManager.h"

#include <QDir>
#include <QFileInfo>

void AdoptProfile(PixelOrganization& organization, std::vector<unsigned char> bytes)
{
    auto profile = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    if (profile->empty() || !ColorManager::IsProfileUsable(profile))
        return;
    organization.colorSpace = ColorSpaceId::Embedded;
    organization.iccProfile = std::move(profile);
}

void TurnUpright(OVImageBuffer& image, int orientation)
{
    if (orientation != 3 && orientation != 6 && orientation != 8)
        return;
    OVImageBuffer upright(image.organization, OrientRect(orientation, image.rect, image.rect), image.bytesPerChannel);
    upright.maxValue = image.maxValue;
    upright.organization.orientation = 1;
    image.organization.orientation = orientation;
    CopyWithOrientation(image, image.rect, upright);
    image = upright;
}

WriteImageResult CommitImageFile(const QString& targetPath, std::string_view bytes, const AbortTester* abort)
{
    if (abort && abort->IsAborted())
        return WriteImageResult::Aborted();
    if (bytes.size() <= std::size_t{std::numeric_limits<int>::max()} &&
        ReplaceFile(targetPath, QByteArray::fromRawData(bytes.data(), static_cast<int>(bytes.size()))))
        return WriteImageResult::Success();

    const QFileInfo target(targetPath);
    const bool noSuchPlace = !target.dir().exists() || target.isDir();
    return WriteImageResult::Failure(WriteFailReason::WriteError,
                                     noSuchPlace ? WriteFailInfo::OpenFailed : WriteFailInfo::AccessOrWriteFailed);
}
