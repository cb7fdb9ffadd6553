#pragma once

#include <QString>

/// Asks the desktop's file manager to show the file or folder; without one that can, opens the folder it lies in.
/// Returns at once, and reports no failure.
void RevealInFileManager(const QString& path);
