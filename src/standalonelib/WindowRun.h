#pragma once

#include "standalonelib/RunMode.h"

#include <QObject>
#include <QTimer>

#include <functional>

class Analytics;
class DBManager;
class Exporter;
class IHostAdapter;
struct SessionOutcome;

/// A run in the main window, which ends when the window closes. Standalone, every way of closing it keeps the edits as
/// they were made, and ends the run. The external editor and the plug-in's server build on it.
class WindowRun : public QObject, public RunMode {
    Q_OBJECT

public:
    /// What a window's run works with. Each outlives the run.
    struct Parts {
        IHostAdapter& host;
        Exporter& exporter;
        const DBManager& library;
        Analytics& usage;
        /// What the session's record says of the run's end.
        SessionOutcome& outcome;
        RunControl& control;
        /// The look's main window, not yet initialised.
        std::function<std::shared_ptr<MainWindowBase>()> makeWindow;
    };

    /// With `pollsForClients`, the run looks every second for paths that another process hands over to open.
    WindowRun(Parts parts, bool pollsForClients);

    /// Opens the window.
    void Run() override;
    std::shared_ptr<MainWindowBase> Window() const override { return m_window; }

    /// Opens a new main window, in place of the one there was.
    void OpenWindow();
    /// Offers the open dialog when a standalone run has no image to show yet.
    void OfferToOpenImages();
    /// For paths that another process hands over to open; none does.
    void CheckForClients();
    /// Waits until the window is hidden and no export is finishing a file, then ends the run as the window closed.
    void OnWindowClosed();
    /// The window closed as accepted: the host is told, and the mode does what OK means for it.
    void OnOk();
    /// The window closed as cancelled.
    void OnCancel() { Cancelled(); }

protected:
    /// The window has closed as accepted, the first time since the run began or the window was shown again after a
    /// failed save when `first`; the host has been told.
    virtual void Accepted(bool first);
    /// The window has closed as cancelled.
    virtual void Cancelled();

    const Parts m_parts;
    std::shared_ptr<MainWindowBase> m_window;

private:
    QTimer m_clientsTimer;
};
