/*
 * Answers how many device pixels make up a logical one and loads pictures to match.
 * `DevicePixelRatio` consults the high-resolution switch, the ratio a window reported and the
 * application's own, in that order, and the loaders of pixmaps and icons go through it.
 */
#include "UILib/widgets/theme/HiDpi.h"

#include "FrameworkLib/product/Preferences.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <optional>

namespace {

std::optional<float> g_windowRatio;

bool& HighDpiFlag()
{
    // Read from the preference once, on the first call, so `SetHighDPIEnabled` has to write both
    // this copy and the preference.
    static bool enabled = Pref::EnableHighDpi.Get();
    return enabled;
}

} // namespace

float DevicePixelRatio()
{
    if (!IsHighDPIEnabled())
        return 1;
    return g_windowRatio ? *g_windowRatio : static_cast<float>(qGuiApp->devicePixelRatio());
}

void SetDevicePixelRatio(float ratio)
{
    g_windowRatio = ratio;
}

bool IsHighDPIEnabled()
{
    return HighDpiFlag();
}

void SetHighDPIEnabled(bool enabled)
{
    HighDpiFlag() = enabled;
    Pref::EnableHighDpi.Set(enabled);
}

QPixmap LoadHiDpiPixmap(const QString& path)
{
    const float ratio = DevicePixelRatio();
    if (ratio <= 1)
        return {path};

    const QFileInfo file(path);
    const QString stem = path.chopped(file.fileName().size()) + file.baseName();
    const QString suffix = file.suffix().isEmpty() ? QString() : '.' + file.suffix();
    for (const char* marker : {"@2x", "@2X"}) {
        if (const QString variant = stem + marker + suffix; QFileInfo::exists(variant)) {
            QPixmap pixmap(variant);
            // The ratio in force is set, not a fixed 2: at 1.5 a picture 48 pixels wide covers 32
            // logical pixels.
            pixmap.setDevicePixelRatio(ratio);
            return pixmap;
        }
    }
    return {path};
}

QIcon LoadStateIcon(const QString& normal, const QString& active, const QString& disabled)
{
    QIcon icon(LoadHiDpiPixmap(normal));
    if (!active.isEmpty())
        icon.addPixmap(LoadHiDpiPixmap(active), QIcon::Active);
    if (!disabled.isEmpty())
        icon.addPixmap(LoadHiDpiPixmap(disabled), QIcon::Disabled);
    return icon;
}

QIcon ArrowIcon(Qt::ArrowType direction)
{
    // `Qt::NoArrow` ends up with the right arrow as well.
    const char letter = direction == Qt::UpArrow     ? 'U'
                        : direction == Qt::DownArrow ? 'D'
                        : direction == Qt::LeftArrow ? 'L'
                                                     : 'R';
    const QString stem = QString(":/icons/%1-Arrow-Side-").arg(letter);
    return LoadStateIcon(stem + "Passive", stem + "Hover");
}

QSize NaturalIconSize(const QIcon& icon)
{
    return icon.availableSizes().value(0, {0, 0}) / DevicePixelRatio();
}
