#include "psfilterlib/host/HostServices.h"
#include "hostapi/StandInHost.h"
#include "psfilterlib/ColorService.h"
#include "psfilterlib/PhotoshopSelectorHandler.h"
#include "psfilterlib/PixelService.h"
#include "psfilterlib/host/HostCall.h"
#include "psfilterlib/host/HostColor.h"
#include "psfilterlib/host/HostDocument.h"
#include "psfilterlib/host/HostGeometry.h"
#include "psfilterlib/host/HostPixels.h"

#include <gmock/gmock.h>

#include <numeric>
#include <utility>

using namespace OVPhotoshopUtil;
using testing::ElementsAre;

namespace {

constexpr IntRect kLayer(0, 0, 8, 6);

/// Inside a call from a host whose 16-bit layer has x, y and 16384 as its colour, and is opaque right of column 1.
class InsideTheHost : public testing::Test {
protected:
    InsideTheHost()
    {
        Image<std::uint16_t> pixels(PixelOrganization::RGB(true), kLayer);
        for (int y = 0; y < kLayer.bottom; ++y) {
            for (int x = 0; x < kLayer.right; ++x)
                std::ranges::copy(std::array{x, y, 16384, x > 1 ? 32768 : 0}, pixels.At(x, y));
        }
        host.document.layers = {{"Photo", pixels}};
        Enter();
    }

    // The old call goes first because it was built on the record that is replaced next. Each call
    // gives a fresh record, so earlier changes to `record` are lost.
    void Enter()
    {
        call.reset();
        record = host.MakeRecord();
        call.emplace(*record);
    }

    template <typename Request>
    Request RequestFor(const IntRect& block, int bytesPerChannel)
    {
        Request request;
        request.block = WireRect::From(block);
        request.bytesPerChannel = bytesPerChannel;
        request.bufferName.Set(buffer.FullName());
        return request;
    }

    // The order matters: members are destroyed from the last to the first, so the call goes before
    // the record it was built on, and the record before the host that made it.
    StandInHost host;
    std::unique_ptr<StandInFilterRecord> record;
    std::optional<HostCall> call;
    IPCMemoryBuffer buffer{"block", "", 64, false};
    PixelService service;
};

} // namespace

TEST_F(InsideTheHost, TheMaskComesFromTheSelectionOrTheTransparency)
{
    WholeMask mask;
    // Without a selection, and without leave to use the transparency, there are no mask pixels at
    // all and the mask counts as covering everything.
    ASSERT_TRUE(OVCopyMask::CopyWholeMask(*call, mask, false).Succeeded());
    EXPECT_TRUE(!mask.pixels && mask.coversAll);

    ASSERT_TRUE(OVCopyMask::CopyWholeMask(*call, mask, true).Succeeded());
    EXPECT_TRUE(mask.fromTransparency && mask.coversAll);
    EXPECT_EQ(mask.pixels->rect, IntRect(2, 0, 8, 6));

    // Two pixels of row 1 are selected, 128 at column 3 and 255 at column 4. The mask is cut to
    // that rectangle and widened to 16 bits: 128 * 32768 / 255 gives 16448, and 255 gives 32768.
    Image<std::uint8_t> selection(PixelOrganization::Gray(), kLayer);
    selection.Fill(0);
    selection.Fill(128, {3, 1, 5, 2});
    *selection.At(4, 1) = 255;
    host.document.selection = selection;
    Enter();
    ASSERT_TRUE(OVCopyMask::CopyWholeMask(*call, mask, true).Succeeded());
    EXPECT_FALSE(mask.fromTransparency || mask.coversAll);
    EXPECT_EQ(mask.pixels->rect, IntRect(3, 1, 5, 2));
    EXPECT_THAT(std::vector(mask.pixels->Row<std::uint16_t>(1).begin(), mask.pixels->Row<std::uint16_t>(1).end()),
                ElementsAre(16448, 32768));

    // Reading as bytes undoes the widening, 16448 back to 128. Four bytes per channel are refused,
    // and so is a block that reaches beyond the mask's rectangle.
    EXPECT_TRUE(service.ReadMaskPixels(RequestFor<msgReadScaledMaskPixels>({3, 1, 5, 2}, 1), mask));
    EXPECT_THAT(std::vector(buffer.GetAddress(), buffer.GetAddress() + 2), ElementsAre(128, 255));
    EXPECT_FALSE(service.ReadMaskPixels(RequestFor<msgReadScaledMaskPixels>({3, 1, 5, 2}, 4), mask));
    EXPECT_FALSE(service.ReadMaskPixels(RequestFor<msgReadScaledMaskPixels>(kLayer, 2), mask));
}

TEST_F(InsideTheHost, ReadsSampledAndNarrowed)
{
    // The block is in coordinates of the reduced image. With a step of 2, its one pixel at column
    // 1, row 2 is the layer's pixel at column 2, row 4, and the layer's first two channels hold
    // just those numbers.
    auto request = RequestFor<msgReadScaledInputPixels>({1, 2, 2, 3}, 2);
    request.layout = {0, 3, 1};
    request.step = 2;
    ASSERT_EQ(service.ReadInputPixels(*call, request), 0);
    const auto* samples = reinterpret_cast<const std::uint16_t*>(buffer.GetAddress());
    EXPECT_THAT(std::vector(samples, samples + 4), ElementsAre(2, 4, 16384, 32768));

    // Narrowing scales by 255 / 32768 and rounds: 2 and 4 vanish to 0, 16384 gives 127.5 and so
    // 128, and 32768 gives 255.
    request.bytesPerChannel = request.asBytes = 1;
    ASSERT_EQ(service.ReadInputPixels(*call, request), 0);
    EXPECT_THAT(std::vector(buffer.GetAddress(), buffer.GetAddress() + 4), ElementsAre(0, 0, 128, 255));

    std::shared_ptr<Image<std::uint16_t>> half;
    ASSERT_TRUE(ReadEntireCurrentLayer(*call, half, 2).Succeeded());
    EXPECT_EQ(half->rect, IntRect(0, 0, 4, 3));
    EXPECT_EQ(*half->At(3, 2), 6);

    // The service hands the host's refusal on unchanged, whereas the layer copy translates it: a
    // cancellation, -128, becomes 1, and 5 becomes -1.
    for (const auto& [refusal, result] : {std::pair(-128, 1), {-12100, -108}, {5, -1}}) {
        host.onPixelRequest = [code = HostResult(refusal)](auto&) { return code; };
        EXPECT_EQ(service.ReadInputPixels(*call, request), refusal);
        EXPECT_EQ(ReadEntireCurrentLayer(*call, half, 1).code, result);
    }
    EXPECT_EQ(half->rect, IntRect(0, 0, 4, 3));
}

TEST_F(InsideTheHost, LeavesTheLayerRequestInTheRecord)
{
    // The shared copy puts back the rate that the record had; the others keep the rate of their factor.
    record->inputRate = 3 * kHostFixedOne;
    std::shared_ptr<Image<std::uint16_t>> shared;
    // Columns 1 and 2 of row 1 at factor 2 are the layer's columns 2 and 4 of row 2, hence the
    // pairs 2, 2 and 4, 2. The requested rectangle stays in the record, though the rate does not.
    ASSERT_TRUE(ReadCurrentLayer<std::uint16_t>(*call, {1, 1, 3, 2}, shared, 2).Succeeded());
    EXPECT_EQ(record->inputRate, 3 * kHostFixedOne);
    EXPECT_THAT(shared->Row(1), ElementsAre(2, 2, 16384, 32768, 4, 2, 16384, 32768));
    EXPECT_EQ(VRectToIntRect(record->bigDocument->inRect), IntRect(1, 1, 3, 2));

    host.onPixelRequest = [](auto&) { return HostError::UserCancelled; };
    EXPECT_EQ(ReadCurrentLayer<std::uint16_t>(*call, {1, 1, 3, 2}, shared, 0.5).code, 1);
    EXPECT_EQ(record->inputRate, 3 * kHostFixedOne);
    EXPECT_EQ(ReadCurrentLayer<std::uint16_t>(*call, {0, 0, 1, 1}, 1), nullptr);
    host.onPixelRequest = {};

    // A factor below 1 does not enlarge: the rate stays at one, and the pixels are the layer's own
    // columns 2 and 3 of row 2.
    const auto copy = ReadCurrentLayer<std::uint16_t>(*call, {2, 1, 4, 3}, 0.5);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(record->inputRate, kHostFixedOne);
    EXPECT_THAT(copy->Row(2), ElementsAre(2, 2, 16384, 32768, 3, 2, 16384, 32768));
    EXPECT_EQ(copy->organization.colorSpace, ColorSpaceId::Unspecified);
    EXPECT_EQ(ReadCurrentLayer<std::uint8_t>(*call, {2, 1, 4, 3}, 1), nullptr) << "the document has 16 bits";

    const auto whole = ReadCurrentLayer<std::uint16_t>(*call);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->rect, kLayer);

    // Only the input is asked for: an empty mask request at the origin, not at the filtered area's corner.
    record->filterRect = {2, 3, 6, 8};
    const OVImageBuffer planes = Read_Layer(*call, {0, 0, 2, 2}, 2);
    EXPECT_EQ(record->inputRate, 2 * kHostFixedOne);
    EXPECT_EQ(planes.pixelStep, 4);
    const BigDocumentRecord& geometry = *record->bigDocument;
    EXPECT_EQ(
        std::tie(geometry.maskRect.top, geometry.maskRect.left, geometry.maskRect.bottom, geometry.maskRect.right),
        std::make_tuple(0, 0, 0, 0));
}

TEST_F(InsideTheHost, WritesOnlyBlocksThatSuitTheLayer)
{
    // Bytes of 1 make every 16-bit sample 0x0101, that is 257.
    std::ranges::fill(buffer.Bytes(), 1);
    auto sound = RequestFor<msgWriteOutputPixels>({1, 0, 3, 1}, 2);
    sound.colorChannels = 3;

    // Each fault spoils one thing in a request that is otherwise sound. Six rows still lie within
    // the layer, but at two pixels of three 16-bit samples they need 72 bytes, more than the
    // buffer's 64; the last block is inverted on both axes.
    const std::function<void(msgWriteOutputPixels&)> faults[] = {
        [](auto& r) { r.bytesPerChannel = 1; }, [](auto& r) { r.colorChannels = 1; },
        [](auto& r) { r.rowBytes = 66; },       [](auto& r) { r.block.bottom = 6; },
        [](auto& r) { r.block.right = -5; },    [](auto& r) { r.block = {7, 9, 0, 1}; },
    };
    for (const auto& introduceFault : faults) {
        auto request = sound;
        introduceFault(request);
        EXPECT_NE(service.WriteOutputPixels(*call, request), 0) << &introduceFault - faults;
    }
    const auto* row = record->result.At<std::uint16_t>(1, 0);
    EXPECT_EQ(row[0], 1);

    // Only the colours of columns 1 and 2 change; their opacity, 0 and 32768, and the 3 of the
    // next pixel stay.
    ASSERT_EQ(service.WriteOutputPixels(*call, sound), 0);
    EXPECT_THAT(std::vector(row, row + 9), ElementsAre(257, 257, 257, 0, 257, 257, 257, 32768, 3));
}

TEST_F(InsideTheHost, ConvertsColoursByFormulaWhenTheHostCannot)
{
    // Each formula writes the components of its result space and leaves the others as they were.
    using enum HostColorSpace;
    // A 7 in a result marks a component that the formula left alone. From CMYK to RGB, each ink is
    // scaled by the fourth component, as 128 * 128 / 255 gives 64; to gray, the fourth component
    // is taken by itself.
    const struct {
        HostColorSpace from;
        HostColor in;
        HostColorSpace to;
        HostColor out;
    } cases[] = {
        {RGB, {30, 60, 90}, Gray, {60, 7, 7, 7}},       {CMYK, {255, 128, 0, 128}, RGB, {128, 64, 0, 7}},
        {CMYK, {1, 2, 3, 4}, Gray, {4, 7, 7, 7}},       {Gray, {200}, CMYK, {0, 0, 0, 200}},
        {Gray, {200}, RGB, {200, 200, 200, 7}},         {RGB, {10, 20, 30, 40}, RGB, {10, 20, 30, 40}},
        {Lab, {10, 20, 30, 40}, RGB, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        HostColor out{7, 7, 7, 7};
        Convert_Color(*call, c.from, c.in, c.to, out);
        EXPECT_EQ(out, c.out) << &c - cases;
    }

    std::array<std::uint16_t, 4> pixel{};
    // With g as the gray, the three inks follow 0.4 + 0.6g, 0.5 + 0.5g and 0.5 + 0.5g, and the
    // fourth channel is g. At 0 the first ink is 13107 of 32768; at 2.0, further down, it is 1.6.
    GrayFramebuffer<std::uint16_t>(*call, pixel.data(), PixelOrganization(ColorModel::CMYK, 4), 0);
    EXPECT_THAT(pixel, ElementsAre(13107, 16384, 16384, 0));
    GrayFramebuffer<std::uint16_t>(*call, pixel.data(), PixelOrganization(ColorModel::CMYK, 4), 32768);
    EXPECT_THAT(pixel, ElementsAre(32768, 32768, 32768, 32768));

    // Floating samples beyond full scale are kept as computed.
    std::array<float, 4> deep{};
    GrayFramebuffer<float>(*call, deep.data(), PixelOrganization(ColorModel::CMYK, 4), 2.0f);
    EXPECT_THAT(deep, ElementsAre(1.6f, 1.5f, 1.5f, 2.0f));
    EXPECT_TRUE(ProcessPickColor(*call, {}).failed);
}

TEST_F(InsideTheHost, AsksTheHostOnceWhetherItMakesGrayInk)
{
    // The answer is kept for the process, for each kind of sample; no other test asks with bytes.
    static bool askedBefore = false;
    if (std::exchange(askedBefore, true))
        GTEST_SKIP() << "the host's answer for byte samples is known from this test's first run";
    // A host that converts gray to CMYK as its own presses would: ink 255 - gray / 2 for each colour.
    int calls = 0;
    record->colorServices = [&](ColorServicesInfo& info) {
        ++calls;
        if (info.sourceSpace != HostColorSpace::Gray || info.resultSpace != HostColorSpace::CMYK)
            return HostError::BadParameter;
        // The fourth component carries a bit above the byte, 0x100 | 100 being 356; the pixel must
        // still get 100.
        const auto ink = static_cast<std::int16_t>(255 - info.components[0] / 2);
        info.components = {ink, ink, ink, static_cast<std::int16_t>(0x100 | info.components[0])};
        return HostError::None;
    };

    const PixelOrganization cmyk(ColorModel::CMYK, 4);
    std::array<std::uint8_t, 4> pixel{};
    // The first pixel costs two calls, one to learn what the host can do and one to convert. RGB
    // costs none, and a later CMYK pixel costs one.
    GrayFramebuffer<std::uint8_t>(*call, pixel.data(), cmyk, 100);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(pixel, ElementsAre(205, 205, 205, 100));

    std::array<std::uint8_t, 3> rgb{};
    GrayFramebuffer<std::uint8_t>(*call, rgb.data(), PixelOrganization::RGB(), 9);
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(rgb, ElementsAre(9, 9, 9));

    GrayFramebuffer<std::uint8_t>(*call, pixel.data(), cmyk, 255);
    EXPECT_EQ(calls, 3);
    EXPECT_THAT(pixel, ElementsAre(128, 128, 128, 255));
}

TEST_F(InsideTheHost, GivesAPickedColourAsRgbWhereTheApplicationCannotTakeItsSpace)
{
    using enum HostColorSpace;
    const struct {
        int chosen;
        bool converted;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {6, true}, {7, false}};
    for (const auto& [chosen, converted] : cases) {
        std::vector<ColorServicesInfo> calls;
        record->colorServices = [&](ColorServicesInfo& info) {
            calls.push_back(info);
            // The first call is the picker and answers with the space of this case. A second is
            // the conversion, which keeps the space it was asked for.
            info.resultSpace = calls.size() == 1 ? static_cast<HostColorSpace>(chosen) : info.resultSpace;
            info.components = {1, 2, 3, 4};
            return HostError::None;
        };
        const msgPickColor reply = ProcessPickColor(*call, {});
        EXPECT_FALSE(reply.failed);
        ASSERT_EQ(calls.size(), converted ? 2u : 1u) << chosen;
        EXPECT_EQ(calls[0].selector, ColorServicesInfo::Selector::Choose);
        const int space = converted ? 0 : chosen;
        EXPECT_EQ(reply.colorMode, int(ColorServicesSpaceToPixelOrgSpace(static_cast<HostColorSpace>(space))));
        if (converted) {
            EXPECT_EQ(calls[1].sourceSpace, static_cast<HostColorSpace>(chosen));
            EXPECT_EQ(calls[1].resultSpace, RGB);
        }
    }
}

TEST_F(InsideTheHost, KnowsWhileTheHostsPickerIsUp)
{
    // Asked before the recording callback is installed, so that no question about conversion can
    // add to `seen`, which must hold the picker's call alone.
    Host_Can_Convert_Colors(*call, HostColorSpace::RGB, HostColorSpace::RGB);
    std::vector<bool> seen;
    record->colorServices = [&](ColorServicesInfo& info) {
        seen.push_back(IsHostColorPickerUp());
        info.resultSpace = HostColorSpace::RGB;
        return HostError::None;
    };
    EXPECT_FALSE(ProcessPickColor(*call, {}).failed);
    EXPECT_THAT(seen, ElementsAre(true));
    EXPECT_FALSE(IsHostColorPickerUp());
}

TEST_F(InsideTheHost, ConvertsAndCorrectsBlocks)
{
    // Wider than a 16-bit coordinate can reach. The mean of 9, 9 and 9 is 9, so exactly one 9 per
    // pixel must remain.
    Image<std::uint8_t> wide(PixelOrganization::RGB(true), {0, 0, 70000, 1});
    wide.Fill(9);
    ASSERT_TRUE(ConvertByteImageColorSpace(*call, wide, PixelOrganization::Gray()).Succeeded());
    EXPECT_EQ(std::ranges::count(wide.Row(0), 9), 70000);
    EXPECT_FALSE(ConvertByteImageColorSpace(*call, wide, PixelOrganization::RGB()).Succeeded());

    // The expected bytes follow from a correction that turns v into 255 - v: the first pixel
    // becomes 255, 254, 253 with a mean of 254, the second 252, 251, 250 with a mean of 251.
    std::iota(buffer.Bytes().begin(), buffer.Bytes().end(), 0);
    msgColorCorrect correction;
    correction.block = WireRect::From({0, 0, 2, 1});
    correction.sourceBufferName.Set(buffer.FullName());
    ASSERT_EQ(ProcessColorCorrect(*call, correction), 0);

    auto conversion = RequestFor<msgConvertByteImageColorSpace>({0, 0, 2, 1}, 1);
    conversion.layout = {0, 3, 0};
    conversion.targetLayout = {4, 1, 0};
    ASSERT_EQ(ProcessConvertByteImageColorSpace(*call, conversion), 0);
    EXPECT_THAT(std::vector(buffer.GetAddress(), buffer.GetAddress() + 2), ElementsAre(254, 251));
}

TEST_F(InsideTheHost, StepsThatNeedNoApplication)
{
    HostResult result = 77;
    FilterHandleSelector(FilterSelector::About, nullptr, &result);
    EXPECT_EQ(result, 77);
    FilterHandleSelector(FilterSelector::Prepare, record.get(), &result);
    EXPECT_EQ(record->maxSpace, 52'428'800);

    record->imageMode = HostImageMode::Lab48;
    FilterHandleSelector(FilterSelector::Start, record.get(), &result);
    EXPECT_EQ(result, -1);
    // The mode is still Lab48, so 1 in place of -1 shows that the missing abort callback is
    // noticed first.
    record->testAbort = {};
    FilterHandleSelector(FilterSelector::Start, record.get(), &result);
    EXPECT_EQ(result, 1);
}

TEST_F(InsideTheHost, ReadsTheFloatingSelectionFromTheSixteenBitGeometry)
{
    // The 32-bit geometry says otherwise, so that reading it would show.
    record->isFloating = false;
    record->filterRect = {1, 2, 5, 7};
    record->bigDocument->filterRect = {0, 0, 6, 8};
    EXPECT_EQ(Actual_Image_Size(*call), IntRect(0, 0, 8, 6));
    EXPECT_EQ(Actual_Filter_Rect(*call), IntRect(2, 1, 7, 5));

    // When floating, the filtered area starts at `floatCoord` and has the size in `imageSize`:
    // from column 5 and row -2, four columns and three rows reach 9 and 1.
    record->isFloating = true;
    record->imageSize = {3, 4};
    record->wholeSize = {20, 30};
    record->floatCoord = {-2, 5};
    record->bigDocument->floatCoord = {9, 9};
    EXPECT_EQ(Actual_Image_Size(*call), IntRect(0, 0, 30, 20));
    EXPECT_EQ(Actual_Filter_Rect(*call), IntRect(5, -2, 9, 1));
}

TEST_F(InsideTheHost, MakesATextHandleEvenWhenItCannotBeFilled)
{
    const HostHandle handle = HostCString2Handle(*call, "abc");
    EXPECT_THAT(BytesOfHandle(*call, handle), ElementsAre('a', 'b', 'c', 0));
    HostDisposeHandle(*call, handle);

    // A host whose handles cannot be locked, and one without handles.
    struct Unlockable : StandInMemory {
        std::uint8_t* Lock(HostHandle) override { return nullptr; }
    } unlockable;
    // A handle is disposed of through the callbacks that made it, so each disposal comes before
    // the next change of `handleProcs`.
    record->handleProcs = &unlockable;
    const HostHandle empty = HostCString2Handle(*call, "abc");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(HostGetHandleSize(*call, empty), 4);
    EXPECT_TRUE(BytesOfHandle(*call, empty).empty());
    HostDisposeHandle(*call, empty);

    record->handleProcs = nullptr;
    EXPECT_FALSE(HostHandleProcsAvailable(record->handleProcs));
    EXPECT_EQ(HostCString2Handle(*call, "abc"), nullptr);
}

TEST_F(InsideTheHost, DescribesTheLayerAsTheHostDeliversIt)
{
    EXPECT_EQ(ICCProfileSize(*call), 0);
    PixelOrganization layout = InputOrganization(*call);
    EXPECT_EQ(layout.colorSpace, ColorSpaceId::Unspecified);
    EXPECT_EQ(layout.Channels(), 4);

    host.document.profile = {1, 2, 3};
    Enter();
    EXPECT_EQ(ICCProfileSize(*call), 3);
    layout = InputOrganization(*call);
    EXPECT_EQ(layout.colorSpace, ColorSpaceId::Embedded);
    EXPECT_THAT(*layout.iccProfile, ElementsAre(1, 2, 3));
    EXPECT_EQ(InputOrganizationWithLayerMask(*call).colorSpace, ColorSpaceId::Unspecified);

    // A host that reports no planes: the colours are guessed from the mode, and there is no transparency.
    record->inPlanes = record->outPlanes = {};
    record->planes = 0;
    record->imageMode = HostImageMode::CMYK;
    EXPECT_EQ(ColorChannels(*call), 4);
    EXPECT_FALSE(InOpacity(*call) || HasOpacity(*call));

    // Each 16-bit component keeps its high byte, without rounding: 0x12ff gives 0x12, not 0x13.
    record->foreground = {0x12ff, 0x3400, 0xfe01};
    std::uint8_t red = 0, green = 0, blue = 0;
    GetForegroundColor(*call, red, green, blue);
    EXPECT_THAT((std::array{red, green, blue}), ElementsAre(0x12, 0x34, 0xfe));
}
