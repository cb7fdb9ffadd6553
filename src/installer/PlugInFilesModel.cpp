#include "installer/PlugInFilesModel.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QCoreApplication>
#include <QDir>

QFileInfoList PlugInFilesModel::Payload(const QString& folder) const
{
    return QDir(payloadRoot + '/' + folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString PlugInFilesModel::companyAppSupportPath() const
{
    return supportPath() + '/' + CompanyName();
}

QString PlugInFilesModel::productAppSupportPath() const
{
    return supportPath() + '/' + ProductSubpath();
}

QString PlugInFilesModel::OwnPayloadRoot()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../payload");
}

QString PlugInFilesModel::userSettingsPath()
{
    const QString chosen = GetUserFolder() + '/' + ProductSubpath();
    return QFileInfo(chosen).isDir() ? chosen : UserAppSupportFolder() + '/' + ProductSubpath();
}

bool PlugInFilesModel::IsUserFolder(const QString& folder)
{
    return folder == userSettingsPath() || IsSameFile(folder, userSettingsPath());
}
