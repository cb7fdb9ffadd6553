#pragma once

#include "FrameworkLib/params/MediaParams.h"

#include <optional>

class WindowSessionLink;

/// The span in which the main window shows looks on trial, and from whose end it returns to where it was.
class HoverPreview {
public:
    /// The link outlives the span.
    explicit HoverPreview(const WindowSessionLink& session) : m_session(session) {}

    bool IsRunning() const { return m_before.has_value(); }

    /// Each does nothing when already so, or without a main window.
    void Begin();
    void End();

private:
    const WindowSessionLink& m_session;
    std::optional<MediaParams> m_before;
};
