#pragma once

#include "hostapi/Suites.h"

/// The host's commands and queries that preparing a layer needs, through the host's suites. All act on the current
/// layer of the current document, without dialogs. A failure throws HostCallFailure unless an operation says otherwise;
/// a suite that the host lacks throws SuiteFailure.
class HostActions {
public:
    static ActionReference TargetDocument();

    /// Whether this is the editor's limited edition; false when it will not say.
    bool HostIsElements();
    bool DocumentHasBackgroundLayer();

    /// The background layer, when there is one, has index 0; otherwise the lowest layer has index 1.
    int GetIndexOfCurrentLayer();
    bool IsCurrentLayerBackgroundLayer();
    bool GetIsLayerSmartObject(int index);

    /// The number of filters on a smart object.
    int GetSmartLayerCount(int index);

    /// Duplicates the layer instead when there is nothing to copy.
    void PlayCopyToLayer();
    void PlayDuplicateCurrentLayer();
    void PlayMakeNewLayer(bool above);
    void PlayLoadOpacityChannelAsSelection();
    void PlayLoadSmartLayerMaskAsSelection();
    void PlayDropSelection();
    void PlaySetLayerName(const QString& name);
    void PlaySetLayerOpacity(int percent);
    void PlayRerunFilter(const QString& eventId, bool smartObject);
    void PlayDeleteSmartFilterLayer(int index);

private:
    FourCC TypeId(const QString& stringId);
    std::optional<ActionDescriptor> Query(const ActionReference& reference);
    std::optional<ActionObject> SmartObjectOfLayer(int index);
    void Play(FourCC event, const ActionDescriptor& descriptor);
    void Set(const ActionReference& target, const ActionValue& value);
};
