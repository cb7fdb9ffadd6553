#pragma once

#include "FrameworkLib/params/Filter.h"
#include "ovlib/color/ColorManager.h"

#include <memory>
#include <mutex>

/// The film look: colour film and black and white.
class VelumineFilter final : public Filter {
public:
    /// Builds the transform by which older settings are read; registers nothing, which `RegisterParameters` does.
    VelumineFilter();

    QString FilterName() const override;
    QString FilterId() const override;
    QString ModeName(FourCC mode) const override;
    /// Empty: the presets of both modes share one folder.
    QString LastModeText(FourCC mode) const override;
    NewLayerKind NewLayerMode(FourCC mode, const MediaParams& set) const override;
    int OptionCodeB() const override { return 1; }

    void SetCategory(const QString& category, FourCC mode) override;
    void SetName(const QString& name, FourCC mode) override;
    void SetModified(bool modified, FourCC mode) override;
    void SetUserSetting(bool user, FourCC mode) override;

    /// Also names the filter's own set after the default setting.
    void RegisterParameters() override;
    /// Leaves exactly the registered keys.
    void FillWithDefaults(MediaParams& set) const override;

    /// Also converts the values whose meaning has changed, even after a failure.
    bool ReadSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const override;
    /// Reads as `ReadSettingXml` does, conversion included.
    bool ReadBaseSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const override;
    /// Appends " - Upgraded" to the category, once.
    void UpgradeNaming(MediaParams& set) const override;
    QStringList LegacyPresetFolders(const QString& subfolder) const override;
    QStringList PartialPresetCategories() const override;
    /// The entries of the previous version's lists need nothing of the filter.
    void OnUpgradeListEntry(const QString&) override {}

    /// Float RGB from sRGB to ProPhoto RGB, by which settings of the previous version are read. Only tests call it.
    const ColorManager::Transform& SrgbToProPhoto() const { return m_srgbToProPhoto; }
    /// Float RGB from Adobe RGB (1998) to ProPhoto RGB, made at the first call. Only tests call it.
    const ColorManager::Transform& AdobeRgbToProPhoto() const;

private:
    ColorManager::Transform m_srgbToProPhoto;
    mutable std::once_flag m_adobeRgbToProPhotoMade;
    mutable ColorManager::Transform m_adobeRgbToProPhoto;
};

/// The look filter, whatever the kind, which it keeps. Its parameters are registered by `RegisterParameters`.
std::shared_ptr<Filter> CreateFilter(int kind);
