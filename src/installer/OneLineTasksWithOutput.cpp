#include "installer/OneLineTasksWithOutput.h"

#include <QEventLoop>
#include <QProcess>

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
