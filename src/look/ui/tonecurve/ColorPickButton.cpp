/*
 * A click asks for the original picture and begins a pointer capture with the icon as the cursor.
 * The capture's release leads to Pick, which grabs the pixel under the pointer from the graphics
 * view there, converts it and emits the colour. Pick then turns the original off again, also when
 * there was no view at that place.
 */
#include "look/ui/tonecurve/ColorPickButton.h"

#include "UILib/widgets/theme/HiDpi.h"
#include "look/ui/controls/ViewAt.h"
#include "ovlib/color/ColorManager.h"

namespace {

constexpr int kIconSize = 16;

/// What the view shows at a global position, taken from the monitor's colours back to ProPhoto RGB.
QRgb GrabScreenColor(QGraphicsView& view, QPoint position)
{
    const QRect pixel(view.viewport()->mapFromGlobal(position), QSize(1, 1));
    const QColor shown = view.viewport()->grab(pixel).toImage().pixelColor(0, 0);
    std::array rgb{uchar(shown.red()), uchar(shown.green()), uchar(shown.blue())};

    const auto monitor = ColorManager::CreateMonitorProfile(QGuiApplication::screens().indexOf(view.screen()));
    const auto proPhoto = ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::ProPhotoRGB);
    // The one pixel is converted in place. If no transform can be made, the monitor's own values
    // are returned.
    if (const auto transform = ColorManager::CreateTransform(monitor, proPhoto, 1, 255, false, ColorModel::RGB))
        transform->TransformRow(rgb.data(), rgb.data(), 1);
    return qRgb(rgb[0], rgb[1], rgb[2]);
}

} // namespace

ColorPickButton::ColorPickButton(const QString& iconPath, const QString& toolTip)
{
    setIcon(LoadStateIcon(iconPath));
    setIconSize({kIconSize, kIconSize});
    setToolTip(toolTip);

    connect(this, &QToolButton::clicked, this, [this, iconPath] {
        emit ChangeShowOriginal(true);
        m_capture.Begin(QCursor(LoadHiDpiPixmap(iconPath), 0, kIconSize - 1));
    });
    connect(&m_capture, &PointerCapture::released, this, &ColorPickButton::Pick);
}

void ColorPickButton::Pick(QPoint position)
{
    if (QGraphicsView* view = GraphicsViewAt(position))
        emit colorSelected(GrabScreenColor(*view, position));
    emit ChangeShowOriginal(false);
}
