/*
 * Writes the factory presets as setting files: first those of single panels, then the looks that
 * are put together from them. WritePanel keeps the values and file name of each preset in
 * m_panels, under the panel's reference parameter, and WriteLook and NamePanelPresets draw on
 * these. So all panels have to be written before WriteLooks, and the overlay files in "Textures"
 * have to be there by then. Both steps clear their output folder first, so a preset dropped from
 * the sources leaves no file behind. A SourceError stops the work where it stands, and files
 * already written remain.
 */
#include "PresetWriter.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PartialPresetRef.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/TextureDef.h"

#include <QDir>

#include <algorithm>

namespace {

using Kind = PartialPresetRef::Kind;

/// Takes the line if it is the description or the category.
bool ReadHeaderLine(const SourceLine& line, SettingHeader& header)
{
    if (line.name == "description")
        header.description = line.value;
    else if (line.name == "category")
        header.category = line.value;
    // True tells the caller to skip the line; looked up as a parameter, it would throw if none has
    // that display name.
    return line.name == "description" || line.name == "category";
}

/// Returns the file's base name.
QString Write(MediaParams set, const SettingHeader& header, const QString& folder, const QString& filterName,
              const QString& place)
{
    const QFileInfo file(folder + '/' + MakeSettingFileName(header.category, header.name));
    // The callers empty the folder before their first preset, so a file found here comes from the
    // same run: two presets whose names lead to one file name.
    if (file.exists())
        throw SourceError(place, "there is another preset of this name");
    // The set is this function's own copy, so the header stays out of the values that WritePanel
    // keeps for the looks.
    SetSettingHeader(set, header);
    if (!SaveSettingFile(set, file.filePath(), filterName))
        throw SourceError(file.filePath(), "cannot be written");
    return file.completeBaseName();
}

// Asks only about the keys in `values`; whatever else the look holds makes no difference.
bool Holds(const MediaParams& look, const MediaParams& values)
{
    const QList<FourCC> keys = values.Values().keys();
    return std::all_of(keys.begin(), keys.end(),
                       [&](FourCC key) { return look.GetValue(key) == values.GetValue(key); });
}

/// From "base name" or "base name, opacity in percent" of an overlay in `folder`.
QString OverlayLayerText(const SourceLine& line, const QString& folder)
{
    const QString baseName = line.value.section(',', 0, 0).trimmed();
    MediaParams overlay;
    // The overlay has to hold the very parameter that the line sets, so one made for another kind
    // of layer is refused as well.
    if (!LoadSettingFile(folder + '/' + baseName + OverlaySuffix::Setting, overlay) || !overlay.Contains(line.Key()))
        throw SourceError(line.place, line.name + " has no overlay \"" + baseName + '"');

    SingleLayer layer = TextureLayer::Parse(GetParamText(overlay, line.Key()));
    if (line.value.contains(',')) {
        // "Grain, 40" gives an opacity of 0.4, and without a comma the overlay's own opacity
        // stays. Text that is no number reads as 0 and fails the range check.
        const int percent = line.value.section(',', 1).toInt();
        if (percent < 1 || percent > 100)
            throw SourceError(line.place, "expected an opacity from 1 to 100");
        layer.opacity = float(percent) / 100;
    }
    return TextureLayer::ToString(layer);
}

} // namespace

void PresetWriter::WritePanel(const PresetSource& source)
{
    FourCC referenceKey;
    MediaParams defaults;
    for (const SourceLine& line : source.preamble) {
        if (line.name == "reference") {
            referenceKey = line.KeyNamed(line.value);
        } else if (line.name == "parameters") {
            for (const QString& name : line.value.split(',')) {
                const FourCC key = line.KeyNamed(name.trimmed());
                // The list says which parameters belong to the panel. Starting from their defaults
                // makes each preset complete, even where its section names only one of them.
                defaults.SetValue(key, ParameterRegistry::DefaultOf(key));
            }
        } else {
            throw SourceError(line.place, "expected reference or parameters");
        }
    }

    const QString folder = m_productFolder + '/' + source.baseName;
    QDir(folder).removeRecursively();
    Panel& panel = m_panels[referenceKey];
    panel.folder = source.baseName;

    for (const SourceSection& section : source.sections) {
        SettingHeader header{section.name, {}, {}};
        // A fresh copy for each section, so that no value of one preset gets into the next.
        MediaParams values = defaults;
        for (const SourceLine& line : section.lines) {
            if (ReadHeaderLine(line, header))
                continue;
            // Keeps a preset within its panel: a stray parameter would otherwise be carried into
            // each look that uses the preset.
            if (!values.Contains(line.Key()))
                throw SourceError(line.place, line.name + " is not of this panel");
            values.SetValue(line.Key(), line.ParameterValue());
        }
        // Looks find the preset by its section name, while their reference to it needs the base
        // name of the file, so both are kept.
        panel.presets[section.name] = {Write(values, header, folder, panel.folder, section.place), values};
    }
}

void PresetWriter::WriteLooks(const std::vector<PresetSource>& sources) const
{
    // Once, before the loop: the looks of all sources lie below this folder, and clearing it for
    // each source would delete those just written.
    QDir(m_productFolder + '/' + TheGeneralFilter->filter->FilterName()).removeRecursively();
    for (const PresetSource& source : sources) {
        for (SourceSection section : source.sections) {
            // The preamble goes in front, so a section's own line for the same parameter comes
            // later and replaces the value. The section is a copy for this reason.
            section.lines.insert(section.lines.begin(), source.preamble.begin(), source.preamble.end());
            WriteLook(source.baseName, section);
        }
    }
}

void PresetWriter::WriteLook(const QString& category, const SourceSection& section) const
{
    // The source's file name is the category unless a "category" line changes it, which also
    // changes the folder that the look is saved in.
    SettingHeader header{section.name, category, {}};
    MediaParams look;

    for (const SourceLine& line : section.lines) {
        if (ReadHeaderLine(line, header))
            continue;
        if (!OverlayKindName(line.Key()).isEmpty()) {
            look.SetValue(line.Key(), OverlayLayerText(line, m_productFolder + "/Textures"));
            continue;
        }
        // For a panel's reference parameter the line's value is the name of a preset, not a value
        // to convert.
        const auto panel = m_panels.find(line.Key());
        if (panel == m_panels.end()) {
            look.SetValue(line.Key(), line.ParameterValue());
            continue;
        }
        const auto preset = panel->second.presets.find(line.value);
        if (preset == panel->second.presets.end())
            throw SourceError(line.place, panel->second.folder + " has no preset \"" + line.value + '"');
        // Brings in only the panel's values; the reference itself is set by NamePanelPresets.
        look.MergeFrom(preset->second.values);
    }

    MediaParams::WithDefaults(look);
    // Has to follow everything that changes values: the names rest on comparing the look as it
    // will be saved.
    NamePanelPresets(look);
    const QString filterName = TheGeneralFilter->filter->FilterName();
    Write(look, header, m_productFolder + '/' + filterName + '/' + EscapeFileName(header.category), filterName,
          section.place);
}

/// Makes each panel's box tell the truth: a preset's name only where the panel holds exactly its values, and else
/// "Custom". A name with "*" would say that the user has changed the panel since choosing the preset, which nobody
/// has when the look is applied.
void PresetWriter::NamePanelPresets(MediaParams& look) const
{
    // Goes through all panels, so one that the look never mentions gets a reference too.
    for (const auto& [key, panel] : m_panels) {
        PartialPresetRef reference(panel.folder);
        // Searches by values, not by the name in the source. If a look takes a preset and then
        // changes one of its parameters, that preset no longer matches, but another with exactly
        // these values would.
        const auto exact =
            std::ranges::find_if(panel.presets, [&](const auto& preset) { return Holds(look, preset.second.values); });
        if (exact != panel.presets.end())
            reference = {Kind::Factory, panel.folder, exact->second.fileBaseName};
        look.SetValue(key, reference.ToString());
    }
}
