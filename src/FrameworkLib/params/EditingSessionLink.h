#pragma once

#include "FrameworkLib/params/IEditingSession.h"

/// How the layers reach the main window's session, for as long as there is one. The composition root owns the link and
/// hands it to whoever needs the session; the window attaches itself while it lives, and detaches as it begins to go,
/// so that the widgets that go after it find nobody to report to. For the GUI thread only.
class EditingSessionLink {
public:
    /// Null while there is no main window.
    IEditingSession* Get() const { return m_session; }

    /// `session`, which its caller keeps owning, is the one from now on.
    void Attach(IEditingSession& session) { m_session = &session; }
    /// Ends the link, unless another session has taken it since.
    void Detach(const IEditingSession& session)
    {
        if (m_session == &session)
            m_session = nullptr;
    }

private:
    IEditingSession* m_session = nullptr;
};
