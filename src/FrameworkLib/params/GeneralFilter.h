#pragma once

#include "FrameworkLib/params/Filter.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// What the application asks of its filter through the facade. The facade is destroyed through
/// `DestroyGeneralFilter`, never through this interface.
class IGeneralFilter {
public:
    /// The names under which the image editor shows and knows the filter.
    virtual QString HostFilterName() const = 0;
    virtual QString FilterIdentifier() const = 0;

    /// The display name of the setting being edited, which names a new layer; empty in a plug-in run without an image.
    virtual QString CurrentSettingDisplayName() const = 0;

    /// The installed product folder, or empty; the user's product folder, made when missing.
    virtual QString ApplicationProductFolder() const = 0;
    virtual QString UserProductFolder() const = 0;

    /// The filter's own answers, passed through.
    virtual bool CapabilityA() const = 0;
    virtual bool CapabilityE() const = 0;
    virtual bool SupportsCmykEntry() const = 0;
    virtual bool CapabilityF() const = 0;
    virtual bool CapabilityK() const = 0;
    virtual bool CapabilityC() const = 0;
    virtual bool CapabilityB() const = 0;

    /// The filter's answer for the setting being edited.
    virtual NewLayerKind NewLayerMode() const = 0;

protected:
    ~IGeneralFilter() = default;
};

/// The application's handle on its filter. Constructing it fills the parameter registry, so it is made on the main
/// thread before anything reads a parameter.
class GeneralFilter : public QObject, public IGeneralFilter {
public:
    /// Gives the parameter sets of the library's images, in row order.
    using ImageParamsSource = std::function<std::vector<MediaParams>()>;

    /// Makes the filter of `kind` with the factory that `SetFilterFactory` gave, and registers its parameters.
    explicit GeneralFilter(int kind);
    ~GeneralFilter() override;

    GeneralFilter(const GeneralFilter&) = delete;
    GeneralFilter& operator=(const GeneralFilter&) = delete;

    /// Connects the library. Without it there are no images.
    void SetImageParamsSource(ImageParamsSource source) { m_imageParams = std::move(source); }

    /// Connects the main window's session, also for the filter; the link outlives the facade. Without it there is no
    /// window.
    void SetEditingSession(const EditingSessionLink* session);

    QString HostFilterName() const override;
    QString FilterIdentifier() const override { return filter->FilterId(); }
    QString CurrentSettingDisplayName() const override;
    QString ApplicationProductFolder() const override;
    QString UserProductFolder() const override;
    bool CapabilityA() const override { return filter->CapabilityA(); }
    bool CapabilityE() const override { return filter->CapabilityE(); }
    bool SupportsCmykEntry() const override { return filter->SupportsCmykEntry(); }
    bool CapabilityF() const override { return filter->CapabilityF(); }
    bool CapabilityK() const override { return filter->CapabilityK(); }
    bool CapabilityC() const override { return filter->CapabilityC(); }
    bool CapabilityB() const override { return filter->CapabilityB(); }
    NewLayerKind NewLayerMode() const override;

    /// Never true in a standalone run, where edits are kept without being asked for.
    bool AnyImageHasUnsavedChanges() const;

    /// The one filter of the application.
    std::shared_ptr<Filter> filter;

private:
    /// Holds the program's built-in resources registered, and points `TheGeneralFilter` at the facade, for as long
    /// as they live; also when the construction fails half way.
    struct ResourceRegistration {
        ResourceRegistration();
        ~ResourceRegistration();
    };
    struct CurrentFacade {
        explicit CurrentFacade(GeneralFilter* facade);
        ~CurrentFacade();
        GeneralFilter* const facade;
    };

    std::vector<MediaParams> ImageParams() const;
    std::optional<MediaParams> CurrentSet() const;

    ResourceRegistration m_resources;
    CurrentFacade m_current;
    ImageParamsSource m_imageParams;
    const EditingSessionLink* m_session = nullptr;
};

/// The facade of this process; null while there is none.
extern GeneralFilter* TheGeneralFilter;

/// Tells the framework how to make the filter of a kind. Called at start-up, before the facade is made.
void SetFilterFactory(std::function<std::shared_ptr<Filter>(int kind)> factory);

/// Registers and unregisters the program's built-in resources, which the facade holds while it lives. Called at
/// start-up, before the facade is made; without them the facade registers nothing.
void SetResourceBundle(std::function<void()> initResources, std::function<void()> cleanupResources);

/// Makes the facade around the filter of `kind`; null when anything goes wrong on the way. The program keeps it for
/// as long as it runs and gives it back to `DestroyGeneralFilter`.
IGeneralFilter* CreateGeneralFilter(int kind);

/// Destroys a facade that `CreateGeneralFilter` made; null and any other object are left alone.
void DestroyGeneralFilter(IGeneralFilter* facade);

struct GeneralFilterDeleter {
    void operator()(IGeneralFilter* facade) const { DestroyGeneralFilter(facade); }
};

/// A facade of `CreateGeneralFilter`, destroyed with the pointer. A program or a test that reads parameters keeps one
/// for as long as it runs.
using OwnedGeneralFilter = std::unique_ptr<GeneralFilter, GeneralFilterDeleter>;

/// `CreateGeneralFilter(kind)`, owned; null when that fails.
OwnedGeneralFilter MakeGeneralFilter(int kind = 0);
