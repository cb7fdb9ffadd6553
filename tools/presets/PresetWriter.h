#pragma once

#include "FrameworkLib/params/SettingHeader.h"
#include "PresetSource.h"

#include <map>

/// Writes complete setting files from their sources into a product folder. Throws `SourceError`.
class PresetWriter {
public:
    explicit PresetWriter(QString productFolder) : m_productFolder(std::move(productFolder)) {}

    /// The presets of one panel, in place of the files in its folder. Panels come before the looks, which name them.
    void WritePanel(const PresetSource& source);

    /// The looks of all categories, in place of the files in the filter's folder. The overlays must be there already.
    void WriteLooks(const std::vector<PresetSource>& sources) const;

private:
    struct PanelPreset {
        QString fileBaseName;
        MediaParams values; ///< Of every parameter of the panel.
    };

    struct Panel {
        QString folder;
        std::map<QString, PanelPreset> presets; ///< By name.
    };

    void WriteLook(const QString& category, const SourceSection& section) const;
    void NamePanelPresets(MediaParams& look) const;

    QString m_productFolder;
    std::map<FourCC, Panel> m_panels; ///< By the parameter that refers to their presets.
};
