/*
 * Carries older presets over in two passes: first the filter's own presets with their favourites,
 * then the panel presets. Both passes list files from the legacy folders, let the filter read and
 * upgrade the XML, and save a preset where its target does not exist yet. Presets come before
 * favourites, because a favourite refers to a preset by its old file name and needs the map of new
 * names that the preset loop fills. The results are gathered in one rich text report, and the same
 * results decide what Run returns.
 */
#include "UILib/preferences/OlderPresetImport.h"

#include "FrameworkLib/params/Filter.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/presets/PresetRoots.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "FrameworkLib/product/UsageCounters.h"

#include <QDir>

#include <optional>

namespace {

/// Empty, and so no setting, when the file cannot be read.
QString TextOf(const QString& path)
{
    return QString::fromUtf8(ReadWholeFile(path).value_or(QByteArray()));
}

/// The texts that the file gave in the user's language, else in English, else in any that has a name.
SettingHeader BestHeader(const MediaParams& set)
{
    // A missing table or language gives an empty text, not an error.
    const auto textIn = [&](FourCC key, const QString& language) {
        return set.GetValue(key).toMap().value(language).toString();
    };
    const QStringList given = set.GetValue(Key::NamesByLanguage).toMap().keys();
    // The first language with a name supplies all three texts, so they never mix languages. With a
    // German locale and a file named in English and French, the English name is taken, along with
    // the English category and description, even if a German category exists. A language that
    // occurs twice is just tried again.
    for (const QString& language : QStringList{CurrentLocaleName(), kFallbackLocaleName} + given) {
        if (const QString name = textIn(Key::NamesByLanguage, language); !name.isEmpty())
            return {name, textIn(Key::CategoriesByLanguage, language), textIn(Key::DescriptionsByLanguage, language)};
    }
    // Without any name the category is still worth keeping, as it helps to choose the target
    // folder. The caller fills in the name.
    return {{}, textIn(Key::CategoriesByLanguage, CurrentLocaleName()), {}};
}

} // namespace

// The preference is read here, before Run sets it, so the wording of the report stays that of an
// automatic run throughout the first import.
OlderPresetImport::OlderPresetImport(const Filter& filter)
    : m_filter(filter), m_askedFor(Pref::UserSettingsImported.Get())
{}

bool OlderPresetImport::Run()
{
    for (const QString& name : m_filter.ProductNames())
        AppendImportReport(name, ImportPreviousFilterSettings(name));
    for (const QString& name : m_filter.PartialPresetCategories())
        AppendImportReport(name, ImportPreviousPanelPresets(name));
    Pref::UserSettingsImported.Set(true);
    return m_added;
}

QList<QFileInfo> OlderPresetImport::OlderFiles(const QString& folderName, const QStringList& patterns) const
{
    QList<QFileInfo> files;
    // Folders keep the filter's order, and files are sorted by name within each. The order
    // matters: when two files lead to the same target, the one saved first stays and the later one
    // finds the target taken.
    for (const QString& folder : m_filter.LegacyPresetFolders(folderName))
        files += QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name);
    return files;
}

OlderPresetImport::FolderResult OlderPresetImport::ImportPreviousFilterSettings(const QString& legacyName) const
{
    // Without the default names, which would pass for the file's own.
    MediaParams defaults;
    m_filter.FillWithDefaults(defaults);
    for (const FourCC key : {Key::NamesByLanguage, Key::CategoriesByLanguage})
        defaults.SetValue(key, QVariantMap());

    FolderResult result;
    Renames renames;
    for (const QFileInfo& file : OlderFiles(legacyName, {"*.f1s"})) {
        // A fresh copy for each file, so that a value set by one preset cannot turn up in the next
        // one that leaves it out.
        MediaParams set = defaults;
        QString filterName, errors;
        bool imported = m_filter.ReadSettingXml(TextOf(file.filePath()), filterName, set, errors);
        if (imported) {
            SettingHeader header = BestHeader(set);
            // Drops just the last suffix: "Old.Film.f1s" becomes "Old.Film".
            if (header.name.isEmpty())
                header.name = file.completeBaseName();
            SetSettingHeader(set, header);
            m_filter.UpgradeNaming(set);

            // The category is read again after UpgradeNaming, so that the folder follows the
            // upgraded set, while the name is the one settled above.
            const QString target = SettingFilePath(BestHeader(set).category, header.name, UserProductFolder(),
                                                   m_filter.FilterName(), legacyName, false);
            // A preset that is already there is neither a success nor a failure, so it stays out
            // of the report.
            if (QFileInfo::exists(target))
                continue;
            imported = SaveSettingFile(set, target, m_filter.FilterName());
            // Recorded after a successful save, so that no favourite can point to a preset that
            // was not written.
            if (imported)
                renames[file.fileName()] = QFileInfo(target).fileName();
        }
        (imported ? result.succeeded : result.failed).AddFile(file);
        CountUsageEvent("ImportedSettings");
    }

    // Runs after the loop above has finished, since the renames must be complete. Once one
    // folder's favourites have been written, the later folders find a file with content and add
    // nothing.
    for (const QString& folder : m_filter.LegacyPresetFolders(legacyName)) {
        for (const QString& key : ImportFavorites(folder, renames))
            result.succeeded.AddFavorite(key);
    }
    return result;
}

QStringList OlderPresetImport::ImportFavorites(const QString& legacyFolder, const Renames& renames) const
{
    const PresetRoots roots = PresetRoots::For(m_filter);
    const QString target = roots.user + "/Fav.dat";
    // The size is 0 for a missing file as well as for an empty one, so both may be filled. A list
    // with content is the user's current one and is left alone.
    if (QFileInfo(target).size() != 0)
        return {};

    const std::optional<QByteArray> older = ReadWholeFile(legacyFolder + "/Fav.dat");
    if (!older)
        return {};

    QStringList keys;
    // A line is a mark, one more character and a path. '<' marks a user preset, kept if it was
    // imported in this run: with "a.f1s" renamed to "b.f1s", the line "</a.f1s" gives the user key
    // for "/b.f1s". '>' marks a factory preset, kept if the present factory folder still has that
    // file. Other lines are dropped.
    for (const QString& line : QString::fromUtf8(*older).remove('\r').split('\n')) {
        const QString path = line.mid(2);
        if (line.startsWith('<') && renames.contains(path))
            keys << MakeEntryKey('/' + renames[path], PresetOrigin::User);
        else if (line.startsWith('>') && !roots.factory.isEmpty() && QFileInfo(roots.factory + '/' + path).isFile())
            keys << MakeEntryKey('/' + path, PresetOrigin::Factory);
    }
    // Written even when no favourite is carried, so that an empty list stays empty and the next folder's is tried.
    QByteArray text;
    for (const QString& key : keys)
        text += (key + '\n').toUtf8();
    // Keys that could not be stored are not returned, so the report does not claim them.
    const bool written = MakePathSafely(roots.user) && ReplaceFile(target, text);
    return written ? keys : QStringList();
}

OlderPresetImport::FolderResult OlderPresetImport::ImportPreviousPanelPresets(const QString& folderName) const
{
    FolderResult result;
    const QString folder = UserProductFolder() + '/' + folderName;
    for (const QFileInfo& file : OlderFiles(folderName, {"*.f1s", "*.jpg", "*.jpeg", "*.tif", "*.tiff", "*.png"})) {
        const QString target = folder + '/' + file.fileName();
        if (file.suffix() != "f1s") {
            MakePathSafely(folder);
            // QFile::copy does not overwrite, so a picture that is already in the folder stays.
            // Pictures appear neither in the report nor in the result of Run.
            QFile::copy(file.filePath(), target);
            continue;
        }

        // The first reading only tells which keys the preset has: the upgrading one takes no others.
        const QString text = TextOf(file.filePath());
        MediaParams set;
        MediaParamsFromText(text, SettingFormat::Xml, set);
        QString filterName, errors;
        const bool read = m_filter.ReadSettingXml(text, filterName, set, errors);
        m_filter.UpgradeNaming(set);

        // An unreadable file counts as failed even if its target exists. A readable one is saved
        // when the target is free, and counts by the outcome of the save. A readable one whose
        // target exists is left out of the report.
        if (!read || !QFileInfo::exists(target))
            (read && SaveSettingFile(set, target, filterName) ? result.succeeded : result.failed).AddFile(file);
    }
    return result;
}

void OlderPresetImport::AppendImportReport(const QString& folderName, const FolderResult& result)
{
    // The markup is part of each text, so that a translation may set it otherwise.
    const QString header =
        tr("<p style=\"font-size : large;\">Results for folder \"%1\":</p>").arg(folderName.toHtmlEscaped());
    // The list goes into the block before the header is joined on, so a "%1" inside a folder name
    // is not taken for a placeholder.
    const auto appendList = [&](const QString& block, const FileList& list) {
        if (!list.html.isEmpty())
            m_report += header + block.arg(list.html);
    };
    appendList(m_askedFor ? tr("<p style=\"font-size : large;\">The following settings could not be upgraded:</p><br>"
                               "%1<br>")
                          : tr("<p style=\"font-size : large;\">The automated settings upgrader failed on the "
                               "following settings:</p><br>%1<br>"),
               result.failed);
    appendList(m_askedFor ? tr("<p style=\"font-size : large;\">The following settings were upgraded successfully:"
                               "</p><br>%1<br>")
                          : tr("<p style=\"font-size : large;\">The following settings were automatically upgraded:"
                               "</p><br>%1<br>"),
               result.succeeded);
    // Only a run that the user asked for says that nothing was found. It can follow a list of
    // failures, since it depends on the successes alone.
    if (result.succeeded.html.isEmpty() && m_askedFor)
        m_report += header + tr("<p style=\"font-size : large;\">No new settings were found.</p>");
    // Adds up over the folders: one success, be it a preset or a favourite, is enough, and a later
    // folder without any does not undo it.
    m_added = m_added || !result.succeeded.html.isEmpty();
}

void OlderPresetImport::FileList::AddFile(const QFileInfo& file)
{
    html += ' ' + file.baseName().toHtmlEscaped() + "<br>";
}

void OlderPresetImport::FileList::AddFavorite(const QString& key)
{
    html += tr("Added favorite %1").arg(key.mid(2).toHtmlEscaped()) + "<br>";
}
