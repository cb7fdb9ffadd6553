/*
 * Starts a program, waits for it and hands back its exit code and both output streams, with
 * failures recorded as test expectations rather than returned.
 */
#pragma once

#include "support/Files.h"

#include <QProcess>

#include <gtest/gtest.h>

struct ProgramRun {
    int exitCode = 0;
    QString output;
    QString errors;
};

/// Runs a program in the test's home folder, to its orderly end.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(HomePath(""));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120'000));
    ProgramRun run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    // After a crash the exit code means nothing, so that is a test failure of its own.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << run.errors.toStdString();
    return run;
}
