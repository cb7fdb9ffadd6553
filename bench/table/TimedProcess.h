#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <map>

/// What one run of another program cost.
struct ProcessCost {
    double seconds = 0;
    double peakMebibytes = 0; ///< Resident set at its largest.
    double cpuSeconds = 0;    ///< User and system time of all its threads.
    int exitCode = -1;        ///< -1 when it did not start or was killed.
};

/// The shipped application beside the benchmark's own folder.
QString ShippedApplication();

/// Makes a home of its own below `work` (data, configuration, cache and a private runtime folder) and returns the
/// environment that puts a program in it, on the offscreen platform.
std::map<QString, QString> PrivateHomeIn(const QString& work);

/// Runs `program` to its end with `environment` added to ours, and times it from start to exit. Its standard output
/// is dropped.
ProcessCost RunTimed(const QString& program, const QStringList& arguments,
                     const std::map<QString, QString>& environment);

/// A program left running, for the start-up and idle figures.
class RunningProcess {
public:
    /// Its standard error goes to `errorLog` when one is given.
    RunningProcess(const QString& program, const QStringList& arguments, const std::map<QString, QString>& environment,
                   const QString& errorLog = {});
    ~RunningProcess(); ///< Ends the program and waits for it.

    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    bool IsRunning() const;

    /// User and system time that the program has used so far, in seconds.
    double CpuSeconds() const;

    /// Seconds from the start until the program last used the processor before `quiet` seconds without it, or a
    /// negative number when it did not settle within `limit` seconds.
    double SecondsUntilSettled(double quiet, double limit) const;

    std::chrono::steady_clock::time_point Started() const { return m_started; }

private:
    std::chrono::steady_clock::time_point m_started; ///< Just before the program was started.
    int m_pid = -1;
};
