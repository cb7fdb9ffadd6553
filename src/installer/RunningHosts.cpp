#include "installer/RunningHosts.h"

#include "FrameworkLib/product/Product.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>

namespace {

/// The process flag that marks a thread of the kernel.
constexpr unsigned long kKernelThreadFlag = 0x00200000;

} // namespace

QStringList RunningProgramNames()
{
    QStringList names;
    for (const QString& process : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs, QDir::Unsorted)) {
        // Only this user's programs: another user's copy, or a run without a window, is not ours to wait for.
        if (QFileInfo("/proc/" + process).ownerId() != getuid())
            continue;
        QFile status("/proc/" + process + "/stat");
        const QString line = status.open(QIODevice::ReadOnly) ? QString::fromUtf8(status.readAll()) : QString();

        // "pid (name) state ppid pgrp session tty tpgid flags ..."; one that has ended and only waits to be
        // collected does not count, nor does a thread of the system's kernel, which is no program.
        const int first = line.indexOf('(') + 1;
        const int last = line.lastIndexOf(')');
        const QStringList fields = line.mid(last + 2).split(' ');
        const bool kernelThread = (fields.value(6).toULong() & kKernelThreadFlag) != 0;
        if (first > 0 && last > first && fields.value(0) != "Z" && !kernelThread)
            names << line.mid(first, last - first);
    }
    return names;
}

QString CheckForRunningHosts(const std::vector<HostModel>& hosts, const QStringList& running)
{
    const QString editor = "Photoshop";
    const auto isRunning = [&](const QString& text) {
        return std::ranges::any_of(running, [&](const QString& name) {
            return text == editor ? name.startsWith(text) : name.contains(text) && !name.contains("Installer");
        });
    };

    for (const HostModel& host : hosts) {
        const QString text = host.kind == HostModel::Kind::PhotoManager ? "Lightroom" : editor;
        if (host.hostIsSelected && isRunning(text))
            return text;
    }
    return isRunning(IdentifierFromName(ProductName())) ? ProductNameAndVersion() : QString();
}
