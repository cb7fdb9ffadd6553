#pragma once

#include <QString>

#include <functional>

using AlertHook = std::function<void(const QString& title, const QString& message)>;

/// Has alerts shown by `hook`; the empty hook brings back standard error. Call it before other threads raise any.
void SetAlertHook(AlertHook hook);

/// Tells the user of an error, and returns when that is done.
void DisplayAlert(const QString& title, const QString& message);
