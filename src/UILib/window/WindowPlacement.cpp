#include "UILib/window/WindowPlacement.h"

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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

/// Once the window manager has framed the window, shrinks it so that the frame too lies inside the area: the title bar
/// stays within reach. The manager tells of the frame in its own time, with no event to the window; a manager that
/// draws no frame leaves the window as it is.
class FrameFitter : public QObject {
public:
    static constexpr char kName[] = "frameFitter";

    FrameFitter(QWidget& window, const QRect& area) : QObject(&window), m_window(window), m_area(area)
    {
        setObjectName(kName);
        connect(&m_poll, &QTimer::timeout, this, &FrameFitter::Check);
        m_poll.start(kPollMs);
    }

private:
    static constexpr int kPollMs = 50;
    static constexpr int kPatience = 60;

    void Check()
    {
        const QRect frame = m_window.frameGeometry();
        const QRect inner = m_window.geometry();
        const bool framed = m_window.isVisible() && frame != inner;
        if (!framed && ++m_polls < kPatience)
            return;
        if (framed && !m_area.contains(frame) && !m_window.isMaximized() && !m_window.isFullScreen())
            m_window.setGeometry(m_area - QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                                   frame.right() - inner.right(), frame.bottom() - inner.bottom()));
        m_poll.stop();
        deleteLater();
    }

    QWidget& m_window;
    QRect m_area;
    QTimer m_poll;
    int m_polls = 0;
};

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
        // Filled, not maximised: a maximised window could not be made smaller than the screen by dragging its edges.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        window.setGeometry(area);
        // A platform that draws nowhere frames nothing.
        if (QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal")
            new FrameFitter(window, area);
    }
}

void WhenWindowPlaced(QWidget& window, const std::function<void()>& then)
{
    if (QObject* fitter = window.findChild<QObject*>(FrameFitter::kName, Qt::FindDirectChildrenOnly))
        QObject::connect(fitter, &QObject::destroyed, &window, then, Qt::QueuedConnection); // Not inside its deletion.
    else
        then();
}

void TellScreenOf(const QWidget& window)
{
    SetDevicePixelRatio(static_cast<float>(window.devicePixelRatioF()));
    SetMainWindowId(window.effectiveWinId());
}
