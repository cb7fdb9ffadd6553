#pragma once

#include <QVersionNumber>

/// Whether the running kernel is at least this version; false when it will not say.
bool SystemVersionNumberAtLeast(const QVersionNumber& minimum);
