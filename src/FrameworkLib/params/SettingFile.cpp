/*
 * Saving makes the folder before it serialises the set, so a folder that cannot be made ends the
 * save before the file is touched. Reading and writing both handle the file whole.
 */
#include "FrameworkLib/params/SettingFile.h"

#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QFileInfo>

bool SaveSettingFile(const MediaParams& set, const QString& path, const QString& filterName)
{
    return MakePathSafely(QFileInfo(path).absolutePath()) &&
           ReplaceFile(path, SerializeSetting(set, SettingFormat::Xml, true, filterName).toUtf8());
}

bool LoadSettingFile(const QString& path, MediaParams& set)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    return bytes && ParseSetting(*bytes, SettingFormat::Xml, set);
}
