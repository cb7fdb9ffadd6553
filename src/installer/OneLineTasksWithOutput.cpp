#include "installer/OneLineTasksWithOutput.h"

#include "ovlib/system/FileDescriptor.h"

#include <QEventLoop>
#include <QProcess>

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The platform's statuses of an authorisation, which the error codes hold truncated to 16 bits: a dismissed
// question becomes 5530, a refusal 5531 and a tool that could not be started 5505.
constexpr int kStatusCancelled = -60006;
constexpr int kStatusDenied = -60005;
constexpr int kStatusToolExecuteFailure = -60031;

// How the rights tool ends when nobody answered its question, and when the answer was no.
constexpr int kRightsDismissed = 126;
constexpr int kRightsRefused = 127;

int AuthorizationStatus(int rightsToolStatus)
{
    switch (rightsToolStatus) {
    case kRightsDismissed:
        return kStatusCancelled;
    case kRightsRefused:
        return kStatusDenied;
    default:
        return 0;
    }
}

TaskError AuthorizationFailure(int status)
{
    return TaskError{static_cast<std::int16_t>(status)};
}

/// The program that runs `tool` with the administrator's rights, and its arguments.
QStringList AuthorizedCommand(const QString& tool, const QStringList& arguments, const Authorization& authorization)
{
    return (authorization.permitted ? QStringList{} : QStringList{authorization.rightsTool}) + QStringList{tool} +
           arguments;
}

/// Runs the tool as the administrator and waits for its end, with its standard output in `output` (when given).
/// Returns the authorisation status: 0 when the tool ran, whatever it returned.
int RunAuthorized(const QString& tool, const QStringList& arguments, const Authorization& authorization,
                  QByteArray* output)
{
    const ArgumentVector command(AuthorizedCommand(tool, arguments, authorization));
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return kStatusToolExecuteFailure;
    const FileDescriptor reading(pipeEnds[0]);
    FileDescriptor writing(pipeEnds[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writing.Get(), STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, command.data()[0], &actions, nullptr, command.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    writing.Reset();
    if (spawned != 0)
        return kStatusToolExecuteFailure;

    std::array<std::byte, 64> block;
    for (;;) {
        const TransferResult read = ReadFull(reading.Get(), block);
        if (output)
            output->append(reinterpret_cast<const char*>(block.data()), int(read.count));
        if (read.count < block.size())
            break;
    }

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (authorization.permitted || !WIFEXITED(status))
        return 0;
    return AuthorizationStatus(WEXITSTATUS(status));
}

} // namespace

int AuthorizationCode(int rightsToolStatus)
{
    return static_cast<std::int16_t>(AuthorizationStatus(rightsToolStatus));
}

ArgumentVector::ArgumentVector(const QStringList& arguments)
{
    m_texts.reserve(arguments.size());
    for (const QString& argument : arguments)
        m_texts.push_back(argument.toUtf8());
    for (QByteArray& text : m_texts)
        m_entries.push_back(text.data());
    m_entries.push_back(nullptr);
}

QString OneLineTasksWithOutput::StringByLaunchingPathWithAuthorization(const QString& tool,
                                                                       const QStringList& arguments,
                                                                       const Authorization& authorization,
                                                                       std::optional<TaskError>* error)
{
    QByteArray output;
    const int status = RunAuthorized(tool, arguments, authorization, &output);
    if (error) {
        if (status != 0)
            *error = AuthorizationFailure(status);
        else
            error->reset();
    }
    return status != 0 ? QString() : QString::fromUtf8(output);
}

void OneLineTasksWithOutput::AuthorizedLaunchPath(const QString& tool, const QStringList& arguments,
                                                  const Authorization& authorization, std::optional<TaskError>* error)
{
    const int status = RunAuthorized(tool, arguments, authorization, nullptr);
    if (error) {
        if (status != 0)
            *error = AuthorizationFailure(status);
        else
            error->reset();
    }
}

void OneLineTasksWithOutput::AuthorizedLaunchPath(QProcess& task, const QString& tool, const QStringList& arguments,
                                                  const Authorization& authorization)
{
    QStringList command = AuthorizedCommand(tool, arguments, authorization);
    task.setProgram(command.takeFirst());
    task.setArguments(command);
    task.start();
}

std::optional<TaskError> OneLineTasksWithOutput::AuthorizationError(const QProcess& task,
                                                                    const Authorization& authorization)
{
    if (task.error() == QProcess::FailedToStart)
        return AuthorizationFailure(kStatusToolExecuteFailure);
    if (authorization.permitted || task.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    if (const int status = AuthorizationStatus(task.exitCode()); status != 0)
        return AuthorizationFailure(status);
    return std::nullopt;
}

QString OneLineTasksWithOutput::StringByLaunchingPath(const QString& tool, const QStringList& arguments,
                                                      std::optional<TaskError>* error)
{
    QProcess task;
    task.setProgram(tool);
    task.setArguments(arguments);
    task.setStandardInputFile(QProcess::nullDevice());

    // Both pipes are drained as they fill, so that a tool that prints much never waits on a full one.
    QByteArray standardOutput;
    QByteArray standardError;
    QObject::connect(&task, &QProcess::readyReadStandardOutput,
                     [&] { standardOutput += task.readAllStandardOutput(); });
    QObject::connect(&task, &QProcess::readyReadStandardError, [&] { standardError += task.readAllStandardError(); });

    QEventLoop loop;
    bool started = true;
    QObject::connect(&task, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, &QEventLoop::quit);
    QObject::connect(&task, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError failure) {
        if (failure != QProcess::FailedToStart)
            return;
        started = false;
        loop.quit();
    });
    task.start();
    if (started && task.state() != QProcess::NotRunning)
        loop.exec();

    if (!started) {
        if (error)
            *error = TaskError{TaskError::kNotStarted, task.errorString()};
        return {};
    }
    standardOutput += task.readAllStandardOutput();
    standardError += task.readAllStandardError();
    if (error) {
        if (standardError.isEmpty())
            error->reset();
        else
            *error = TaskError{TaskError::kWroteErrors, {}, QString::fromUtf8(standardError)};
    }
    return QString::fromUtf8(standardOutput);
}
