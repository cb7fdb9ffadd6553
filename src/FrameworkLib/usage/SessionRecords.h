#pragma once

// What a run says about itself in the usage report.

#include <QString>

#include <chrono>

class Analytics;
class IHostAdapter;

/// How a run went. In a plug-in run, whose window may open several times, both flags may be set.
struct SessionOutcome {
    std::chrono::milliseconds length{};
    bool accepted = false;
    bool cancelled = false;
};

/// Writes the usage counters and states as a report of their own, less the counts that start-up alone produces.
void RecordUIUsage(Analytics& recorder);

/// Records the section "Session".
void RecordSession(Analytics& recorder, const IHostAdapter& host, const SessionOutcome& outcome);

/// Records the size and scale of every screen under `section`.
void RecordScreenSpecs(Analytics& recorder, const QString& section);

/// A run's length in minutes, the coarser the longer it was.
QString SessionLengthText(std::chrono::milliseconds length);
