#include "psfilterlib/ApplicationLauncher.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

/// The application's name with the desktop, as the installer registers it.
const QString kApplicationId = "com.orvella.velumine7";

/// The installer names the program in "TryExec", which unlike "Exec" is a plain path.
QString RegisteredProgram()
{
    const QString key = "TryExec=";
    QFile entry(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, kApplicationId + ".desktop"));
    if (entry.fileName().isEmpty() || !entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QString& line : QString::fromUtf8(entry.readAll()).split('\n')) {
        if (line.startsWith(key))
            return QStandardPaths::findExecutable(line.mid(key.size()).replace("\\\\", "\\"));
    }
    return {};
}

} // namespace

int LaunchApplication(const QStringList& arguments)
{
    QString program = RegisteredProgram();
    if (program.isEmpty())
        program = QStandardPaths::findExecutable("velumine");
    qInfo("using release path for bundle id %s: %s", qPrintable(kApplicationId), qPrintable(program));

    qint64 process = 0;
    if (program.isEmpty() || !QProcess::startDetached(program, arguments, {}, &process))
        return 0;
    return static_cast<int>(process);
}
