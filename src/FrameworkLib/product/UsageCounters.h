#pragma once

// How the interface was used in this run; the usage report reads it at the end. For the GUI thread only.

#include <QMap>
#include <QString>

/// How often each named event happened.
QMap<QString, int>& UsageCounters();

/// The last value of each named state.
QMap<QString, QString>& UsageStates();

/// Adds one to the event's counter.
void CountUsageEvent(const QString& name);
