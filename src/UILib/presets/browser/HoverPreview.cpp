/*
 * Keeps the earlier parameters as the sign that a trial is running, so a repeated Begin saves
 * nothing and a repeated End restores nothing.
 */
#include "UILib/presets/browser/HoverPreview.h"

#include "UILib/widgets/WindowSessionLink.h"

void HoverPreview::Begin()
{
    IWindowSession* session = m_session.Window();
    if (IsRunning() || !session)
        return;
    m_before = session->CurrentParameters();
    session->SaveParameters();
}

void HoverPreview::End()
{
    IWindowSession* session = m_session.Window();
    if (std::exchange(m_before, std::nullopt) && session)
        session->RestoreParameters();
}
