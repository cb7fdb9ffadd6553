#pragma once

class QWidget;

/// Takes away the minimise button of the window that holds `view`, and with it the desktop's way to minimise the
/// window: a photo manager or an image editor waits for this window, and must not lose it. Nothing for null.
void DisableMiniaturizeButton(QWidget* view);
