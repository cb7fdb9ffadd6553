/*
 * Turns SIGINT, SIGTERM and SIGHUP into calls on the event loop: the signal handler writes the
 * signal's number to a pipe, and a socket notifier reads it back and runs the callback there.
 */
#include "standalonelib/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void PassToEventLoop(int signal)
{
    // `write` may change `errno`, which the interrupted code may be about to read.
    const int savedError = errno;
    std::ignore = ::write(g_pipe[1], &signal, sizeof signal);
    errno = savedError;
}

} // namespace

void HandleTerminationSignals(QObject* context, std::function<void(int signal)> handler)
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        if (int signal = 0; ::read(g_pipe[0], &signal, sizeof signal) == sizeof signal)
            handler(signal);
    });

    struct sigaction action {};
    action.sa_handler = PassToEventLoop;
    // SA_RESETHAND restores the default action once a signal has arrived, so the same signal a
    // second time ends the process.
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal that the starter has switched off, as nohup does, stays off.
        struct sigaction inherited {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}
