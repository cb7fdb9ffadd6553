#include "UILib/presets/browser/HoverPreview.h"

#include "UILib/widgets/IWindowSession.h"

void HoverPreview::Begin()
{
    IWindowSession* session = IWindowSession::Current();
    if (IsRunning() || !session)
        return;
    m_before = session->CurrentParameters();
    session->SaveParameters();
}

void HoverPreview::End()
{
    IWindowSession* session = IWindowSession::Current();
    if (std::exchange(m_before, std::nullopt) && session)
        session->RestoreParameters();
}
