#pragma once

/// While it lives, alerts and failed assertions appear as message boxes instead of on standard error. Those raised on
/// other threads are shown by the GUI thread.
class AlertDialogs {
public:
    AlertDialogs();
    ~AlertDialogs();

    AlertDialogs(const AlertDialogs&) = delete;
    AlertDialogs& operator=(const AlertDialogs&) = delete;
};
