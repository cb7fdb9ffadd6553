#pragma once

// Reading pixels from the host. A view points into the host's memory and holds only until the next request.
// Where a sampling factor is given, areas are in the grid of the sampled image; a factor below 1 counts as 1.

#include "hostapi/FilterRecord.h"
#include "ovlib/image/Image.h"
#include "ovlib/system/OVResult.h"

namespace OVPhotoshopUtil {

/// A host's answer in our terms.
OVResult ToOVResult(int hostResult);

/// Asks for all planes of `area`, leaving the request in the record.
HostResult RequestInput(const IntRect& area, double factor);
HostResult RequestOutput(const IntRect& area);

/// What the host has granted of the last such request.
OVImageBuffer InputView(const PixelOrganization& layout);
OVImageBuffer OutputView(const PixelOrganization& layout);

/// The selection, 8-bit at every depth, and the layer's transparency. Both leave no request behind.
OVResult RequestMask(OVImageBuffer& view, const IntRect& area);
OVResult RequestInputOpacityChannel(OVImageBuffer& view, const IntRect& area);

/// A view of all planes as plain data. Failures throw, as OVResult::ThrowIfNotSucceeded does.
OVImageBuffer Read_Layer(const IntRect& area, double factor);

/// A copy of the layer at the document's depth. `image` is left alone on failure.
OVResult ReadCurrentLayer(const IntRect& area, OVImageBuffer& image, double factor);
OVResult ReadEntireCurrentLayer(OVImageBuffer& image, double factor);

struct ReadPixelsParameters {
    void* port = nullptr;
    ChannelScaling scaling;
    VRect area;
    PixelMemoryDesc destination;
    VRect areaRead; ///< Out.
};

/// Whether the layer's channels, and whether also the merged ones and both transparencies, can be read through ports.
bool ChannelPortsAvailable();
bool ChannelPortsSuiteAvailable();

/// Reads a channel through the record's procedure, and through the suite.
HostResult SafeReadPixels(ReadPixelsParameters& parameters);
HostResult SafeReadPixels2(ReadPixelsParameters& parameters);

int CountChannels(const ReadChannelDesc* list);

} // namespace OVPhotoshopUtil
