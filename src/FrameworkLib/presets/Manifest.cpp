/*
 * Keeps the list of presets in an XML file whose root element is named after the current locale
 * and holds one "s" element per entry. Reading is all or nothing: a single bad entry discards the
 * list, and the caller has to build it anew. CheckManifest compares a list with the folders by key
 * and by the existence of files. The paths come from PresetRoots, and the functions keep no state
 * between calls.
 */
#include "FrameworkLib/presets/Manifest.h"

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/SettingFileNames.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

QString ManifestPath(const PresetRoots& roots)
{
    return roots.user + "/manifest.xml";
}

/// Delete and edit act on whatever the path names, so it must be a preset file below its root.
bool IsPresetPath(const QString& path)
{
    // The leading '/' lets the path be appended to a root. "/a/../b" is refused, while a name with
    // dots inside, such as "/a..b", is not refused for them.
    return path.startsWith('/') && path.endsWith(kSettingFileSuffix, Qt::CaseInsensitive) && !path.contains("/../");
}

SettingEntry EntryFrom(const QXmlStreamAttributes& attributes)
{
    const auto text = [&](const char* name) { return attributes.value(name).toString(); };
    // "recent" is asked first, so an entry marked as both counts as recent; one marked as neither
    // comes from the factory.
    const PresetOrigin origin = text("recent") == "YES" ? PresetOrigin::Recent
                                : text("user") == "YES" ? PresetOrigin::User
                                                        : PresetOrigin::Factory;
    return {text("path"), origin, text("cat"), text("set"), text("tooltip"), CodeFromInt(text("filterMode").toInt())};
}

} // namespace

std::optional<std::vector<SettingEntry>> ReadManifest(const PresetRoots& roots)
{
    // A missing file becomes an empty text, which has no start element and so ends in the same
    // refusal as a damaged one.
    QXmlStreamReader xml(ReadWholeFile(ManifestPath(roots)).value_or(QByteArray()));
    // Names and categories are stored in one language only. A list written under "en_US" is
    // therefore refused when the locale is "de_DE".
    if (!xml.readNextStartElement() || xml.name() != CurrentLocaleName())
        return std::nullopt;

    std::vector<SettingEntry> entries;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("s"))
            continue;
        const SettingEntry& entry = entries.emplace_back(EntryFrom(xml.attributes()));
        if (entry.category.isEmpty() || entry.name.isEmpty() || !IsPresetPath(entry.path))
            return std::nullopt;
    }
    // Checked after the loop, since a file that was cut off ends it too and would otherwise pass
    // as a shorter list.
    if (xml.hasError())
        return std::nullopt;
    return entries;
}

void WriteManifest(const PresetRoots& roots, const std::vector<SettingEntry>& entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(CurrentLocaleName());
    for (const SettingEntry& entry : entries) {
        xml.writeEmptyElement("s");
        xml.writeAttribute("cat", entry.category);
        xml.writeAttribute("set", entry.name);
        xml.writeAttribute("tooltip", entry.description);
        xml.writeAttribute("user", entry.IsUser() ? "YES" : "NO");
        xml.writeAttribute("recent", entry.IsRecent() ? "YES" : "NO");
        xml.writeAttribute("filterMode", QString::number(CodeToInt(entry.filterMode)));
        xml.writeAttribute("path", entry.path);
    }
    xml.writeEndElement();

    if (!MakePathSafely(roots.user) || !ReplaceFile(ManifestPath(roots), bytes))
        QFile::remove(ManifestPath(roots));
}

ManifestCheck CheckManifest(const PresetRoots& roots, const ManifestIndex& index)
{
    // Both are looked for: new user files are taken in after a rebuild too.
    const auto isListed = [&](const SettingEntry& file) { return index.contains(file.Key()); };
    ManifestCheck check;
    check.stale = !std::ranges::all_of(roots.ListFactoryFiles(), isListed);
    check.lacksUserFiles = !std::ranges::all_of(roots.ListUserFiles(), isListed);
    const auto exists = [&](const SettingEntry& entry) { return QFile::exists(roots.FilePath(entry)); };
    // Adds to the earlier finding and never clears it: a new factory file keeps the index stale
    // even if every listed file exists.
    check.stale = !std::ranges::all_of(index.entries(), exists) || check.stale;
    return check;
}

ManifestCheck CheckManifest(const PresetRoots& roots, const std::vector<SettingEntry>& entries)
{
    // Collected once, so that looking up each file does not walk through all entries. The lambdas
    // below refer to this set and to `entries`, which both outlive the call.
    QSet<QString> keys;
    for (const SettingEntry& entry : entries)
        keys.insert(entry.Key());
    return CheckManifest(roots, {[&](const QString& key) { return keys.contains(key); }, [&] { return entries; }});
}

void RemoveManifest(const PresetRoots& roots)
{
    QFile::remove(ManifestPath(roots));
}
