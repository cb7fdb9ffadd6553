/*
 * Lists, reads and edits the preset files of a single panel, which lie in a folder of their own
 * below the user's or the application's product folder. Headers are read through g_headers, a
 * cache shared by all callers and without a lock, so these calls belong on one thread. In
 * PanelPresetEditor, Save and Rename both end in AskAndWrite, which asks for the texts, writes the
 * file and drops its cache entry. Each edit returns a reference on success and nothing when it was
 * refused, cancelled or failed.
 */
#include "FrameworkLib/presets/PanelPresetFiles.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/IPresetDialogs.h"
#include "FrameworkLib/presets/PresetRoots.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/SettingFileNames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

using Kind = PartialPresetRef::Kind;

// The header together with the file state it was read from. An empty header is kept as well, so a
// file that is no preset for the panel is not parsed again until it changes.
struct CachedHeader {
    QDateTime changed;
    // No file has this size, so a new entry always counts as outdated.
    qint64 size = -1;
    std::optional<SettingHeader> header;
};

/// By path. Every hover over a whole preset pushes a reference into each of the panels' boxes.
QHash<QString, CachedHeader> g_headers;

QString BaseName(const QString& fileName)
{
    // sizeof counts the terminating null too: for a suffix of four characters it is 5, and 4 are
    // cut off. The name must end with the suffix.
    return fileName.chopped(sizeof kSettingFileSuffix - 1);
}

} // namespace

QString PanelPresetDirectory(Kind kind, const QString& folder)
{
    // An empty base gives an empty path, not "/folder", which would point to the root of the disk.
    const QString base = kind == Kind::User || kind == Kind::Custom ? UserProductFolder() : ApplicationProductFolder();
    return base.isEmpty() ? QString() : base + '/' + folder;
}

std::optional<SettingHeader> ReadPanelPresetHeader(const QString& path, const QString& folder)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;

    CachedHeader& cached = g_headers[path];
    // The change time is compared because a copied file may bring along an old modification time.
    if (cached.changed != file.metadataChangeTime() || cached.size != file.size()) {
        MediaParams set;
        cached = {file.metadataChangeTime(), file.size(),
                  LoadSettingFile(path, set) ? GetSettingHeader(set, folder) : std::nullopt};
    }
    return cached.header;
}

std::vector<PanelPreset> ListPanelPresets(Kind kind, const QString& folder)
{
    const QString directory = PanelPresetDirectory(kind, folder);
    if (directory.isEmpty())
        return {};

    QStringList files = SettingFilesIn(directory);
    // Compared without the suffix, whose '.' sorts after a blank: with it, "Soft Glow" would come
    // before "Soft".
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return BaseName(a) < BaseName(b); });

    std::vector<PanelPreset> presets;
    for (const QString& file : files) {
        if (const auto header = ReadPanelPresetHeader(directory + '/' + file, folder))
            presets.push_back({{kind, folder, BaseName(file)}, *header});
    }
    return presets;
}

QVariant PanelPresetValue(FourCC key, const QVariant& stored)
{
    if (stored.userType() != QMetaType::QString || ParameterRegistry::TypeOf(key) != ParameterType::LanguageMap)
        return stored;

    // The text is a flat list of triples of key, type name and value: "a -=- QString -=- b" gives
    // {a: b}. An incomplete triple at the end is ignored.
    const QStringList fields = stored.toString().split(" -=- ");
    QVariantMap map;
    for (int i = 0; i + 2 < fields.size(); i += 3) {
        QVariant value = fields[i + 2];
        value.convert(QMetaType::type(fields[i + 1].toLatin1()));
        map[fields[i]] = value;
    }
    return map;
}

std::optional<PartialPresetRef> PanelPresetEditor::Save(const PartialPresetRef& inForce, const MediaParams& current,
                                                        const QVector<FourCC>& keys)
{
    // Holds the panel's own keys only, so the preset does not carry the rest of the current set.
    MediaParams values;
    for (const FourCC key : keys)
        values.SetValue(key, current.GetValue(key));

    QString name = inForce.DisplayName();
    if (name == PartialPresetRef::CustomName())
        name = QCoreApplication::translate("PresetGroupbox", "New Setting");
    return AskAndWrite({name, inForce.Category(), {}}, values);
}

std::optional<PartialPresetRef> PanelPresetEditor::Rename(const PartialPresetRef& preset)
{
    MediaParams values;
    if (preset.GetKind() != Kind::User || !LoadSettingFile(preset.FilePath(), values))
        return std::nullopt;

    // Only the user's own language: a description in another one is not proposed as if it were theirs.
    const QString description =
        values.Values().value(Key::DescriptionsByLanguage).toMap().value(CurrentLocaleName()).toString();
    const auto renamed = AskAndWrite({preset.DisplayName(), preset.Category(), description}, values);
    // The old file goes only after the new one is written. If both are the same file, as when only
    // the description was changed, removing it would delete what was just saved.
    if (renamed && !IsSameFile(renamed->FilePath(), preset.FilePath()))
        m_dialogs.RemoveFile(preset.FilePath());
    return renamed;
}

std::optional<PartialPresetRef> PanelPresetEditor::Delete(const PartialPresetRef& preset)
{
    const QString question = QCoreApplication::translate("PresetGroupbox", "Are you sure you want to delete '") +
                             preset.DisplayName() +
                             QCoreApplication::translate("PresetGroupbox", "'? This operation cannot be undone");
    // The order matters: only a user preset leads to the question, and only a Yes to the removal.
    if (preset.GetKind() != Kind::User || !m_dialogs.Confirm(question) || !m_dialogs.RemoveFile(preset.FilePath()))
        return std::nullopt;
    return PartialPresetRef(m_folder);
}

std::optional<PartialPresetRef> PanelPresetEditor::AskAndWrite(const SettingHeader& proposal, MediaParams values)
{
    QStringList categories;
    for (const PanelPreset& preset : ListPanelPresets(Kind::User, m_folder)) {
        if (!preset.header.category.isEmpty() && !categories.contains(preset.header.category))
            categories << preset.header.category;
    }
    const auto header = m_dialogs.EditSettingDetails(proposal, categories, {});
    if (!header)
        return std::nullopt;

    // SetSettingHeader leaves other languages as they are, so without this a renamed preset would
    // keep its old name in them.
    for (const FourCC key : {Key::NamesByLanguage, Key::CategoriesByLanguage, Key::DescriptionsByLanguage})
        values.Remove(key);
    SetSettingHeader(values, *header);

    // A reference's text loses blanks at the ends of the name, so the file's name has none there.
    const QString baseName = BaseName(MakeSettingFileName(header->category.trimmed(), header->name)).simplified();
    const PartialPresetRef saved(Kind::User, m_folder, baseName);
    // The question also comes when a preset is saved under its own unchanged name, since its file
    // exists.
    if (!m_dialogs.ConfirmReplace(saved.FilePath(), header->name) ||
        !m_dialogs.CheckWritten(SaveSettingFile(values, saved.FilePath(), m_folder)))
        return std::nullopt;
    // A file rewritten with the same size within the resolution of the time stamp would look
    // unchanged to the cache.
    g_headers.remove(saved.FilePath());
    return saved;
}
