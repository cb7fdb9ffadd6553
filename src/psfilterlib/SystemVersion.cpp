/*
 * Compares the running kernel's version with a required minimum.
 */
#include "psfilterlib/SystemVersion.h"

#include <QSysInfo>

bool SystemVersionNumberAtLeast(const QVersionNumber& minimum)
{
    // Normalizing turns 3.2.0 into 3.2; otherwise a kernel reporting just 3.2 would rank below it.
    return QVersionNumber::fromString(QSysInfo::kernelVersion()) >= minimum.normalized();
}
