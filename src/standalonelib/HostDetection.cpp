#include "standalonelib/HostDetection.h"

#include <QFileInfo>
#include <QRegularExpression>

QString ProgramNameOfProcess(qint64 pid)
{
    const QString folder = "/proc/" + QString::number(pid);
    if (const QString executable = QFile::symLinkTarget(folder + "/exe"); !executable.isEmpty())
        return QFileInfo(executable).fileName();

    // Another user's process shows only its shortened name.
    QFile shortName(folder + "/comm");
    return shortName.open(QIODevice::ReadOnly) ? QFile::decodeName(shortName.readLine().trimmed()) : QString();
}

HostKind HostKindOfProgram(const QString& programName)
{
    for (const char* photoManager : {"com.adobe.lightroom", "com.apple.aperture"}) {
        if (programName.contains(photoManager, Qt::CaseInsensitive))
            return HostKind::ExternalEditor;
    }
    return HostKind::Standalone;
}

QString HostDescriptionOfProgram(const QString& programName)
{
    const auto match = QRegularExpression(R"(^(.+?)[-_ ](\d+(?:\.\d+)*))").match(programName);
    if (!match.hasMatch())
        return {};

    QString tag = match.captured(1);
    const QString identifier = tag.toLower();
    if (identifier.contains("lightroom"))
        tag = "LR";
    else if (identifier.contains("aperture"))
        tag = "Aperture";
    else if (identifier.contains("photoshop"))
        tag = identifier.contains("elements") ? "PSE" : "PS";
    return tag + ' ' + match.captured(2);
}
