#pragma once

#include "FrameworkLib/params/Filter.h"

#include <memory>

/// The film look: colour film and black and white.
class VelumineFilter final : public Filter {
public:
    QString FilterName() const override;
    QString FilterId() const override;
    QString ModeName(FourCC mode) const override;
    /// Empty: the presets of both modes share one folder.
    QString LastModeText(FourCC mode) const override;
    NewLayerKind NewLayerMode(FourCC mode, const MediaParams& set) const override;
    int OptionCodeB() const override { return 1; }

    void RegisterParameters() override;
    /// Leaves exactly the registered keys.
    void FillWithDefaults(MediaParams& set) const override;

    /// Also converts the values whose meaning has changed, even after a failure.
    bool ReadSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const override;
    /// Appends " - Upgraded" to the category, once.
    void UpgradeNaming(MediaParams& set) const override;
    QStringList LegacyPresetFolders(const QString& subfolder) const override;
    QStringList PartialPresetCategories() const override;
};

/// The factory to hand to `CreateGeneralFilter`.
std::shared_ptr<Filter> CreateFilter();
