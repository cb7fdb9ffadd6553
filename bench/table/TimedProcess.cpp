/*
 * Runs other programs and measures them. Spawn starts each one through posix_spawn. RunTimed then
 * blocks until the child ends and takes its cost from wait4, while RunningProcess leaves it
 * running, reads its processor time from /proc and ends it in the destructor. A failed start shows
 * as pid -1, which every later step has to test before it uses the pid. The map from PrivateHomeIn
 * fits the environment parameter of both.
 */
#include "bench/table/TimedProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

/// Starts the program with our environment, less and then plus the given names; the pid, or -1.
int Spawn(const QString& program, const QStringList& arguments, const std::map<QString, QString>& environment,
          const QString& errorLog = {})
{
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    // The pointers borrow the bytes held in texts, so texts has to stay alive and unchanged until
    // posix_spawn has returned. A null pointer ends the array.
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> variables;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        const QString name = QString::fromLocal8Bit(variable.left(variable.indexOf('=')));
        // An inherited variable is left out when the caller gives one of the same name. With both
        // HOME entries in the list, the child could find the inherited one first.
        if (!environment.contains(name))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        variables.push_back((name + '=' + value).toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // What the program prints would break up the table; its errors still show.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray log = QFile::encodeName(errorLog);
    if (!errorLog.isEmpty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so program has to be a path. It returns an error number,
    // or 0 on success.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
double TicksToSeconds(long long ticks)
{
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

ProcessCost RunTimed(const QString& program, const QStringList& arguments,
                     const std::map<QString, QString>& environment)
{
    ProcessCost cost;
    // Taken before the spawn, so that creating the process counts towards the time.
    const auto started = std::chrono::steady_clock::now();
    const int pid = Spawn(program, arguments, environment);
    if (pid < 0)
        return cost;

    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage would add up all children waited
    // for so far.
    if (wait4(pid, &status, 0, &usage) != pid)
        return cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Linux gives ru_maxrss in KiB, so 204800 becomes 200 MiB.
    cost.peakMebibytes = double(usage.ru_maxrss) / 1024.0;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return cost;
}

// The members are initialised in the order of their declaration, so the clock is read before Spawn
// runs.
RunningProcess::RunningProcess(const QString& program, const QStringList& arguments,
                               const std::map<QString, QString>& environment, const QString& errorLog)
    : m_started(std::chrono::steady_clock::now()), m_pid(Spawn(program, arguments, environment, errorLog))
{}

RunningProcess::~RunningProcess()
{
    // Needed before any kill: a pid of -1 would send the signal to every process we may signal.
    if (m_pid < 0)
        return;
    kill(m_pid, SIGTERM);
    // Gives the program up to 100 waits of 50 ms, about 5 seconds, to end by itself. waitpid
    // returns 0 while it still runs.
    for (int wait = 0; wait < 100 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // When the loop has already reaped the child, this call returns -1 and not 0, so SIGKILL
    // cannot reach a pid that has since gone to another process.
    if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool RunningProcess::IsRunning() const
{
    // Signal 0 delivers nothing and only tests whether the pid can be signalled.
    return m_pid > 0 && kill(m_pid, 0) == 0 && QFile::exists(QString("/proc/%1/stat").arg(m_pid));
}

double RunningProcess::CpuSeconds() const
{
    QFile stat(QString("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The name in brackets may hold spaces; the fields after it are counted from its end.
    const QByteArray text = stat.readAll();
    // Skipping the bracket and the space makes the state, field 3 of the file, index 0. User time,
    // field 14, is then index 11 and system time is index 12, so at least 13 fields are needed.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return TicksToSeconds(fields[11].toLongLong() + fields[12].toLongLong()); // utime and stime
}

// Polls every 10 ms and notes when the processor time last rose. With quiet at 0.5 and the last
// rise seen at 1.2 seconds, it returns 1.2 at about 1.7 seconds. A program that is already idle
// gets the moment of the call as its last busy time.
double RunningProcess::SecondsUntilSettled(double quiet, double limit) const
{
    using Clock = std::chrono::steady_clock;
    const auto since = [this](Clock::time_point when) {
        return std::chrono::duration<double>(when - m_started).count();
    };
    double lastCpu = CpuSeconds();
    Clock::time_point lastBusy = Clock::now();
    while (IsRunning() && since(Clock::now()) < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double cpu = CpuSeconds();
        if (cpu > lastCpu) {
            lastCpu = cpu;
            lastBusy = Clock::now();
        } else if (std::chrono::duration<double>(Clock::now() - lastBusy).count() >= quiet) {
            return since(lastBusy);
        }
    }
    return -1;
}

QString ShippedApplication()
{
    // canonicalFilePath gives an empty string when the file does not exist.
    return QFileInfo(QCoreApplication::applicationDirPath() + "/../bin/velumine").canonicalFilePath();
}

std::map<QString, QString> PrivateHomeIn(const QString& work)
{
    const auto path = [&](const QString& name) { return work + '/' + name; };
    for (const char* folder : {"home/data", "home/config", "home/cache", "home/runtime"})
        QDir(work).mkpath(folder);
    // The runtime folder has to be open to its owner alone, as the XDG base directory rules
    // demand.
    QFile(path("home/runtime")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return {{"HOME", path("home")},
            {"XDG_DATA_HOME", path("home/data")},
            {"XDG_CONFIG_HOME", path("home/config")},
            {"XDG_CACHE_HOME", path("home/cache")},
            {"XDG_RUNTIME_DIR", path("home/runtime")},
            {"QT_QPA_PLATFORM", "offscreen"}};
}
