#pragma once

// What an image editor hands to a filter plug-in.
//
// The host calls the filter's entry point with Prepare, Start, Continue (while the filter leaves a pixel request in
// the record) and, unless Start failed, Finish. To get at pixels the filter writes rectangles and plane ranges into the
// record and calls advanceState; the data pointers then hold until the next such call, which also takes written pixels
// into the document. Planes are interleaved, and 16-bit samples run from 0 to 32768.

#include "hostapi/Suites.h"

enum class FilterSelector : std::int16_t { About, Parameters, Prepare, Start, Continue, Finish };

enum class FilterCase : std::int16_t {
    Unsupported,
    FlatImageNoSelection,
    FlatImageWithSelection,
    FloatingSelection,
    EditableTransparencyNoSelection,
    EditableTransparencyWithSelection,
    ProtectedTransparencyNoSelection,
    ProtectedTransparencyWithSelection,
};

enum class HostImageMode : std::int16_t {
    Bitmap,
    Gray,
    Indexed,
    RGB,
    CMYK,
    HSL,
    HSB,
    Multichannel,
    Duotone,
    Lab,
    Gray16,
    RGB48,
    Lab48,
    CMYK64,
    DeepMultichannel,
    Duotone16,
    RGB96,
    Gray32,
};

/// How many planes of each kind the input or the output has.
struct PlaneCounts {
    std::int16_t layer = 0;
    std::int16_t transparency = 0;
    std::int16_t layerMasks = 0;
    std::int16_t invertedLayerMasks = 0;
    std::int16_t nonLayer = 0;
};

/// The sizes of the document and the areas that the filter asks for.
template <typename Point, typename Rectangle>
struct DocumentGeometry {
    Point imageSize;
    Point wholeSize;
    Point floatCoord;
    Rectangle filterRect;
    Rectangle inRect;
    Rectangle outRect;
    Rectangle maskRect;
};

/// The geometry in 32 bits. It counts in place of the record's own once the filter has set the flag.
struct BigDocumentRecord : DocumentGeometry<VPoint, VRect> {
    bool plugInUses32BitCoordinates = false;
};

/// The filter's settings as the host's scripting system records and replays them.
struct DescriptorParameters {
    PlayInfo playInfo = PlayInfo::ShowDialogs;
    HostHandle descriptor = nullptr;
};

struct ColorServicesInfo {
    enum class Selector { Choose, Convert };

    Selector selector = Selector::Convert;
    HostColorSpace sourceSpace = HostColorSpace::RGB;
    HostColorSpace resultSpace = HostColorSpace::RGB;
    std::array<std::int16_t, 4> components{};
};

/// Large working memory from the host.
struct BufferProcs {
    virtual ~BufferProcs() = default;
    virtual HostResult Allocate(std::int32_t size, void*& buffer) = 0;
    virtual std::uint8_t* Lock(void* buffer) = 0;
    virtual void Unlock(void* buffer) = 0;
    virtual void Free(void* buffer) = 0;
};

namespace HostProperty {
inline constexpr FourCC Signature{"8BIM"};
inline constexpr FourCC PlayInProgress{"plip"};
inline constexpr FourCC SmartLayer{"liss"};
inline constexpr FourCC WatchSuspension{"wtch"};
inline constexpr FourCC UnicodeName{"unnm"}; ///< UTF-16 in a handle, which the plug-in disposes of.
} // namespace HostProperty

struct PropertyProcs {
    virtual ~PropertyProcs() = default;
    virtual HostResult Get(FourCC signature, FourCC key, std::intptr_t& simple, HostHandle& complex) = 0;
    virtual HostResult Set(FourCC signature, FourCC key, std::intptr_t simple) = 0;
};

/// One channel in a list of channels.
struct ReadChannelDesc {
    const ReadChannelDesc* next = nullptr;
    void* port = nullptr;
};

struct DocumentInfo {
    const ReadChannelDesc* targetCompositeChannels = nullptr;
    const ReadChannelDesc* targetTransparency = nullptr;
    const ReadChannelDesc* mergedCompositeChannels = nullptr;
    const ReadChannelDesc* mergedTransparency = nullptr;
};

struct FilterRecord : DocumentGeometry<Point16, Rect> {
    BigDocumentRecord* bigDocument = nullptr;
    const DocumentInfo* documentInfo = nullptr;

    HostImageMode imageMode = HostImageMode::RGB;
    FilterCase filterCase = FilterCase::Unsupported;
    std::int32_t depth = 0; ///< Bits per channel; 0 means 8.
    std::int16_t planes = 0;
    PlaneCounts inPlanes;
    PlaneCounts outPlanes;
    HostFixed horizontalResolution = 0;
    HostHandle iccProfile = nullptr;
    std::array<std::uint16_t, 3> background{}; ///< Red, green, blue, 0..65535.
    std::array<std::uint16_t, 3> foreground{};
    bool isFloating = false;
    bool haveMask = false; ///< The selection is not just a rectangle.
    bool autoMask = true;  ///< The host blends the output through the selection.
    std::int32_t maxSpace = 0;

    std::int16_t inLoPlane = 0, inHiPlane = 0;
    std::int16_t outLoPlane = 0, outHiPlane = 0;
    HostFixed inputRate = kHostFixedOne;
    HostFixed maskRate = kHostFixedOne;
    std::uint8_t* inData = nullptr;
    std::uint8_t* outData = nullptr;
    std::uint8_t* maskData = nullptr; ///< 8-bit at every depth.
    std::int32_t inRowBytes = 0, outRowBytes = 0, maskRowBytes = 0;

    HostHandle parameters = nullptr; ///< The filter's own bytes, kept from one run to the next.
    DescriptorParameters* descriptorParameters = nullptr;

    std::function<HostResult()> advanceState;
    std::function<bool()> testAbort;
    std::function<void(std::int32_t done, std::int32_t total)> updateProgress;
    std::function<HostResult(ColorServicesInfo&)> colorServices;

    /// Draws RGB pixels as the host would show them, into premultiplied {A, R, G, B} pixels.
    std::function<HostResult(const PixelMemoryDesc& source, VPoint size, const PixelMemoryDesc& canvas)> displayPixels;

    std::function<HostResult(void* port, const ChannelScaling&, const VRect& area, const PixelMemoryDesc&, VRect& read)>
        readPixels;

    BasicSuite* basicSuite = nullptr;
    HandleSuite* handleProcs = nullptr;
    BufferProcs* bufferProcs = nullptr;
    PropertyProcs* propertyProcs = nullptr;
};

using FilterEntryPoint = void(FilterSelector selector, FilterRecord* record, std::intptr_t* data, HostResult* result);
