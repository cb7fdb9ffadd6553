#pragma once

#include "layerrunner/HostActions.h"

/// Whether the descriptor of a filter event asks for the result on a new layer, in a form that we understand.
bool AsksForNewLayer(const ActionDescriptor& event);

/// Prepares the layer that `event` asks for, runs the filter again on it and tidies up. A smart object gets no new
/// layer: the filter runs on it again and the surplus smart filter is removed. Throws HostCallFailure.
void ApplyFilterInNewLayer(HostActions& host, const ActionDescriptor& event);
