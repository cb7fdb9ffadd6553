#pragma once

#include <QString>

/// Whether the image editor's process can show Qt widgets.
bool HostHasWidgets();

/// Tells the user from inside the image editor: in a message box where that is possible, else on standard error.
void ShowPlugInAlert(const QString& title, const QString& text);
