#pragma once

class QWidget;

/// Stores where the window is, and what screens there are.
void SaveWindowGeometry(const QWidget& window);

/// Puts the window back where it was, provided that no screen has gone or shrunk since. Otherwise it fills the primary
/// screen.
void RestoreWindowGeometry(QWidget& window);
