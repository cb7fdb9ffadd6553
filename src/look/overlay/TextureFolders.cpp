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
    const QString builtIn = GetApplicationTextureFolder() + fileName;
    return QFileInfo::exists(builtIn) ? builtIn : GetUserTextureFolder() + fileName;
}
