#include "support/VirtualDisplay.h"

#include <QByteArray>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualDisplay::VirtualDisplay()
{
    int ends[2];
    if (pipe(ends) != 0)
        qFatal("Cannot make a pipe for Xvfb");

    const QByteArray reportTo = QByteArray::number(ends[1]);
    m_server = fork();
    if (m_server == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(open("/dev/null", O_WRONLY), STDERR_FILENO); // It complains about every display number that is taken.
        execlp("Xvfb", "Xvfb", "-displayfd", reportTo.constData(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
               "-noreset", nullptr);
        _exit(1);
    }
    close(ends[1]);

    // The server writes its display number and a line feed once it accepts clients.
    QByteArray number;
    for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';)
        number += digit;
    close(ends[0]);
    if (number.isEmpty())
        qFatal("Xvfb did not start");
    qputenv("DISPLAY", ':' + number);
}

VirtualDisplay::~VirtualDisplay()
{
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}
