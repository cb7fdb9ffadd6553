#include "look/filter/VelumineFilter.h"

#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Product.h"
#include "look/filter/LookParameters.h"
#include "look/filter/OlderSettings.h"

#include <QCoreApplication>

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

void VelumineFilter::RegisterParameters()
{
    RegisterLookParameters();
    RegisterBaseParameters();
}

void VelumineFilter::FillWithDefaults(MediaParams& set) const
{
    set.Clear();
    Filter::FillWithDefaults(set);
}

bool VelumineFilter::ReadSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const
{
    const bool read = Filter::ReadSettingXml(text, filterName, set, errors);
    ConvertOlderSetting(set);
    BoundToRanges(set);
    return read;
}

void VelumineFilter::UpgradeNaming(MediaParams& set) const
{
    const QString suffix = " - " + QCoreApplication::translate("VelumineFilter", "Upgraded");

    QVariantMap categories = set.GetValue(Key::CategoriesByLanguage).toMap();
    QString category = categories.value(CurrentLocaleName()).toString();
    if (!category.isEmpty() && !category.endsWith(suffix))
        category += suffix;
    categories[CurrentLocaleName()] = category;
    set.SetValue(Key::CategoriesByLanguage, categories);
}

QStringList VelumineFilter::LegacyPresetFolders(const QString& subfolder) const
{
    QStringList folders{GetUserFolder(), UserAppSupportFolder()};
    folders.removeDuplicates();
    for (QString& folder : folders)
        folder += '/' + CompanyName() + "/Velumine 6/" + QString(subfolder).replace('\\', '/');
    return folders;
}

QStringList VelumineFilter::PartialPresetCategories() const
{
    return {"BokehLens",   "ColorConversion", "ColorFilter", "ColorSaturation", "Focus", "Grain", "IR",
            "SplitToning", "Textures",        "Tone",        "Vignette"};
}

std::shared_ptr<Filter> CreateFilter()
{
    return std::make_shared<VelumineFilter>();
}
