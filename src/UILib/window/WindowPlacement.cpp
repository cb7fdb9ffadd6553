#include "UILib/window/WindowPlacement.h"

#include "FrameworkLib/product/Preferences.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

constexpr Preference<QByteArray> kScreens{"FilterDialog/screens"};
constexpr Preference<QByteArray> kGeometry{"FilterDialog/geometry"};
constexpr Preference<QPoint> kPosition{"FilterDialog/window_pos"};
constexpr Preference<QSize> kSize{"FilterDialog/window_size"};

bool StoredScreensStillFit()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QDataStream stream(kScreens.Get());
    qint32 count = 0;
    stream >> count;
    if (count > screens.size())
        return false;

    for (int i = 0; i < count; ++i) {
        QRect stored;
        stream >> stored;
        if (!screens[i]->geometry().contains(stored))
            return false;
    }
    return stream.status() == QDataStream::Ok;
}

} // namespace

void SaveWindowGeometry(const QWidget& window)
{
    QByteArray screens;
    QDataStream stream(&screens, QIODevice::WriteOnly);
    stream << qint32{QGuiApplication::screens().size()};
    for (const QScreen* screen : QGuiApplication::screens())
        stream << screen->geometry();

    kScreens.Set(screens);
    kGeometry.Set(window.saveGeometry());
    kPosition.Set(window.pos());
    kSize.Set(window.size());
}

void RestoreWindowGeometry(QWidget& window)
{
    const QRect stored(kPosition.GetOr({}), kSize.GetOr({}));
    if (StoredScreensStillFit() && kPosition.IsSet() && stored.isValid() &&
        QGuiApplication::screenAt(stored.topLeft())) {
        // Not setGeometry: the position is that of the frame, by whose width the window would creep at every start.
        window.move(stored.topLeft());
        window.resize(stored.size());
    } else {
        // Only the window manager knows how much room the frame takes.
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window.setWindowState(Qt::WindowMaximized);
    }
}
