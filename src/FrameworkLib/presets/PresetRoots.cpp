/*
 * Finds the folders that hold a filter's whole presets and lists the preset files below them. Both
 * listings run the same depth-first walk, which yields bare entries: a path below the root and an
 * origin, with the other fields left at their defaults. FilePath goes the other way, from an entry
 * to its file on disk.
 */
#include "FrameworkLib/presets/PresetRoots.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/SettingFileNames.h"

#include <QDir>

namespace {

class FolderWalk {
public:
    FolderWalk(QString root, PresetOrigin origin) : m_root(std::move(root)), m_origin(origin) {}

    std::vector<SettingEntry> Run() &&
    {
        if (!m_root.isEmpty())
            Visit({});
        return std::move(m_files);
    }

private:
    void Visit(const QString& subfolder)
    {
        const QDir folder(m_root + subfolder);
        const QString canonical = folder.canonicalPath();
        // The canonical path is empty for a folder that does not exist, so a missing root yields
        // an empty list.
        if (canonical.isEmpty() || m_descent.contains(canonical))
            return;

        // Only files directly in that folder are recent; those in a folder below it count as the
        // user's again.
        const bool recent = m_origin == PresetOrigin::User && subfolder.endsWith(kRecentlyUsedFolder);
        for (const QString& name : SettingFilesIn(folder.path())) {
            SettingEntry& file = m_files.emplace_back();
            file.path = subfolder + '/' + name;
            file.origin = recent ? PresetOrigin::Recent : m_origin;
        }

        // Holds the ancestors only, not every folder seen: one that is reached through two sibling
        // links is listed under both paths.
        m_descent << canonical;
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            Visit(subfolder + '/' + name);
        m_descent.removeLast();
    }

    QString m_root;
    PresetOrigin m_origin;
    QStringList m_descent; ///< The folders being visited; a link back to one of them would never end.
    std::vector<SettingEntry> m_files;
};

} // namespace

PresetRoots PresetRoots::Current()
{
    return For(*TheGeneralFilter->filter);
}

PresetRoots PresetRoots::For(const Filter& filter)
{
    const QString subfolder = '/' + filter.FilterName();
    const QString factoryBase = ApplicationProductFolder();
    return {factoryBase.isEmpty() ? QString() : factoryBase + subfolder, UserProductFolder() + subfolder};
}

QString PresetRoots::FilePath(const SettingEntry& entry) const
{
    // Recent presets lie below the user's root too.
    const QString& root = entry.origin == PresetOrigin::Factory ? factory : user;
    return root.isEmpty() ? QString() : root + entry.path;
}

std::vector<SettingEntry> PresetRoots::ListFactoryFiles() const
{
    return FolderWalk(factory, PresetOrigin::Factory).Run();
}

std::vector<SettingEntry> PresetRoots::ListUserFiles() const
{
    return FolderWalk(user, PresetOrigin::User).Run();
}

QStringList SettingFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QString('*') + kSettingFileSuffix}, QDir::Files, QDir::Name);
}
