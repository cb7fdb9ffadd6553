#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <sys/types.h>

/// An X server of this process's own, so that tests running side by side do not take each other's focus or pointer.
/// DISPLAY names it while the object lives.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// True once a window manager has announced itself on the screen.
    bool HasWindowManager() const;

    /// What a window (0: the whole screen) shows now; a null image once the window is gone.
    QImage Screenshot(std::uint32_t window = 0) const;

private:
    pid_t m_server = -1;
    QByteArray m_name;
};
