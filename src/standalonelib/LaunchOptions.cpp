/*
 * Turns the command line into `LaunchOptions`, and reads the file list that a photo manager leaves
 * instead of arguments. Each argument is matched against the known prefixes in turn and changes
 * the options directly, so the order of the arguments matters. The first invalid one sets `error`
 * and ends the parsing, while what the earlier ones set is kept.
 */
#include "standalonelib/LaunchOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFileListName[] = "com.apple.Aperture/orvella_aperture.filelist";
constexpr qint64 kFileListLifeMilliseconds = 10'000;

/// False when the argument is invalid.
bool ApplyArgument(const QString& argument, LaunchOptions& options)
{
    QString value;
    // Each test also leaves what follows its prefix in `value`, so the branch that is taken finds
    // its own remainder there: "-server:abc" gives "abc".
    const auto is = [&](const QString& prefix) {
        value = argument.mid(prefix.size());
        return argument.startsWith(prefix);
    };

    bool valid = true;
    if (is("-f:")) {
        options.paths.append(value);
    } else if (is("-m")) {
        // Asks for raw development on several threads, which is always on.
    } else if (is("-s:")) {
        ++options.settingTextCount;
    } else if (is("-no-ui")) {
        options.showWindow = false;
    } else if (is("-server:")) {
        options.serverName = value;
        options.showWindow = false;
        options.serverMode = true;
        valid = !value.isEmpty();
    } else if (is("-clientpid:")) {
        options.clientPid = value.toInt(&valid);
        options.showWindow = false;
        options.serverMode = true;
    } else if (is("-bulk=")) {
        options.bulk = value;
        options.showWindow = false;
        options.serverMode = false;
    } else if (is("-launchmode:")) {
        options.launchMode = QString(argument).remove("-launchmode:");
        options.serverMode = options.launchMode.contains("plugin", Qt::CaseInsensitive);
    } else {
        // An unknown option ends up here too, and is invalid unless a file has that name. A path
        // after "-f:" is not checked.
        options.paths.append(argument);
        valid = QFileInfo::exists(argument);
    }
    return valid;
}

} // namespace

HostKind LaunchOptions::RequestedHostKind() const
{
    if (launchMode.contains("standalone", Qt::CaseInsensitive))
        return HostKind::Standalone;
    // Any other text, or none, leaves the choice to the parent process.
    return launchMode.contains("external", Qt::CaseInsensitive) ? HostKind::ExternalEditor : HostKind::Undetected;
}

LaunchOptions ParseCommandLine(const QStringList& arguments)
{
    LaunchOptions options;
    for (const QString& argument : arguments) {
        if (!ApplyArgument(argument, options)) {
            options.error =
                QCoreApplication::translate("LaunchOptions", "\"%1\" is neither a valid option nor an existing file.")
                    .arg(argument);
            break;
        }
    }
    return options;
}

QString CommandLineReminder()
{
    return QCoreApplication::translate(
        "LaunchOptions", "Usage: velumine [FILE | FOLDER | -f:PATH]... [-launchmode:standalone|external] [-no-ui]\n"
                         "       velumine -bulk=INPUT:PRESET_FOLDER:OUTPUT_FOLDER");
}

QStringList ReadPhotoManagerFileList()
{
    // Anybody can write to the temporary folder, so what counts is the file that was opened.
    const QString path = QDir::temp().filePath(kFileListName);
    // A symbolic link as the last part of the path makes the open fail, and a pipe does not make
    // it wait for a writer. The checks below go through this descriptor, not the path, so they
    // describe the very file that is read.
    const int descriptor = ::open(QFile::encodeName(path), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    QFile file;
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly | QIODevice::Text, QFile::AutoCloseHandle))
        return {};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return {};

    QDateTime created = file.fileTime(QFile::FileBirthTime);
    if (!created.isValid())
        created = file.fileTime(QFile::FileModificationTime);
    // The absolute difference treats a time in the future alike: 9,999 ms either way is fresh,
    // 10,000 ms is stale.
    if (qAbs(created.msecsTo(QDateTime::currentDateTime())) >= kFileListLifeMilliseconds)
        return {};
    return QFile::decodeName(file.readAll()).split('\n', Qt::SkipEmptyParts);
}
