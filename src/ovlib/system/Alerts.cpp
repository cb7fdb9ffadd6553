/*
 * Passes an alert to the hook set last, or prints title and message to standard error without one.
 */
#include "ovlib/system/Alerts.h"

#include <cstdio>

namespace {

AlertHook alertHook;

} // namespace

void SetAlertHook(AlertHook hook)
{
    alertHook = std::move(hook);
}

void DisplayAlert(const QString& title, const QString& message)
{
    if (alertHook)
        alertHook(title, message);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(message));
}
