/*
 * Holds one process-wide session pointer without owning it; a session destroyed while it is the
 * current one resets it to null.
 */
#include "FrameworkLib/params/IEditingSession.h"

namespace {

IEditingSession* g_session = nullptr;

} // namespace

IEditingSession::~IEditingSession()
{
    if (g_session == this)
        g_session = nullptr;
}

IEditingSession* IEditingSession::Current()
{
    return g_session;
}

void IEditingSession::SetCurrent(IEditingSession* session)
{
    g_session = session;
}
