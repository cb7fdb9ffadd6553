#pragma once

#include "FrameworkLib/params/MediaParams.h"

#include <optional>

/// The span in which the main window shows looks on trial, and from whose end it returns to where it was.
class HoverPreview {
public:
    bool IsRunning() const { return m_before.has_value(); }

    /// Each does nothing when already so, or without a main window.
    void Begin();
    void End();

private:
    std::optional<MediaParams> m_before;
};
