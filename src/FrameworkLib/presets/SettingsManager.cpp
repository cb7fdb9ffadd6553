/*
 * Carries out the user's commands on whole presets: apply, save, edit, delete, export and mark as
 * favourite. A save asks the dialogs for a name, category and description, derives the target path
 * from them, writes the file and only then enters it in the library, which keeps index, browser
 * and manifest. A failed write therefore leaves the index as it was. Applying reads a file and
 * emits its parameters as a signal; in the other direction, onNewParameters lets the browser's
 * highlight follow the parameters in use.
 */
#include "FrameworkLib/presets/SettingsManager.h"

#include "FrameworkLib/params/EditingSessionLink.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/IPresetBrowser.h"
#include "FrameworkLib/presets/RecentPresets.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "FrameworkLib/product/UsageCounters.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Serves while no real dialogs are set. Every question is declined, so commands that need details
// or a confirmation end early, and messages go to the log. SaveRecentlyUsed asks nothing before it
// writes and so still writes its preset.
class NoDialogs final : public IPresetDialogs {
public:
    std::optional<SettingHeader> EditSettingDetails(const SettingHeader&, const QStringList&, const QString&) override
    {
        return std::nullopt;
    }
    bool Confirm(const QString&, bool) override { return false; }
    QString ChooseFolder(const QString&) override { return {}; }
    // The "%s" keeps a percent sign in the message from being read as a format.
    void Tell(Severity, const QString& message) override { qWarning("%s", qPrintable(message)); }
};

// An index entry can outlive its file, so callers must expect nothing even for a key that the
// library knows.
std::optional<MediaParams> ReadPreset(const PresetRoots& roots, const SettingEntry& entry)
{
    MediaParams set;
    return LoadSettingFile(roots.FilePath(entry), set) ? std::optional(set) : std::nullopt;
}

SettingHeader HeaderOf(const MediaParams& set)
{
    return {LocalizedName(set), LocalizedCategory(set), GetParamText(set, Key::SettingDescription)};
}

/// The look without the texts of the user's language that name it: those come from the user. The other languages keep
/// theirs.
MediaParams UnnamedLook(const MediaParams& current)
{
    MediaParams look = MediaParams::PersistentCopy(current, true);
    for (const FourCC key : {Key::SettingName, Key::SettingCategory, Key::SettingDescription})
        look.Remove(key);
    return look;
}

SettingEntry MakeEntry(const QString& path, PresetOrigin origin, const SettingHeader& header, const MediaParams& set)
{
    return {path, origin, header.category, header.name, header.description, GetParamCode(set, Key::FilterMode)};
}

// Writes nothing. The path follows from category, name and filter mode alone, so two presets that
// agree in these share one file and one key; that is why callers ask before replacing.
SettingEntry MakeUserEntry(const SettingHeader& header, const MediaParams& set)
{
    const Filter& filter = *TheGeneralFilter->filter;
    const QString modeFolder = filter.LastModeText(GetParamCode(set, Key::FilterMode));
    const QString belowBase = SettingFilePath(header.category, header.name, {}, filter.FilterName(), modeFolder, false);
    // Cuts the leading "/" and the filter's name, since entry paths start below the filter's
    // folder. With a filter named "Abc", "/Abc/Warm/Glow.f1s" loses 4 characters and becomes
    // "/Warm/Glow.f1s".
    return MakeEntry(belowBase.mid(1 + filter.FilterName().size()), PresetOrigin::User, header, set);
}

bool WritePreset(MediaParams set, const SettingHeader& header, const QString& path)
{
    // This word leaves the descriptions of every language as they are.
    const bool keepDescriptions = header.description == "emptydesc";
    // Has to be read before SetSettingHeader, which may change the map.
    const QVariantMap descriptions = set.Values().value(Key::DescriptionsByLanguage).toMap();
    SetSettingHeader(set, header);
    if (keepDescriptions) {
        // The map is put back only when there was one, so a preset without it does not gain an
        // empty map.
        set.Remove(Key::DescriptionsByLanguage);
        if (!descriptions.isEmpty())
            set.SetValue(Key::DescriptionsByLanguage, descriptions);
        set.SetValue(Key::SettingDescription, header.description);
    }
    return SaveSettingFile(set, path, TheGeneralFilter->filter->FilterName());
}

// Copies the bytes as they are, without parsing the preset and writing it anew.
bool CopyFile(const QString& source, const QString& target)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(source);
    return bytes && ReplaceFile(target, *bytes);
}

QString ExportStartFolder()
{
    const QString last = Pref::PresetExportFolder.Get();
    return last.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : last;
}

} // namespace

// The first call builds the library, which asks for the roots at once, and PresetRoots::Current
// dereferences TheGeneralFilter. That must exist before anyone calls this.
SettingsManager& SettingsManager::Instance()
{
    static SettingsManager manager(PresetRoots::Current);
    return manager;
}

// Members are initialised in the order of their declaration, so m_roots has to be declared before
// m_library: it must copy `roots` before the library's argument is moved from it.
SettingsManager::SettingsManager(PresetRootsSource roots) : m_roots(roots), m_library(std::move(roots))
{
    SetDialogs(nullptr);
}

void SettingsManager::SetDialogs(std::shared_ptr<IPresetDialogs> dialogs)
{
    // m_dialogs is never null after this, which is why the other methods use it without a test.
    m_dialogs = dialogs ? std::move(dialogs) : std::make_shared<NoDialogs>();
}

// Names need not be unique: the first match in key order wins. With `user` false, recent presets
// are searched as well as the factory's, and their keys come first because "<" sorts before ">".
// Gives an empty key when nothing matches.
QString SettingsManager::FindEntryKey(const QString& category, const QString& name, bool user) const
{
    for (const SettingEntry& entry : m_library.Entries()) {
        if (entry.name == name && entry.category == category && entry.IsUser() == user)
            return entry.Key();
    }
    return {};
}

QStringList SettingsManager::UserCategories() const
{
    QStringList categories;
    for (const SettingEntry& entry : m_library.Entries()) {
        // Recent presets are not IsUser, so their reserved category is not offered for a new
        // preset.
        if (entry.IsUser())
            categories << entry.category;
    }
    categories.removeDuplicates();
    return categories;
}

// On failure `params` keeps what it held. On success its old contents are replaced as a whole, not
// merged.
bool SettingsManager::LoadSettingParameters(const QString& key, MediaParams& params) const
{
    const auto entry = m_library.Find(key);
    const auto set = entry ? ReadPreset(m_roots(), *entry) : std::nullopt;
    if (!set)
        return false;
    params = *set;
    params.SetValue(Key::IsUserSetting, entry->origin != PresetOrigin::Factory);
    return true;
}

bool SettingsManager::ApplySetting(const QString& key)
{
    MediaParams set;
    if (!LoadSettingParameters(key, set))
        return false;
    // LoadSettingParameters flags recent presets as the user's too. Here the flag is narrowed to
    // IsUser(), the same test that onNewParameters and FindEntryKey use to find the preset again.
    // The key was found a moment ago, so the result of Find is not tested.
    set.SetValue(Key::IsUserSetting, m_library.Find(key)->IsUser());
    // A preset as it is stored is unmodified. Said outright, so that the images it is merged into forget an edit that
    // came before it, and do not come back as modified when they are chosen again.
    set.SetValue(Key::SettingModified, false);
    EmitNewParameters(set);
    return true;
}

// The receivers share one new object, which lives on after the caller's `params` for as long as
// one of them keeps the pointer.
void SettingsManager::EmitNewParameters(const MediaParams& params)
{
    emit newParametersFromSettingsManager(std::make_shared<MediaParams>(params));
}

std::optional<MediaParams> SettingsManager::CurrentLook() const
{
    const IEditingSession* session = m_session ? m_session->Get() : nullptr;
    return session ? std::optional(session->CurrentParameters()) : std::nullopt;
}

void SettingsManager::SaveCurrent()
{
    const std::optional<MediaParams> current = CurrentLook();
    if (!current)
        return;

    CountUsageEvent("Setting Saved");
    // The look goes in without its names, while the same names are offered to the user as the
    // proposal.
    if (const auto saved = SaveAsNewPreset(UnnamedLook(*current), HeaderOf(*current)))
        ShowSavedPreset(*saved);
}

void SettingsManager::SaveRecentlyUsed()
{
    const std::optional<MediaParams> look = CurrentLook();
    if (!look)
        return;
    const MediaParams& current = *look;

    const QString userRoot = m_roots().user;
    const QString folder = QString('/') + kRecentlyUsedFolder + '/';
    // Listed before the write, so the new file is not among those counted: eleven stamps stay and
    // the new one makes twelve.
    const QStringList outdated = RecentFilesToPrune(SettingFilesIn(userRoot + folder));

    const QDateTime now = QDateTime::currentDateTime();
    const QString fileName = RecentPresetFileName(now);
    const SettingHeader header = RecentPresetHeader(current, now);
    // The older presets go only once the new one is on the disk, and one of the same second is replaced by the
    // write itself: a save that fails costs none of them.
    if (!WritePreset(UnnamedLook(current), header, userRoot + folder + fileName))
        return;

    m_library.Add({MakeEntry(folder + fileName, PresetOrigin::Recent, header, current)});
    for (const QString& name : outdated) {
        // If the clock was set back, the new file can bear the name of an outdated one. It has
        // just been written and must stay. An entry leaves the index only when its file could be
        // removed.
        if (name != fileName && m_dialogs->RemoveFile(userRoot + folder + name))
            m_library.Remove(MakeEntryKey(folder + name, PresetOrigin::Recent));
    }
    m_library.Store();
}

// Takes any key, factory and recent presets included, and saves the stored values, not the current
// look, under details that the user confirms.
void SettingsManager::SaveToUserPreset(const QString& key)
{
    CountUsageEvent("Setting Saved");
    MediaParams set;
    if (!LoadSettingParameters(key, set))
        return;

    if (const auto saved = SaveAsNewPreset(set, HeaderOf(set))) {
        // Emitted before ShowSavedPreset adds the entry, so a directly connected receiver may not
        // find the copy in the library yet.
        emit userCopySaved();
        ShowSavedPreset(*saved);
    }
}

// Rewrites a user preset under new details, which may move it to another file; factory and recent
// presets are left alone. The new file is written before the old one is removed, so a failed write
// does not cost the user the preset. If the old file cannot be removed, both stay in the index.
void SettingsManager::EditSetting(const QString& key)
{
    CountUsageEvent("Setting Edited");
    const auto old = m_library.Find(key);
    const auto set = old && old->IsUser() ? ReadPreset(m_roots(), *old) : std::nullopt;
    if (!set)
        return;
    const auto header = AskForDetails({old->name, old->category, GetParamText(*set, Key::SettingDescription)});
    if (!header)
        return;

    SettingEntry edited = MakeUserEntry(*header, *set);
    // The entry is built afresh and would otherwise lose its mark at the next Store.
    edited.favorite = old->favorite;
    // Changing just the description leads to the same path. There is then no other preset to ask
    // about, and removing the "old" file would delete what was just written.
    const bool inPlace = IsSameFile(FilePath(*old), FilePath(edited));
    if (!inPlace && !m_dialogs->ConfirmReplace(FilePath(edited), header->name))
        return;
    if (!m_dialogs->CheckWritten(WritePreset(*set, *header, FilePath(edited))))
        return;

    if (inPlace || m_dialogs->RemoveFile(FilePath(*old)))
        m_library.Remove(old->Key());
    ShowSavedPreset(edited);
}

void SettingsManager::DeleteSetting(const QString& key)
{
    const auto entry = m_library.Find(key);
    if (entry && entry->origin == PresetOrigin::Factory)
        return;

    CountUsageEvent("Setting Deleted");
    const QString question = tr("Are you sure you want to delete %1? This operation cannot be undone.");
    if (!m_dialogs->Confirm(question.arg(entry ? '\'' + entry->name + '\'' : tr("this setting"))))
        return;
    // File first, index second: if the file cannot be removed, the preset stays listed.
    if (entry && m_dialogs->RemoveFile(FilePath(*entry))) {
        m_library.Remove(entry->Key());
        m_library.Store();
    }
}

void SettingsManager::deleteSelectedSetting()
{
    if (const IPresetBrowser* browser = m_library.Browser())
        DeleteSetting(browser->SelectedKey());
    // Fetched again, because the browser may have been detached while the question was open. The
    // selection is cleared even when the user declined.
    if (IPresetBrowser* browser = m_library.Browser())
        browser->ClearSelection();
}

// Most presets are copied byte for byte under their own file name. One from the recent category is
// given new details first and is written as a new file under the name that these make.
void SettingsManager::ExportSetting(const QString& key)
{
    CountUsageEvent("Setting Exported");
    const auto entry = m_library.Find(key);
    if (!entry)
        return;

    // A time stamp makes a poor name for a preset that is handed on.
    const auto set = ReadPreset(m_roots(), *entry);
    std::optional<SettingHeader> newHeader;
    // The category in the file decides, not the entry's origin.
    if (set && LocalizedCategory(*set) == RecentlyUsedCategory()) {
        SettingHeader proposal = HeaderOf(*set);
        proposal.name = tr("Exported Preset Name");
        newHeader = AskForDetails(proposal, tr("Enter Preset Details"));
        if (!newHeader)
            return;
    }

    const QString folder = m_dialogs->ChooseFolder(ExportStartFolder());
    if (folder.isEmpty())
        return;
    // Remembered as soon as it is chosen, even if the export is then declined or fails.
    Pref::PresetExportFolder.Set(folder);

    const QString source = FilePath(*entry);
    const QString target =
        folder + '/' +
        (newHeader ? MakeSettingFileName(newHeader->category, newHeader->name) : QFileInfo(source).fileName());
    // True when the user picks the folder in which the preset already lies. Nothing is copied
    // then, no question is asked, and the export counts as done.
    const bool alreadyThere = IsSameFile(source, target);
    if (!alreadyThere && !m_dialogs->ConfirmReplace(target, entry->name, false))
        return;

    // `newHeader` is set only where `set` was read, so `*set` is valid in that branch.
    if (alreadyThere || (newHeader ? WritePreset(*set, *newHeader, target) : CopyFile(source, target)))
        m_dialogs->Tell(IPresetDialogs::Severity::Information, tr("The preset file was exported successfully."));
    else
        m_dialogs->Tell(IPresetDialogs::Severity::Warning, tr("The preset file could not be exported."));
}

void SettingsManager::ToggleFavorite(const QString& key)
{
    // SetFavorite puts the old mark back when the file cannot be written, so index and browser do
    // not show a mark that was not stored.
    if (const auto entry = m_library.Find(key))
        m_dialogs->CheckWritten(m_library.SetFavorite(entry->Key(), !entry->favorite));
}

void SettingsManager::onNewParameters(const MediaParamsPtr& params)
{
    // A modified look, or one without a name and category, leaves the highlight where it is.
    if (!m_library.Browser() || !params || !params->Contains(Key::SettingName) ||
        !params->Contains(Key::SettingCategory) || GetParamBool(*params, Key::SettingModified))
        return;

    const SettingHeader header{
        GetParamText(*params, Key::SettingName), GetParamText(*params, Key::SettingCategory), {}};
    const bool user = GetParamBool(*params, Key::IsUserSetting);

    // Of two presets with one name, the one that is selected stays so.
    const auto selected = m_library.Find(m_library.Browser()->SelectedKey());
    if (selected && selected->name == header.name && selected->category == header.category &&
        selected->IsUser() == user)
        return;
    m_library.Browser()->HighlightSetting(FindEntryKey(header.category, header.name, user));
}

std::optional<SettingHeader> SettingsManager::AskForDetails(const SettingHeader& proposal, const QString& title)
{
    return m_dialogs->EditSettingDetails(proposal, UserCategories(), title);
}

// Writes the file but leaves the index alone; callers pass the result to ShowSavedPreset for that.
// Nothing comes back when the user declines the details or the replacement, or when the write
// fails.
std::optional<SettingEntry> SettingsManager::SaveAsNewPreset(const MediaParams& params, SettingHeader proposal)
{
    if (proposal.name == FactoryDefaultSettingName())
        proposal.name = tr("New Preset");
    const auto header = AskForDetails(proposal);
    if (!header)
        return std::nullopt;

    const SettingEntry entry = MakeUserEntry(*header, params);
    // The order matters: a declined replacement stops before the write, and the existing file
    // stays untouched.
    const bool saved = m_dialogs->ConfirmReplace(FilePath(entry), header->name) &&
                       m_dialogs->CheckWritten(WritePreset(params, *header, FilePath(entry)));
    return saved ? std::optional(entry) : std::nullopt;
}

void SettingsManager::ShowSavedPreset(const SettingEntry& entry)
{
    // The entry must be in the library before it is selected or applied, since ApplySetting looks
    // its key up there. For a preset that was overwritten, this replaces the old entry of the same
    // key.
    m_library.Add({entry});
    m_dialogs->CheckWritten(m_library.Store());

    if (IPresetBrowser* browser = m_library.Browser()) {
        // A preset saved over the chosen one is chosen anew, so that the look that was saved is applied.
        if (browser->SelectedKey() == entry.Key())
            browser->ClearSelection();
        browser->SelectSetting(entry.Key());
    } else
        ApplySetting(entry.Key());
    TheGeneralFilter->filter->SetCategory(entry.category);
    TheGeneralFilter->filter->SetName(entry.name);
}
