#include "look/overlay/SingleLayer.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

QString Fields(const char* separatedByBlanks)
{
    return QString(separatedByBlanks).replace(' ', "*^*");
}

TEST(SingleLayer, TextsAreReadOverTheLayerAndWrittenBackInFull)
{
    const char* const before = "old.png 3 1 0.5 0 1 1 7 8 1 1 1 2";
    const std::pair<const char*, const char*> cases[] = {
        {"dust6_rgb.jpg 2 0 0.2 0 0 0 0 0 0 0 0 1.0", "dust6_rgb.jpg 2 0 0.2 0 0 0 0 0 0 0 0 1"},
        {"a 12 5 1 1 0 1 0.25 -3", "a 12 5 1 1 0 1 0.25 -3 0 0 0 1"},
        {"a 1 0 1 1 0 0 0 0 1 1 1", "a 1 0 1 1 0 0 0 0 0 0 0 1"},
        {"a 1 0 1 2 1 0 0 0 0 1 0 1.5 more", "a 1 0 1 1 1 0 0 0 0 1 0 1.5"},
        {"a x 0 x x 0 0 0 0 1 0 0 x", "a 0 0 0 0 0 0 0 0 1 0 0 0"},
        {"a 1 0 1 1 0 0 0", before},
        {"", before},
    };
    for (const auto& [text, expected] : cases) {
        SingleLayer layer = TextureLayer::Parse(Fields(before));
        TextureLayer::FromString(layer, Fields(text));
        EXPECT_EQ(TextureLayer::ToString(layer), Fields(expected)) << text;
    }
}

TEST(SingleLayer, OnlyAnotherFileNameDropsTheTexture)
{
    SingleLayer layer = TextureLayer::Parse(Fields("a.png 0 0 1 1 0 0 0 0"));
    layer.texture = std::make_shared<OVImageBuffer>();
    TextureLayer::FromString(layer, Fields("a.png 2 0 1 1 0 0 0 0"));
    EXPECT_TRUE(layer.texture);
    TextureLayer::SetFileName(layer, "A.png");
    EXPECT_FALSE(layer.texture);
}

} // namespace
