/*
 * Saves six look values to a photograph's .xmp sidecar, turns numbers in it to nan or infinity,
 * and checks that a fresh item reads each spoiled key as the registry's default, even when only
 * one component of a colour or a point is spoiled.
 */
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/filter/LookKeys.h"
#include "support/LookTest.h"
#include "support/Photographs.h"

namespace {

using SidecarValuesTest = LookTest;

TEST_F(SidecarValuesTest, NumbersThatAreNotFiniteReadAsTheKeysDefault)
{
    const QString path = WritePhotograph("IMG.jpg");
    const struct {
        FourCC key;
        QString written, edited; ///< as the program writes it, then as another program changed it
    } values[] = {
        {Key::DyeColor1, "RGB: 11 22 33 ", "RGB: nan nan nan "},
        {Key::Ink2Color, "RGB: 44 55 66 ", "RGB: -inf 55 66 "},
        {Key::VignetteCenter, "0.2875 0.7125", "0.2875 inf"},
        {Key::Exposure, "1.4375", "nan"},
        {Key::VignetteAmount, "-43", "-inf"},
        {Key::HalationSpread, "12.8125", "inf"},
    };
    {
        // This item lives only in the block, so the second reading starts from the file and not
        // from values held in memory.
        ImageMediaItem item(path);
        ASSERT_TRUE(MetaDataIO::ParseInto(item));
        for (const auto& value : values)
            item.SetValue(value.key, value.written);
        ASSERT_TRUE(MetaDataIO::WriteMetadata(item));
    }
    QByteArray sidecar = ReadFile(path + ".xmp");
    for (const auto& value : values) {
        // Exactly one match, so that the replacement below changes this key's value and no other.
        ASSERT_EQ(sidecar.count(value.written.toUtf8()), 1) << value.written.toStdString();
        sidecar.replace(value.written.toUtf8(), value.edited.toUtf8());
    }
    WriteFile(path + ".xmp", sidecar);

    ImageMediaItem item(path);
    ASSERT_TRUE(MetaDataIO::ParseInto(item));
    for (const auto& value : values) {
        EXPECT_EQ(item.GetRenderParams().GetValue(value.key), ParameterRegistry::DefaultOf(value.key))
            << value.edited.toStdString();
    }
}

} // namespace
