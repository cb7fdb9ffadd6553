#pragma once

#include <functional>

class QWidget;

/// Stores where the window is, and what screens there are.
void SaveWindowGeometry(const QWidget& window);

/// Puts the window back where it was, provided that no screen has gone or shrunk since. Otherwise it fills the primary
/// screen.
void RestoreWindowGeometry(QWidget& window);

/// Tells the pictures and renders which screen the window is on now: its pixel ratio, and the window by which the
/// screen's colour profile is found.
void TellScreenOf(const QWidget& window);

/// Calls `then` once the window has its place: at once, or when the window manager has framed a window that was made
/// to fill the screen and it has been fitted into the screen. Something placed over the window waits for this, so as
/// not to be centred on where the window was before.
void WhenWindowPlaced(QWidget& window, const std::function<void()>& then);
