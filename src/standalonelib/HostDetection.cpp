/*
 * Names the program behind a process and works out what that name means for the run.
 * `ProgramNameOfProcess` takes the name from /proc, and the two functions after it look at that
 * text alone: one picks the host kind, the other builds the tag and version for the usage report.
 */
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
    // In this order, each test that holds overriding those before it: the development environment and the system's
    // agent decide whatever the name holds besides.
    using enum HostKind;
    const std::pair<const char*, HostKind> tests[] = {{"com.adobe.lightroom", ExternalEditor},
                                                      {"com.apple.aperture", ExternalEditor},
                                                      {"com.apple.dt.xcode", Standalone},
                                                      {"com.apple.coreservices.uiagent", ExternalEditor}};
    // A name that matches no test, the empty one included, stays `Standalone`.
    HostKind kind = Standalone;
    for (const auto& [identifier, found] : tests) {
        if (programName.contains(identifier, Qt::CaseInsensitive))
            kind = found;
    }
    return kind;
}

QString HostDescriptionOfProgram(const QString& programName)
{
    // The lazy first group ends at the first separator that a digit follows, so
    // "photoshop-elements-9.0" splits into "photoshop-elements" and "9.0" and gives "PSE 9.0".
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
