#pragma once

#include "support/VirtualDisplay.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include <chrono>
#include <functional>

/// The program as it ships, started on a screen of its own under a window manager, and a user who sees its window
/// only as pixels and reaches it only with the pointer and the keys.
class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();

    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    /// Starts the program in the home folder and waits until its main window is on the screen. False when it did not
    /// come.
    bool Launch(const QStringList& arguments);
    /// Ctrl+Q, and the program's end. False when it did not end.
    bool Quit();

    /// What the main window shows now, without the window manager's frame; a null image once it is gone.
    QImage Window() const;

    /// Points are in the window's own pixels.
    void Click(QPoint point) const;
    /// In xdotool's names, such as "ctrl+q" or "Home".
    void Key(const QString& keys) const;
    /// Waits for a window of that title, such as a dialog, types the text into it and presses Return. False when no
    /// such window came.
    bool TypeInto(const QString& title, const QString& text) const;
    /// Whether a window of this title is shown, within `patience`.
    bool Shows(const QString& title, std::chrono::milliseconds patience = std::chrono::seconds(60)) const;

    /// Asks again every 200 ms until it holds or `patience` has passed: a bound that a busy machine stays within.
    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds patience = std::chrono::seconds(60));

private:
    QString Xdo(const QStringList& arguments) const;

    const VirtualDisplay m_display;
    QProcess m_windowManager;
    QProcess m_program;
    QString m_window;
};
