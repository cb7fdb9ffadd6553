#include "layerrunner/LayerPreparation.h"

#include "hostapi/NewLayerHandshake.h"
#include "layerrunner/AutomationError.h"
#include "layerrunner/LayerRunnerTexts.h"

#include <algorithm>

namespace {

struct LayerRequest {
    bool noSelection;
    bool above;
    bool copy;
    bool duplicate;

    /// An empty layer is filtered through the outline of the old one, loaded as a selection.
    bool BorrowsSelection() const { return noSelection && !copy && !duplicate; }
};

void MakeLayer(HostActions& host, LayerRequest& request)
{
    // Nothing can go below the background or below part of a layer, so that is lifted onto a layer of its own first.
    if (!request.above && (host.IsCurrentLayerBackgroundLayer() || !request.noSelection)) {
        host.PlayCopyToLayer();
        request.noSelection = true;
    }

    if (request.copy) {
        host.PlayCopyToLayer();
    } else if (request.duplicate) {
        host.PlayDuplicateCurrentLayer();
    } else {
        if (request.BorrowsSelection())
            host.PlayLoadOpacityChannelAsSelection();
        host.PlayMakeNewLayer(request.above);
    }
}

} // namespace

bool AsksForNewLayer(const ActionDescriptor& event)
{
    using namespace NewLayerKey;
    return event.Get<QString>(Version) == QString(kNewLayerKeysVersion) &&
           std::ranges::all_of(std::array{Above, NoSelection, ProductName, FilterId},
                               [&](FourCC key) { return event.contains(key); });
}

void ApplyFilterInNewLayer(HostActions& host, const ActionDescriptor& event)
{
    const auto filterId = event.Get<QString>(NewLayerKey::FilterId);
    const auto noSelection = event.Get<bool>(NewLayerKey::NoSelection);
    const auto above = event.Get<bool>(NewLayerKey::Above);
    if (!filterId || !noSelection || !above)
        return;
    LayerRequest request{*noSelection, *above, event.Get<bool>(NewLayerKey::Copy).value_or(false),
                         event.Get<bool>(NewLayerKey::Duplicate).value_or(false)};

    const int index = host.GetIndexOfCurrentLayer();
    const bool smartObject = host.GetIsLayerSmartObject(index);
    try {
        if (!smartObject)
            MakeLayer(host, request);
    } catch (const HostCallFailure& failure) {
        if (failure.result != HostError::CommandUnavailable)
            throw;
        // The current layer takes the result instead; that is still one step to undo.
        ShowLayerRunnerAlert(LayerRunnerText::LayerError);
    }

    if (const auto name = event.Get<QString>(NewLayerKey::LayerName))
        host.PlaySetLayerName(*name);
    if (const auto opacity = event.Get<std::int32_t>(NewLayerKey::Opacity))
        host.PlaySetLayerOpacity(*opacity);

    host.PlayRerunFilter(*filterId, smartObject);

    if (smartObject)
        host.PlayDeleteSmartFilterLayer(host.GetSmartLayerCount(index));
    if (smartObject || request.BorrowsSelection())
        host.PlayDropSelection();
}
