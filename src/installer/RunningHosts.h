#pragma once

#include "installer/HostModel.h"

#include <QStringList>

/// The names of the processes that are running now.
QStringList RunningProgramNames();

/// The first of the selected hosts, or the application itself, that is among the running programs; else empty.
QString CheckForRunningHosts(const std::vector<HostModel>& hosts, const QStringList& running);
