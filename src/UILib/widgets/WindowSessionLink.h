#pragma once

#include "FrameworkLib/params/EditingSessionLink.h"
#include "UILib/widgets/IWindowSession.h"

/// The link to the main window's session, for the widgets, which see more of it than the layers below. The layers are
/// handed the same link as an `EditingSessionLink`. For the GUI thread only.
class WindowSessionLink final : public EditingSessionLink {
public:
    /// Null while there is no main window.
    IWindowSession* Window() const { return m_window; }

    void Attach(IWindowSession& window)
    {
        m_window = &window;
        EditingSessionLink::Attach(window);
    }

    void Detach(const IWindowSession& window)
    {
        if (m_window != &window)
            return;
        m_window = nullptr;
        EditingSessionLink::Detach(window);
    }

private:
    IWindowSession* m_window = nullptr;
};
