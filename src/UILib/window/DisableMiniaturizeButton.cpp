#include "UILib/window/DisableMiniaturizeButton.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

/// Brings the window back whenever it is minimised all the same: some window managers offer to minimise any window,
/// whatever its hints ask for.
class RefuseMinimising : public QObject {
public:
    explicit RefuseMinimising(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowStateChange && m_window.isMinimized()) {
            // Once the desktop has finished minimising it, not in the middle.
            QTimer::singleShot(0, this, [this] {
                if (m_window.isMinimized())
                    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
            });
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void DisableMiniaturizeButton(QWidget* view)
{
    QWidget* window = view ? view->window() : nullptr;
    if (!window)
        return;

    // A plain window leaves its buttons to the desktop; spelled out, one of them can be left out.
    constexpr Qt::WindowFlags kDesktopsButtons = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags = window->windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        flags |= kDesktopsButtons;
    const bool shown = window->isVisible();
    window->setWindowFlags(flags & ~Qt::WindowMinimizeButtonHint);
    if (shown)
        window->show();
    new RefuseMinimising(*window);
}
