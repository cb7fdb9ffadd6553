/*
 * Offers the built-in aperture shapes ahead of the images that the base selector finds, and draws
 * their thumbnails with the aperture kernel itself. The shape's name ties it together: GetImage
 * and GetDisplayName both look it up in BuiltInApertureNames.
 */
#include "look/ui/lensblur/KernelControl.h"

#include "FrameworkLib/params/MediaParams.h"
#include "look/lensblur/LensBlurSettings.h"

namespace {

constexpr int kThumbnailInset = 2;

/// In the order of `BuiltInApertureNames`.
constexpr const char* kDisplayNames[] = {
    QT_TRANSLATE_NOOP("KernelControl", "Circle"),   QT_TRANSLATE_NOOP("KernelControl", "Heart"),
    QT_TRANSLATE_NOOP("KernelControl", "3 Blades"), QT_TRANSLATE_NOOP("KernelControl", "4 Blades"),
    QT_TRANSLATE_NOOP("KernelControl", "5 Blades"), QT_TRANSLATE_NOOP("KernelControl", "6 Blades"),
    QT_TRANSLATE_NOOP("KernelControl", "7 Blades"), QT_TRANSLATE_NOOP("KernelControl", "8 Blades"),
    QT_TRANSLATE_NOOP("KernelControl", "9 Blades"), QT_TRANSLATE_NOOP("KernelControl", "10 Blades"),
    QT_TRANSLATE_NOOP("KernelControl", "11 Blades")};

} // namespace

QStringList KernelControl::GetImageNames() const
{
    return BuiltInApertureNames() + BaseImageSelector::GetImageNames();
}

QString KernelControl::GetShortName(const QString& name) const
{
    // "a&b" gives "b", while "a" and "a&b&c" both give an empty string.
    const QStringList parts = name.split('&');
    return parts.size() == 2 ? parts[1] : QString();
}

std::shared_ptr<OVImageBuffer> KernelControl::GetImage(const QString& name) const
{
    if (!BuiltInApertureNames().contains(name))
        return nullptr;

    // Starting from empty parameters keeps the current values of other controls out of the
    // thumbnail.
    ApertureSettings settings = ApertureSettingsFrom(MediaParams());
    settings.shapeName = name;

    // A little smaller still, to leave room for the soft edge.
    const QSize size = IconSize();
    // For a 40 by 40 icon the room is 18; a creaminess of 50 then shrinks the radius by 15
    // percent, to 15.3. A negative creaminess counts as 0, so it cannot push the shape past the
    // inset.
    const int room = std::min(size.width(), size.height()) / 2 - kThumbnailInset;
    const float radius = float(room) * (1 - 0.003F * float(std::max(settings.creamyPercent, 0)));

    const FloatPlane image({0, 0, size.width(), size.height()});
    ApertureKernel(settings, radius).RasterizePreview(image);
    return std::make_shared<OVImageBuffer>(image);
}

QString KernelControl::GetDisplayName(const QString& name) const
{
    // The index is used directly in kDisplayNames, so a new built-in shape needs an entry at the
    // same place there. Other names are shown as they are.
    const int index = BuiltInApertureNames().indexOf(name);
    return index < 0 ? name : tr(kDisplayNames[index]);
}
