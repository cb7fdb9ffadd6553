#include "psfilterlib/WaitWindow.h"

#include "hostapi/ui/PlugInAlert.h"
#include "ipclib/ServerProxy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScopedValueRollback>

#include <utility>

namespace {

constexpr QSize kShownSize{380, 90};

/// One pixel large until the user has left it and comes back to the host.
class WaitWindow : public QLabel {
public:
    WaitWindow() : QLabel(QApplication::activeWindow(), Qt::Dialog | Qt::FramelessWindowHint)
    {
        setText(QCoreApplication::translate("WaitWindow", "The Orvella plug-in is running in a different window.\n"
                                                          "To return to Photoshop, please go to the Orvella Window\n"
                                                          "and press OK or cancel."));
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
        setWindowModality(Qt::ApplicationModal);
        setAttribute(Qt::WA_QuitOnClose, false);
        setFixedSize(1, 1);
    }

    /// Whether the window has become active since this was last asked.
    bool TakeActivation() { return std::exchange(m_activated, false); }

private:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowDeactivate)
            m_wasLeft = true;
        if (event->type() == QEvent::WindowActivate) {
            m_activated = true;
            if (m_wasLeft)
                setFixedSize(sizeHint().expandedTo(kShownSize));
        }
        return QLabel::event(event);
    }

    void closeEvent(QCloseEvent* event) override { event->ignore(); }

    bool m_wasLeft = false;
    bool m_activated = false;
};

/// The window of the serve loop in progress.
QWidget* shownWindow = nullptr;

} // namespace

void HideWindow()
{
    if (shownWindow)
        shownWindow->hide();
}

void ShowWindow()
{
    if (shownWindow)
        shownWindow->show();
}

void ShowWindowAndServeCallbacks(ServerProxy& link)
{
    if (!HostHasWidgets())
        return link.serveCallbacksUntilDone();

    // The link is used only between events, so that its exceptions never pass through the host's event handling.
    WaitWindow window;
    window.show();
    const QScopedValueRollback<QWidget*> current(shownWindow, &window);
    link.serveCallbacksUntilDone([&] {
        QCoreApplication::processEvents();
        if (window.TakeActivation())
            link.BringServerToFront();
    });
}
