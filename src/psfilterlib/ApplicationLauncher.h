#pragma once

#include <QStringList>

/// Starts the application that is registered with the desktop, else the one on PATH, detached from the host.
/// Returns its process id, or 0.
int LaunchApplication(const QStringList& arguments);
