#include "UILib/preferences/UserFolderRelocation.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QDir>

namespace {

/// Paths below the product folder, each beginning with "/"; a folder comes before what it holds.
struct FolderContents {
    QStringList folders;
    QStringList files;
};

/// `avoided` are real paths: of the folders being walked, which a link may lead back to, and of the copy's target.
void CollectFolderContents(const QString& root, const QString& path, QStringList avoided, FolderContents& contents)
{
    const QDir folder(root + path);
    if (!folder.exists() || avoided.contains(folder.canonicalPath()))
        return;
    avoided << folder.canonicalPath();

    contents.folders << path;
    // In the order in which the file system lists them, as the questions about them come.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Unsorted))
        contents.files << path + '/' + name;
    for (const QString& name : folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (name != "reports")
            CollectFolderContents(root, path + '/' + name, avoided, contents);
    }
}

bool CopyOver(const QString& source, const QString& target)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(source);
    return bytes && ReplaceFile(target, *bytes);
}

QStringList CopyFiles(const QString& from, const QString& to, const QStringList& files, const ReplaceQuestion& ask)
{
    QStringList failed;
    bool replaceAll = false;
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        const bool isIndex = name.compare("manifest.xml", Qt::CaseInsensitive) == 0;
        if (IsSameFile(from + path, to + path))
            continue;

        if (QFileInfo::exists(to + path) && !isIndex && (!replaceAll || IsFavoritesFile(name))) {
            const ReplaceAnswer answer = ask(name);
            if (answer == ReplaceAnswer::Stop)
                break;
            if (answer == ReplaceAnswer::Skip)
                continue;
            replaceAll = replaceAll || answer == ReplaceAnswer::ReplaceAll;
        }
        if (!CopyOver(from + path, to + path))
            failed << from + path;
    }
    return failed;
}

} // namespace

RelocationFailures CopyUserContent(const QString& oldLocation, const QString& newLocation, const ReplaceQuestion& ask)
{
    // Both product folders are made when they are missing; an old one made now has nothing to copy.
    const QString from = ProductFolderIn(oldLocation);
    const QString to = ProductFolderIn(newLocation);
    MakePathSafely(from);
    if (!MakePathSafely(to))
        return {to, {}};

    FolderContents contents;
    CollectFolderContents(from, {}, {QDir(to).canonicalPath()}, contents);
    // Every folder is tried, so that one that cannot be made leaves the others in place all the same.
    bool made = true;
    for (const QString& path : contents.folders)
        made = MakePathSafely(to + path) && made;
    if (!made)
        return {to, {}};
    return {{}, CopyFiles(from, to, contents.files, ask)};
}

bool IsFavoritesFile(const QString& fileName)
{
    return fileName.compare("Fav.dat", Qt::CaseInsensitive) == 0;
}

QString UserFolderForChoice(const QString& chosen)
{
    const int makersFolder = (chosen + '/').lastIndexOf('/' + CompanyName() + '/');
    return makersFolder < 0 ? chosen : chosen.left(makersFolder + 1);
}
