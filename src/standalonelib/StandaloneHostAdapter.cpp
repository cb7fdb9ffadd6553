/*
 * Keeps a kind that was asked for, without a description; `Undetected` has the parent process's
 * name decide both.
 */
#include "standalonelib/StandaloneHostAdapter.h"

#include "standalonelib/HostDetection.h"

#include <unistd.h>

StandaloneHostAdapter::StandaloneHostAdapter(HostKind kind) : m_kind(kind)
{
    if (kind != HostKind::Undetected)
        return;
    const QString parent = ProgramNameOfProcess(::getppid());
    m_kind = HostKindOfProgram(parent);
    m_description = HostDescriptionOfProgram(parent);
}
