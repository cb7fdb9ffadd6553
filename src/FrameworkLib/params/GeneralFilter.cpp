/*
 * Holds the process's filter behind one facade and answers the host's questions about the current
 * setting. The factory and the resource hooks are stored first; creating the facade then publishes
 * `TheGeneralFilter`, builds the filter and has it register its parameters. Questions about the
 * current setting go through `CurrentSet`, which takes it from the plug-in's images or the
 * window's session.
 */
#include "FrameworkLib/params/GeneralFilter.h"

#include "FrameworkLib/params/EditingSessionLink.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Product.h"
#include "ovlib/color/ColorManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

GeneralFilter* TheGeneralFilter = nullptr;

namespace {

// The function-local static is built on first use, so the factory can be set even during static
// initialisation.
std::function<std::shared_ptr<Filter>(int)>& FilterFactory()
{
    static std::function<std::shared_ptr<Filter>(int)> factory;
    return factory;
}

struct ResourceBundle {
    std::function<void()> init;
    std::function<void()> cleanup;
};

ResourceBundle& Resources()
{
    static ResourceBundle bundle;
    return bundle;
}

} // namespace

void SetFilterFactory(std::function<std::shared_ptr<Filter>(int kind)> factory)
{
    FilterFactory() = std::move(factory);
}

void SetResourceBundle(std::function<void()> initResources, std::function<void()> cleanupResources)
{
    Resources() = {std::move(initResources), std::move(cleanupResources)};
}

GeneralFilter::ResourceRegistration::ResourceRegistration()
{
    if (Resources().init)
        Resources().init();
}

GeneralFilter::ResourceRegistration::~ResourceRegistration()
{
    if (Resources().cleanup)
        Resources().cleanup();
}

GeneralFilter::CurrentFacade::CurrentFacade(GeneralFilter* facade) : facade(facade)
{
    TheGeneralFilter = facade;
}

GeneralFilter::CurrentFacade::~CurrentFacade()
{
    // A newer facade may have taken the pointer: after creating A and then B, destroying A leaves
    // it on B.
    if (TheGeneralFilter == facade)
        TheGeneralFilter = nullptr;
}

GeneralFilter::GeneralFilter(int kind) : m_current(this)
{
    qRegisterMetaType<MediaParams>();
    qRegisterMetaType<MediaParamsPtr>("MediaParamsPtr");
    qRegisterMetaType<FourCC>();
    ColorConversionHook = ColorManager::ConvertColorValue;
    filter = FilterFactory() ? FilterFactory()(kind) : nullptr;
    // Reached when no factory was set or the factory returned null. `CreateGeneralFilter` turns
    // the exception into a null result.
    if (!filter)
        throw std::runtime_error("No filter of this kind");
    // Pure virtual in `Filter`, so it is called on the finished object and not from the base
    // constructor.
    filter->RegisterParameters();
}

GeneralFilter::~GeneralFilter() = default;

void GeneralFilter::SetEditingSession(const EditingSessionLink* session)
{
    m_session = session;
    filter->SetEditingSession(session);
}

QString GeneralFilter::HostFilterName() const
{
    return ProductName();
}

QString GeneralFilter::CurrentSettingDisplayName() const
{
    const std::optional<MediaParams> set = CurrentSet();
    return set ? filter->DashedSettingDisplayName(*set) : QString();
}

QString GeneralFilter::ApplicationProductFolder() const
{
    return ::ApplicationProductFolder();
}

QString GeneralFilter::UserProductFolder() const
{
    return ::UserProductFolder();
}

NewLayerKind GeneralFilter::NewLayerMode() const
{
    const std::optional<MediaParams> set = CurrentSet();
    // Without a set the filter is asked with an empty mode and set, as `RegisterBaseParameters`
    // does.
    return set ? filter->NewLayerMode(GetParamCode(*set, Key::FilterMode), *set) : filter->NewLayerMode({}, {});
}

bool GeneralFilter::AnyImageHasUnsavedChanges() const
{
    // Empty sets are passed over before their flag is read.
    const auto isUnsaved = [](const MediaParams& set) {
        return !set.IsEmpty() && GetParamBool(set, Key::UnsavedChanges);
    };
    return CurrentHostKind() != HostKind::Standalone && std::ranges::any_of(ImageParams(), isUnsaved);
}

std::vector<MediaParams> GeneralFilter::ImageParams() const
{
    return m_imageParams ? m_imageParams() : std::vector<MediaParams>();
}

// Nothing is returned only for a plug-in without images. Elsewhere a missing link or window gives
// an empty set, which callers still treat as a set.
std::optional<MediaParams> GeneralFilter::CurrentSet() const
{
    // A replayed action shows no window, so the plug-in's one image is asked.
    if (CurrentHostKind() == HostKind::PlugIn) {
        const std::vector<MediaParams> images = ImageParams();
        return images.empty() ? std::nullopt : std::optional(images.front());
    }
    const IEditingSession* session = m_session ? m_session->Get() : nullptr;
    return session ? session->CurrentParameters() : MediaParams();
}

// No exception leaves this function, so callers must check for null. The result is the caller's,
// to be released with `DestroyGeneralFilter`.
IGeneralFilter* CreateGeneralFilter(int kind)
{
    try {
        return new GeneralFilter(kind);
    } catch (...) {
        return nullptr;
    }
}

void DestroyGeneralFilter(IGeneralFilter* facade)
{
    // A null pointer, or a facade of another type, casts to null, and deleting null does nothing.
    delete dynamic_cast<GeneralFilter*>(facade);
}

OwnedGeneralFilter MakeGeneralFilter(int kind)
{
    // The static cast holds because `CreateGeneralFilter` makes nothing but a `GeneralFilter`; a
    // null from a failed creation is passed on.
    return OwnedGeneralFilter(static_cast<GeneralFilter*>(CreateGeneralFilter(kind)));
}
