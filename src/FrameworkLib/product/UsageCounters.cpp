/*
 * Keeps the run's counts and states in two function-local maps, created on first use and handed
 * out by reference.
 */
#include "FrameworkLib/product/UsageCounters.h"

QMap<QString, int>& UsageCounters()
{
    static QMap<QString, int> counters;
    return counters;
}

QMap<QString, QString>& UsageStates()
{
    static QMap<QString, QString> states;
    return states;
}

void CountUsageEvent(const QString& name)
{
    // A name not seen before is inserted as 0, then becomes 1.
    ++UsageCounters()[name];
}
