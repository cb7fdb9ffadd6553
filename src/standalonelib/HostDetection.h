#pragma once

// Who started the program. A process is known by the file name of its executable, such as "name" or "name-6.1".

#include "FrameworkLib/product/HostKind.h"

#include <QString>

/// Empty when there is no such process.
QString ProgramNameOfProcess(qint64 pid);

/// An external editor's OK overwrites the user's photographs, so only the photo managers known by name make one.
HostKind HostKindOfProgram(const QString& programName);

/// The host's tag and version for the usage report, such as "LR 6.1"; empty when the name holds no version.
QString HostDescriptionOfProgram(const QString& programName);

inline QString HostDescriptionForProcess(qint64 pid)
{
    return HostDescriptionOfProgram(ProgramNameOfProcess(pid));
}
