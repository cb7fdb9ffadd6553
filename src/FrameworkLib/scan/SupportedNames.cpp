#include "FrameworkLib/scan/SupportedNames.h"

#include "FrameworkLib/product/FileTypes.h"

#include <algorithm>

#include <sys/stat.h>

namespace {

bool LeadsToPipeOrSocket(const QFileInfo& link)
{
    struct stat status {};
    return ::stat(QFile::encodeName(link.filePath()).constData(), &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

} // namespace

QStringList SupportedFileNames(const QDir& folder, QDir::SortFlags sort)
{
    static const QStringList suffixes = [] {
        QStringList dotted = GetSupportedExtensions();
        for (QString& suffix : dotted)
            suffix.prepend('.');
        return dotted;
    }();
    QStringList names;
    // The system's entries too, for the links among them that lead nowhere. Pipes and sockets are left out, and the
    // links to them too: a read of one would wait for a writer that never comes.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::System, sort)) {
        if (entry.isSymLink() ? LeadsToPipeOrSocket(entry) : !entry.isFile())
            continue;
        const QString name = entry.fileName();
        if (std::ranges::any_of(suffixes, [&](const QString& suffix) {
                return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive);
            }))
            names << name;
    }
    return names;
}
