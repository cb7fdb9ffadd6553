#pragma once

#include "FrameworkLib/params/Filter.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// The application's handle on its filter. Constructing it fills the parameter registry, so it is made on the main
/// thread before anything reads a parameter.
class GeneralFilter {
public:
    /// Gives the parameter sets of the library's images, in row order.
    using ImageParamsSource = std::function<std::vector<MediaParams>()>;

    explicit GeneralFilter(std::shared_ptr<Filter> definition);
    ~GeneralFilter();

    GeneralFilter(const GeneralFilter&) = delete;
    GeneralFilter& operator=(const GeneralFilter&) = delete;

    /// Connects the library. Without it there are no images.
    void SetImageParamsSource(ImageParamsSource source) { m_imageParams = std::move(source); }

    /// The names under which the image editor shows and knows the filter.
    QString HostFilterName() const;
    QString FilterIdentifier() const { return filter->FilterId(); }

    /// The display name of the setting being edited, which names a new layer; empty in a plug-in run without an image.
    QString CurrentSettingDisplayName() const;

    /// The filter's answer for the setting being edited.
    NewLayerKind NewLayerMode() const;

    /// Never true in a standalone run, where edits are kept without being asked for.
    bool AnyImageHasUnsavedChanges() const;

    const std::shared_ptr<Filter> filter;

private:
    std::vector<MediaParams> ImageParams() const;
    std::optional<MediaParams> CurrentSet() const;

    ImageParamsSource m_imageParams;
};

/// The facade of this process; null while there is none.
extern GeneralFilter* TheGeneralFilter;

/// Makes the facade around the filter that `createFilter` gives; null when that fails. A program or a test that reads
/// parameters keeps `CreateGeneralFilter(CreateFilter)` for as long as it runs.
std::unique_ptr<GeneralFilter> CreateGeneralFilter(const std::function<std::shared_ptr<Filter>()>& createFilter);
