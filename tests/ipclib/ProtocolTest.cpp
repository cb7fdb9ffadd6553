#include "ipclib/ClientProxy.h"
#include "ipclib/ParameterBlob.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> FromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return {bytes.begin(), bytes.end()};
}

template <typename Record, typename Field>
std::ptrdiff_t OffsetOf(Field Record::*field)
{
    const Record record;
    return reinterpret_cast<const char*>(&(record.*field)) - reinterpret_cast<const char*>(&record);
}

} // namespace

TEST(Protocol, FieldsKeepTheirPlaces)
{
    const std::pair<std::ptrdiff_t, int> offsets[] = {
        {OffsetOf(&msgSendEnvironment::newLayerOutputAvailable), 8},
        {OffsetOf(&msgSendEnvironment::playedBackInAction), 16},
        {OffsetOf(&msgSendEnvironment::foreground), 26},
        {OffsetOf(&msgSendOneImage::documentName), 11},
        {OffsetOf(&msgSendOneImage::layerArea), 524},
        {OffsetOf(&msgSendOneImage::profileBufferName), 575},
        {OffsetOf(&msgReadScaledInputPixels::rowBytes), 28},
        {OffsetOf(&msgReadScaledInputPixels::bufferName), 43},
        {OffsetOf(&msgReadScaledMaskPixels::reopen), 22},
        {OffsetOf(&msgReadScaledMaskPixels::bufferName), 44},
        {OffsetOf(&msgWriteOutputPixels::reopen), 73},
        {OffsetOf(&msgGetNewLayerParametersResponse::layerName), 71},
        {OffsetOf(&msgConvertByteImageColorSpace::bufferName), 42},
    };
    for (const auto& [actual, expected] : offsets)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ((std::bit_cast<std::array<int, 4>>(WireRect::From({1, 2, 100, 50}))), (std::array{1, 100, 2, 50}));
}

TEST(ParameterBlob, HasAFixedByteForm)
{
    const SettingsMap settings{
        {FourCC{"Ijkl"}, 2.5}, {FourCC{"Abcd"}, QString("x")}, {FourCC{"Efgh"}, true}, {FourCC{0x80000000u}, -2}};
    const auto blob = FromHex("00000080 04000000 02 feffffff"
                              "64636241 02000000 00 7800"
                              "68676645 04000000 03 01000000"
                              "6c6b6a49 08000000 01 0000000000000440");
    EXPECT_EQ(FlattenParameters(settings), blob);
    EXPECT_EQ(UnflattenParameters(blob), settings);
}

TEST(ParameterBlob, ReadingStopsAtTheFirstDamagedEntry)
{
    const QByteArray good = "01000000 04000000 02 07000000";
    const QByteArray later = "03000000 04000000 02 07000000";
    const std::pair<const char*, std::size_t> cases[] = {
        {"02000000 f7ffffff 00", 1},          // A negative length.
        {"02000000 ffffff7f 00", 1},          // Beyond the end.
        {"02000000 04000000 01 00000000", 1}, // A short double.
        {"02000000 01000000 03 01", 1},       // A short bool.
        {"02000000 64000000 05", 2},          // An unknown type has no payload.
        {"02000000 01000000 00 41", 3},       // A text without its zero.
    };
    for (const auto& [entry, count] : cases)
        EXPECT_EQ(UnflattenParameters(FromHex(good + entry + later)).size(), count) << entry;
}
