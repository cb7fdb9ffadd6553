/*
 * Finds the application's and the user's texture folders and turns a layer's file name into a
 * path, where a built-in texture wins over a user's of the same name.
 */
#include "look/overlay/TextureFolders.h"

#include "FrameworkLib/product/Folders.h"

#include <QDir>

namespace {

constexpr char kSubfolder[] = "/Textures/";

} // namespace

QString GetApplicationTextureFolder()
{
    return ApplicationProductFolder() + kSubfolder;
}

QString GetUserTextureFolder()
{
    QString folder = GetUserFolder() + '/' + ProductSubpath() + kSubfolder;
    MakePathSafely(folder);
    return folder;
}

QString ResolveTexturePath(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName))
        return fileName;

    // A name from a preset or a sidecar must not climb out of the folder with "..".
    const auto inside = [&](const QString& folder) {
        // The closing slash keeps out sibling folders: "../Textures2/a.png" leads to a path that
        // does not start with ".../Textures/".
        const QString root = QDir::cleanPath(folder) + '/';
        const QString path = QDir::cleanPath(root + fileName);
        return path.startsWith(root) ? path : QString();
    };
    const QString builtIn = inside(GetApplicationTextureFolder());
    if (!builtIn.isEmpty() && QFileInfo::exists(builtIn))
        return builtIn;
    // Returned without checking that the file exists; empty if the name leads outside.
    return inside(GetUserTextureFolder());
}
