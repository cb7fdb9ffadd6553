#include "FrameworkLib/params/GeneralFilter.h"

#include "FrameworkLib/params/IEditingSession.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Product.h"
#include "ovlib/color/ColorManager.h"

#include <algorithm>
#include <exception>

GeneralFilter* TheGeneralFilter = nullptr;

GeneralFilter::GeneralFilter(std::shared_ptr<Filter> definition) : filter(std::move(definition))
{
    qRegisterMetaType<MediaParams>();
    qRegisterMetaType<MediaParamsPtr>("MediaParamsPtr");
    qRegisterMetaType<FourCC>();
    ColorConversionHook = ColorManager::ConvertColorValue;
    filter->RegisterParameters();
    TheGeneralFilter = this;
}

GeneralFilter::~GeneralFilter()
{
    if (TheGeneralFilter == this)
        TheGeneralFilter = nullptr;
}

QString GeneralFilter::HostFilterName() const
{
    return ProductName();
}

QString GeneralFilter::CurrentSettingDisplayName() const
{
    const std::optional<MediaParams> set = CurrentSet();
    return set ? SettingDisplayName("-", *set) : QString();
}

NewLayerKind GeneralFilter::NewLayerMode() const
{
    const std::optional<MediaParams> set = CurrentSet();
    return set ? filter->NewLayerMode(GetParamCode(*set, Key::FilterMode), *set) : filter->NewLayerMode({}, {});
}

bool GeneralFilter::AnyImageHasUnsavedChanges() const
{
    const auto isUnsaved = [](const MediaParams& set) {
        return !set.IsEmpty() && GetParamBool(set, Key::UnsavedChanges);
    };
    return CurrentHostKind() != HostKind::Standalone && std::ranges::any_of(ImageParams(), isUnsaved);
}

std::vector<MediaParams> GeneralFilter::ImageParams() const
{
    return m_imageParams ? m_imageParams() : std::vector<MediaParams>();
}

std::optional<MediaParams> GeneralFilter::CurrentSet() const
{
    // A replayed action shows no window, so the plug-in's one image is asked.
    if (CurrentHostKind() == HostKind::PlugIn) {
        const std::vector<MediaParams> images = ImageParams();
        return images.empty() ? std::nullopt : std::optional(images.front());
    }
    const IEditingSession* session = IEditingSession::Current();
    return session ? session->CurrentParameters() : MediaParams();
}

std::unique_ptr<GeneralFilter> CreateGeneralFilter(const std::function<std::shared_ptr<Filter>()>& createFilter)
{
    try {
        return std::make_unique<GeneralFilter>(createFilter());
    } catch (const std::exception&) {
        return nullptr;
    }
}
