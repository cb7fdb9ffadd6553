#pragma once

#include <sys/types.h>

/// An X server of this process's own, so that tests running side by side do not take each other's focus or pointer.
/// DISPLAY names it while the object lives.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

private:
    pid_t m_server = -1;
};
