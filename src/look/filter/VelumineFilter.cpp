/*
 * Adapts the shared filter base to the film look: it names the filter and its modes, registers the
 * parameters and reads settings. Text being read passes through the base's parser, then the
 * conversion of older values, then the bounding to ranges, all on the same set. The conversion
 * uses a transform made in the constructor, so reading needs no further preparation of it. The
 * setters write to the current set of the mode they are given, and `RegisterParameters` uses them
 * for the filter's own set.
 */
#include "look/filter/VelumineFilter.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Product.h"
#include "look/filter/LookParameters.h"
#include "look/filter/OlderSettings.h"

#include <QCoreApplication>

namespace {

ColorManager::Transform ToProPhoto(ColorSpaceId space)
{
    const ColorManager& manager = ColorManager::Instance();
    return ColorManager::CreateTransform(manager.GetBuiltInProfile(space),
                                         manager.GetBuiltInProfile(ColorSpaceId::ProPhotoRGB), sizeof(float), -1, false,
                                         ColorModel::RGB);
}

} // namespace

VelumineFilter::VelumineFilter() : m_srgbToProPhoto(ToProPhoto(ColorSpaceId::SRGB)) {}

const ColorManager::Transform& VelumineFilter::AdobeRgbToProPhoto() const
{
    // Made with Adobe RGB's tone tables, which reading older settings does not need.
    std::call_once(m_adobeRgbToProPhotoMade, [this] { m_adobeRgbToProPhoto = ToProPhoto(ColorSpaceId::AdobeRGB); });
    return m_adobeRgbToProPhoto;
}

QString VelumineFilter::FilterName() const
{
    return ProductName();
}

QString VelumineFilter::FilterId() const
{
    return ProductNameAndVersion() + ' ' + CompanyName();
}

QString VelumineFilter::ModeName(FourCC mode) const
{
    if (mode == FilterMode::BlackAndWhite)
        return "BlackAndWhite";
    return mode == FilterMode::ColorFilm ? "ColorFilm" : QString();
}

QString VelumineFilter::LastModeText(FourCC) const
{
    return {};
}

NewLayerKind VelumineFilter::NewLayerMode(FourCC, const MediaParams&) const
{
    return NewLayerKind::Duplicate;
}

void VelumineFilter::SetCategory(const QString& category, FourCC mode)
{
    CurrentParams(mode)->SetValue(Key::SettingCategory, category);
}

void VelumineFilter::SetName(const QString& name, FourCC mode)
{
    CurrentParams(mode)->SetValue(Key::SettingName, name);
}

void VelumineFilter::SetModified(bool modified, FourCC mode)
{
    CurrentParams(mode)->SetValue(Key::SettingModified, modified);
}

void VelumineFilter::SetUserSetting(bool user, FourCC mode)
{
    CurrentParams(mode)->SetValue(Key::IsUserSetting, user);
}

void VelumineFilter::RegisterParameters()
{
    // Both registrations come before the defaults are read below, which are looked up in the
    // registry.
    RegisterLookParameters();
    RegisterBaseParameters();

    const QString category = ParameterRegistry::DefaultOf(Key::SettingCategory).toString();
    const QString name = ParameterRegistry::DefaultOf(Key::SettingName).toString();
    SetName(name, kFilterOwnSet);
    SetCategory(category, kFilterOwnSet);
    SetModified(false, kFilterOwnSet);
    SetUserSetting(false, kFilterOwnSet);
}

void VelumineFilter::FillWithDefaults(MediaParams& set) const
{
    // Clearing first removes keys that filling in the defaults would not overwrite.
    set.Clear();
    Filter::FillWithDefaults(set);
}

bool VelumineFilter::ReadSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const
{
    const bool read = Filter::ReadSettingXml(text, filterName, set, errors);
    // Runs whatever the parser returned, and before the bounding, so that old values are converted
    // as they stood in the file and the results are then held to range. The caller still gets the
    // parser's own verdict.
    ConvertOlderSetting(set, *m_srgbToProPhoto);
    BoundToRanges(set);
    return read;
}

bool VelumineFilter::ReadBaseSettingXml(const QString& text, QString& filterName, MediaParams& set,
                                        QString& errors) const
{
    return ReadSettingXml(text, filterName, set, errors);
}

void VelumineFilter::UpgradeNaming(MediaParams& set) const
{
    const QString suffix = " - " + QCoreApplication::translate("VelumineFilter", "Upgraded");

    QVariantMap categories = set.GetValue(Key::CategoriesByLanguage).toMap();
    // Only the current language's entry is touched; a missing one reads as empty.
    QString category = categories.value(CurrentLocaleName()).toString();
    // An empty category gets no suffix, and one that already ends in it is left alone: "Portrait"
    // becomes "Portrait - Upgraded" and stays so on a second call.
    if (!category.isEmpty() && !category.endsWith(suffix))
        category += suffix;
    categories[CurrentLocaleName()] = category;
    set.SetValue(Key::CategoriesByLanguage, categories);
}

QStringList VelumineFilter::LegacyPresetFolders(const QString& subfolder) const
{
    QStringList folders{GetUserFolder(), UserAppSupportFolder()};
    // Both roots can be the same folder, which would otherwise be listed twice.
    folders.removeDuplicates();
    // The subfolder is copied because `replace` changes its string in place. Backslashes become
    // slashes, so "A\B" ends the path as "A/B".
    for (QString& folder : folders)
        folder += '/' + CompanyName() + "/Velumine 6/" + QString(subfolder).replace('\\', '/');
    return folders;
}

QStringList VelumineFilter::PartialPresetCategories() const
{
    return {"BokehLens",   "ColorConversion", "ColorFilter", "ColorSaturation", "Focus", "Grain", "IR",
            "SplitToning", "Textures",        "Tone",        "Vignette"};
}

std::shared_ptr<Filter> CreateFilter(int kind)
{
    auto filter = std::make_shared<VelumineFilter>();
    filter->kind = kind;
    return filter;
}
