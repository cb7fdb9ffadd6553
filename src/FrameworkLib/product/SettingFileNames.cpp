/*
 * Turns a category and a setting name into a single legal file name, and joins it to a folder
 * chosen by filter, mode and recent use.
 */
#include "FrameworkLib/product/SettingFileNames.h"

#include <utility>

QString EscapeFileName(const QString& text)
{
    // No replacement contains a text searched for here, so later passes leave earlier results
    // intact.
    static constexpr std::pair<const char*, const char*> kEscapes[] = {
        {"\\", "-1-"}, {":", "-2-"}, {"<", "-3-"}, {">", "-4-"},  {"/", "-5-"}, {"|", "-6-"},
        {"\"", "-7-"}, {"*", "-8-"}, {"?", "-9-"}, {"'", "-10-"}, {"  ", "_"},
    };
    QString escaped = text;
    for (const auto& [from, to] : kEscapes)
        escaped.replace(QLatin1String(from), QLatin1String(to));
    return escaped;
}

QString MakeSettingFileName(const QString& prefix, const QString& name)
{
    // Escaping "/" keeps the name from adding a folder level: prefix "A/B" and name " x " begin
    // "A-5-B__x".
    QString fileName =
        EscapeFileName((prefix.isEmpty() ? prefix : prefix + "__") + name.trimmed() + kSettingFileSuffix);
    // A leading dot would hide the file on Unix.
    if (fileName.startsWith('.'))
        fileName[0] = '_';
    return fileName;
}

QString SettingFolderPath(const QString& base, const QString& filterName, const QString& modeFolder, bool recent)
{
    const QString root = base + '/' + filterName + '/';
    if (recent)
        return root + kRecentlyUsedFolder + '/';
    // A mode folder named like the filter adds no second level.
    return modeFolder.isEmpty() || modeFolder == filterName ? root : root + modeFolder + '/';
}

QString SettingFilePath(const QString& category, const QString& name, const QString& base, const QString& filterName,
                        const QString& modeFolder, bool recent)
{
    return SettingFolderPath(base, filterName, modeFolder, recent) + MakeSettingFileName(category, name);
}
