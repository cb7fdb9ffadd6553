#pragma once

// The records that the filter plug-in (P) and the application (A) exchange. They are sent as they lie in memory, so
// every field keeps its place; flags are bytes, since a peer may send any value.

#include "ipclib/WireFields.h"

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little);

struct msgBase {
    enum enSelector : std::int32_t {
        Ping = 0,
        PingResponse = 1,
        SendEnvironment = 2,
        SendOneImage = 3,
        SendOneImageAttached = 4,
        OnOK = 5,
        OnCancel = 6,
        ShowUI = 7,
        HideUI = 8,
        BringToFront = 9,
        SetParameters = 10,
        SetParametersResponse = 11,
        GetParameters = 12,
        GetParametersResponse = 13,
        GetParametersSize = 14,
        GetParametersSizeResponse = 15,
        ReadScaledInputPixels = 16,
        ReadScaledInputPixelsResponse = 17,
        ReadScaledMaskPixels = 18,
        ReadScaledMaskPixelsResponse = 19,
        WriteOutputPixels = 20,
        WriteOutputPixelsResponse = 21,
        ApplyingInNewLayer = 22,
        RenderAll = 23,
        FinishedRenderingImage = 24,
        Quit = 25,
        Detaching = 27,
        GetNewLayerParameters = 28,
        GetNewLayerParametersResponse = 29,
        PickColor = 30,
        ConvertColor = 31,
        ConvertByteImageColorSpace = 32,
        ConvertByteImageColorSpaceResponse = 33,
        ColorCorrect = 34,
        ColorCorrectResponse = 35,
        ProgressAndAbort = 36,
    };

    enSelector selector;
};

/// The start of every record; on its own, a record that has nothing more to say.
template <msgBase::enSelector Selector>
struct msgRecord : msgBase {
    static constexpr enSelector kSelector = Selector;
    msgRecord() : msgBase{Selector} {}
};

/// A record that carries one result: 0 for success.
template <msgBase::enSelector Selector>
struct msgResult : msgRecord<Selector> {
    explicit msgResult(std::int32_t code = 0) : result(code) {}
    std::int32_t result;
};

/// A record that names the buffer of a parameter blob.
template <msgBase::enSelector Selector>
struct msgParameterBuffer : msgRecord<Selector> {
    WireText<32> bufferName;
};

// P to A

using msgPing = msgRecord<msgBase::Ping>;
using msgShowUI = msgRecord<msgBase::ShowUI>;
using msgHideUI = msgRecord<msgBase::HideUI>;
using msgBringToFront = msgRecord<msgBase::BringToFront>;
using msgRenderAll = msgRecord<msgBase::RenderAll>;
using msgQuit = msgRecord<msgBase::Quit>;
using msgSetParameters = msgParameterBuffer<msgBase::SetParameters>;
using msgGetParameters = msgParameterBuffer<msgBase::GetParameters>;
using msgGetParametersSize = msgRecord<msgBase::GetParametersSize>;
using msgGetNewLayerParameters = msgRecord<msgBase::GetNewLayerParameters>;
using msgReadScaledInputPixelsResponse = msgResult<msgBase::ReadScaledInputPixelsResponse>;
using msgConvertByteImageColorSpaceResponse = msgResult<msgBase::ConvertByteImageColorSpaceResponse>;
using msgColorCorrectResponse = msgResult<msgBase::ColorCorrectResponse>;

/// Acknowledges a write. It travels as a message of its own, not as a reply.
using msgWriteOutputPixelsResponse = msgResult<msgBase::WriteOutputPixelsResponse>;

struct msgSendEnvironment : msgRecord<msgBase::SendEnvironment> {
    std::uint8_t fixed1[4] = {0, 1, 1, 0};
    std::uint8_t newLayerOutputAvailable = 0;
    std::uint8_t fixed2[3] = {0, 0, 1};
    std::uint8_t maskFromTransparency = 0;
    std::uint8_t maskCoversAll = 0;
    std::uint8_t hasStoredParameters = 0;
    std::uint8_t inSmartLayer = 0;
    std::uint8_t playedBackInAction = 0;
    std::uint8_t fixed3 = 1;
    WireColor background{};
    WireColor foreground{};
    std::uint8_t padding[2] = {};
};

/// Describes the layer; sent with SendOneImageAttached when the application was already running.
struct msgSendOneImage : msgRecord<msgBase::SendOneImage> {
    std::int32_t imageCount = 1;
    std::uint8_t bytesPerChannel = 0;
    std::uint8_t hasMask = 0;
    std::uint8_t hasSelection = 0;
    WireUnicodeText<512> documentName;
    std::uint8_t padding = 0;
    WireRect layerArea;
    WireRect documentArea;
    WireRect selectionBounds;
    WireLayout layout;
    WireText<33> profileBufferName; ///< Empty when the image has no ICC profile.
};

struct msgReadScaledMaskPixelsResponse : msgResult<msgBase::ReadScaledMaskPixelsResponse> {
    std::uint8_t maskWritten = 0; ///< 0: there is no mask, everything is selected.
    std::uint8_t padding[3] = {};
};

struct msgApplyingInNewLayer : msgRecord<msgBase::ApplyingInNewLayer> {
    std::uint8_t applying = 0;
    std::uint8_t padding[3] = {};
};

struct msgDetaching : msgRecord<msgBase::Detaching> {
    std::int32_t seconds = 0; ///< How long A waits to be attached to again; 0 or less is for ever.
};

// A to P

using msgPingResponse = msgRecord<msgBase::PingResponse>;
using msgOnOK = msgRecord<msgBase::OnOK>;
using msgOnCancel = msgRecord<msgBase::OnCancel>;
using msgSetParametersResponse = msgResult<msgBase::SetParametersResponse>;
using msgGetParametersResponse = msgResult<msgBase::GetParametersResponse>;

struct msgGetParametersSizeResponse : msgRecord<msgBase::GetParametersSizeResponse> {
    std::int32_t size = 0;
};

struct msgReadScaledInputPixels : msgRecord<msgBase::ReadScaledInputPixels> {
    WireRect block;        ///< In the grid of the sampled image.
    std::int32_t step = 1; ///< Every step-th pixel is read.
    std::uint8_t asBytes = 0;
    std::uint8_t reopen = 0;
    std::uint8_t padding1[2] = {};
    std::int32_t rowBytes = 0;
    std::int32_t bytesPerChannel = 0;
    std::int32_t channels = 0;
    WireLayout layout;
    WireText<32> bufferName;
    std::uint8_t padding2 = 0;
};

struct msgReadScaledMaskPixels : msgRecord<msgBase::ReadScaledMaskPixels> {
    WireRect block;
    std::uint8_t scaled = 0; ///< Scaled reads are not served.
    std::uint8_t reserved1 = 0;
    std::uint8_t reopen = 0;
    std::uint8_t padding = 0;
    std::int32_t rowBytes = 0;
    std::int32_t bytesPerChannel = 0;
    std::int32_t channels = 1;
    std::uint8_t reserved2[8] = {};
    WireText<32> bufferName;
};

struct msgWriteOutputPixels : msgRecord<msgBase::WriteOutputPixels> {
    WireRect block;
    std::int32_t rowBytes = 0;
    std::int32_t bytesPerChannel = 0;
    std::int32_t channels = 0;
    std::int32_t colorMode = 0;
    std::int32_t colorChannels = 0;
    std::uint8_t hasAlpha = 0;
    WireText<32> bufferName;
    std::uint8_t reopen = 0;
    std::uint8_t padding[2] = {};
};

struct msgFinishedRenderingImage : msgRecord<msgBase::FinishedRenderingImage> {
    std::int32_t imageId = 0;
    std::int32_t result = 0; ///< 0 done, 1 cancelled, -1 error, -108 out of memory.
};

struct msgGetNewLayerParametersResponse : msgRecord<msgBase::GetNewLayerParametersResponse> {
    WireText<32> productName;
    WireText<32> filterId; ///< The event under which the filter is run again.
    std::uint8_t above = 0;
    std::uint8_t copy = 0;
    std::uint8_t duplicate = 0;
    WireUnicodeText<130> layerName;
    std::uint8_t padding[3] = {};
};

/// Runs the host's colour picker. The reply has the same form.
struct msgPickColor : msgRecord<msgBase::PickColor> {
    std::uint16_t colorMode = 0;
    WireColor components{};
    std::uint8_t padding[2] = {};
    std::int32_t failed = 0;
};

/// Converts one colour through the host. The reply has the same form.
struct msgConvertColor : msgRecord<msgBase::ConvertColor> {
    std::uint16_t colorMode = 0;
    WireColor components{};
    std::uint8_t padding[2] = {};
    std::int32_t failed = 0;
    std::int32_t targetMode = 0;
};

/// Converts an 8-bit block in place, to rows of a multiple of 4 bytes.
struct msgConvertByteImageColorSpace : msgRecord<msgBase::ConvertByteImageColorSpace> {
    WireRect block;
    std::int32_t rowBytes = 0;
    std::int32_t bytesPerChannel = 1;
    std::uint8_t reserved[8] = {};
    WireLayout layout;
    WireLayout targetLayout;
    WireText<32> bufferName;
    std::uint8_t padding[2] = {};
};

/// Corrects an 8-bit RGB block as the host would for display.
struct msgColorCorrect : msgRecord<msgBase::ColorCorrect> {
    WireRect block;
    std::int32_t rowBytes = 0;
    WireText<32> sourceBufferName;
    WireText<32> resultBufferName; ///< Empty to correct in place.
};

// Both ways

/// From A, progress or the question whether the user has cancelled in the host; from P, the answer "yes".
struct msgProgressAndAbort : msgRecord<msgBase::ProgressAndAbort> {
    static constexpr std::int32_t kOnlyAsking = -1;

    std::int32_t value = 0;
    std::int32_t total = 1000;
    std::int32_t reserved = 0;
};

static_assert(sizeof(msgPing) == 4 && sizeof(msgSetParameters) == 36 && sizeof(msgGetParametersResponse) == 8);
static_assert(sizeof(msgSendEnvironment) == 36 && sizeof(msgSendOneImage) == 608);
static_assert(sizeof(msgReadScaledInputPixels) == 76 && sizeof(msgReadScaledMaskPixels) == 76);
static_assert(sizeof(msgWriteOutputPixels) == 76 && sizeof(msgReadScaledMaskPixelsResponse) == 12);
static_assert(sizeof(msgGetNewLayerParametersResponse) == 204 && sizeof(msgProgressAndAbort) == 16);
static_assert(sizeof(msgPickColor) == 20 && sizeof(msgConvertColor) == 24);

/// What the names of the shared buffers begin with. A's continue with the server name, P's with its process id.
namespace LinkBuffer {
inline constexpr char Output[] = "OutData";
inline constexpr char Input[] = "In";
inline constexpr char Mask[] = "MaskBuffer";
inline constexpr char Profile[] = "";
inline constexpr char SetParameters[] = "SetParams";
inline constexpr char GetParameters[] = "GetParams";
} // namespace LinkBuffer
