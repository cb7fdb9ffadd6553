#pragma once

// Reading pixels from the host, within the call that each is handed. A view points into the host's memory and holds
// only until the next request. Where a sampling factor is given, areas are in the grid of the sampled image; a factor
// below 1 counts as 1.

#include "hostapi/FilterRecord.h"
#include "ovlib/image/Image.h"
#include "ovlib/system/OVResult.h"

class HostCall;

namespace OVPhotoshopUtil {

/// A host's answer in our terms.
OVResult ToOVResult(int hostResult);

/// Asks for all planes of `area`, leaving the request in the record.
HostResult RequestInput(const HostCall& call, const IntRect& area, double factor);
HostResult RequestOutput(const HostCall& call, const IntRect& area);

/// What the host has granted of the last such request.
OVImageBuffer InputView(const HostCall& call, const PixelOrganization& layout);
OVImageBuffer OutputView(const HostCall& call, const PixelOrganization& layout);

/// The selection, 8-bit at every depth, and the layer's transparency. Both leave no request behind, also when a lack of
/// memory leaves them by std::bad_alloc.
OVResult RequestMask(const HostCall& call, OVImageBuffer& view, const IntRect& area);
OVResult RequestInputOpacityChannel(const HostCall& call, OVImageBuffer& view, const IntRect& area);

/// A view of all planes as plain data. Failures throw, as OVResult::ThrowIfNotSucceeded does. The request stays in the
/// record.
OVImageBuffer Read_Layer(const HostCall& call, const IntRect& area, double factor);

/// Copies of the layer, whose samples are T: the document's depth, else they fail. Each leaves its input request in
/// the record.
///
/// A copy of `area` laid out as the host delivers the layer, without a profile; null on failure. It leaves the input
/// rate of its factor too.
template <typename T>
std::unique_ptr<Image<T>> ReadCurrentLayer(const HostCall& call, const IntRect& area, double factor);

/// The same of the whole document, at full resolution.
template <typename T>
std::unique_ptr<Image<T>> ReadCurrentLayer(const HostCall& call);

/// A copy of `area` with the document's profile; `image` is left alone on failure, and a lack of memory throws
/// std::bad_alloc. The record's input rate is put back as it was.
template <typename T>
OVResult ReadCurrentLayer(const HostCall& call, const IntRect& area, std::shared_ptr<Image<T>>& image, double factor);

/// The whole document sampled at the factor, which counts in whole steps.
template <typename T>
OVResult ReadEntireCurrentLayer(const HostCall& call, std::shared_ptr<Image<T>>& image, double factor);

struct ReadPixelsParameters {
    void* port = nullptr;
    ChannelScaling scaling;
    VRect area;
    PixelMemoryDesc destination;
    VRect areaRead; ///< Out.
};

/// Whether the layer's channels, and whether also the merged ones and both transparencies, can be read through ports.
bool ChannelPortsAvailable(const HostCall& call);
bool ChannelPortsSuiteAvailable(const HostCall& call);

/// Reads a channel through the record's procedure, and through the suite.
HostResult SafeReadPixels(const HostCall& call, ReadPixelsParameters& parameters);
HostResult SafeReadPixels2(const HostCall& call, ReadPixelsParameters& parameters);

int CountChannels(const ReadChannelDesc* list);

} // namespace OVPhotoshopUtil
