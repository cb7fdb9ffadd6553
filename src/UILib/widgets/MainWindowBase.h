#pragma once

#include <QMainWindow>

/// The main window, as the application object that opens it sees it.
class MainWindowBase : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindowBase(QWidget* parent = nullptr);

    /// Builds the interface and restores the window's saved state. Called once, before the window is shown.
    virtual void Initialize() = 0;

    /// Whether the window closed by anything other than OK.
    virtual bool WasCancelled() const = 0;

    /// Runs the open-images dialog, unless the window has a folder tree to find images with. Called shortly after a
    /// standalone start with an empty library.
    virtual void OfferToOpenImages() = 0;

    /// Shows the window again, with everything as it was, after an OK whose results could not all be written. It
    /// counts as not accepted until the next OK.
    virtual void Reopen() = 0;

signals:
    /// The window is closing; it may still be visible.
    void mainWindowClosed();
};
