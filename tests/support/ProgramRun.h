#pragma once

#include "support/Files.h"

#include <QProcess>

#include <gtest/gtest.h>

struct ProgramRun {
    int exitCode = 0;
    QString output;
    QString errors;
};

/// The test's own, and word to the leak checker that Qt's offscreen platform never frees its screen.
inline QProcessEnvironment ProgramEnvironment()
{
    auto environment = QProcessEnvironment::systemEnvironment();
    const QString knownLeaks = WriteFile(HomePath("known-leaks"), "leak:libqoffscreen\nleak:QScreen::QScreen\n");
    environment.insert("LSAN_OPTIONS", "print_suppressions=0:fast_unwind_on_malloc=0:suppressions=" + knownLeaks);
    return environment;
}

/// `environment` with `library` preloaded into the program. In the sanitisers' build the preloaded library comes before
/// their runtime, which they allow when asked.
inline QProcessEnvironment WithPreload(QProcessEnvironment environment, const QString& library)
{
    environment.insert("LD_PRELOAD", library);
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", (asan.isEmpty() ? "" : asan + ':') + "verify_asan_link_order=0");
    return environment;
}

/// Runs a program in the test's home folder, to its orderly end.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment = ProgramEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(HomePath(""));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120'000));
    ProgramRun run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << run.errors.toStdString();
    return run;
}
