/*
 * Checks how a texture layer is read from text and written back, reset, and marked for loading. A
 * layer's text is a list of fields joined by a separator, and it can be read as one string or
 * taken from the front of a longer list. Reading works on an existing layer, so the tests start
 * from one with unusual values to see what is replaced and what is kept.
 */
#include "look/overlay/SingleLayer.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// Blanks stand for the separator, so a leading blank means an empty file name.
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
        // Nine fields are enough to be read, and the last four then fall back to 0 0 0 1 even
        // though the layer held 1 1 1 2. Twelve fields give the same fallback, since those four
        // count only when all thirteen are there. Eight fields or an empty text change nothing,
        // unreadable numbers become 0, and a flag of 2 is written as 1.
        SingleLayer layer = TextureLayer::Parse(Fields(before));
        TextureLayer::FromString(layer, Fields(text));
        EXPECT_EQ(TextureLayer::ToString(layer), Fields(expected)) << text;
    }
}

TEST(SingleLayer, AResetLayerHasTheDefaults)
{
    SingleLayer layer = TextureLayer::Parse(Fields("a.png 3 1 0.5 0 1 1 7 8 1 1 1 2"));
    layer.texture = std::make_shared<OVImageBuffer>();
    layer.textureLoaded = true;
    TextureLayer::Reset(layer);
    EXPECT_EQ(TextureLayer::ToString(layer), Fields(" 0 0 1 1 0 0 0 0 0 0 0 1"));
    EXPECT_FALSE(layer.textureLoaded);
    EXPECT_FALSE(layer.texture);
}

TEST(SingleLayer, FieldsAreReadFromTheFrontOfAListAndTakenOffIt)
{
    QStringList fields{"kept"};
    TextureLayer::AppendFields(TextureLayer::Parse(Fields("a.png 3 1 0.5 0 1 1 7 8 1 1 1 2")), fields);
    fields << Fields("b.png 1 0 1 1 0 0 0 0").split("*^*");
    fields.removeFirst();
    // Thirteen appended fields plus nine, after the leading entry is removed.
    ASSERT_EQ(fields.size(), 22);

    SingleLayer first;
    SingleLayer second;
    TextureLayer::ParseFields(first, fields, 13);
    TextureLayer::ParseFields(second, fields, 9);
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_EQ(TextureLayer::ToString(first), Fields("a.png 3 1 0.5 0 1 1 7 8 1 1 1 2"));
    EXPECT_EQ(TextureLayer::ToString(second), Fields("b.png 1 0 1 1 0 0 0 0 0 0 0 1"));

    // A list shorter than the count, or a count of too few fields, reads nothing and takes nothing.
    fields = Fields("c.png 1 0 1 1 0 0 0 0").split("*^*");
    // The list holds nine fields: too few for a count of 13, while a count of 8 is itself below
    // the least that can be read.
    TextureLayer::ParseFields(first, fields, 13);
    TextureLayer::ParseFields(first, fields, 8);
    EXPECT_EQ(fields.size(), 9);
    EXPECT_EQ(first.fileName, "a.png");
}

TEST(SingleLayer, OnlyAnotherFileNameMarksTheTextureAsNotLoaded)
{
    SingleLayer layer = TextureLayer::Parse(Fields("a.png 0 0 1 1 0 0 0 0"));
    layer.texture = std::make_shared<OVImageBuffer>();
    layer.textureLoaded = true;
    // The other fields change here but the name does not, so the texture still counts as loaded.
    // Names are compared with their case, as A.png shows below.
    TextureLayer::FromString(layer, Fields("a.png 2 0 1 1 0 0 0 0"));
    TextureLayer::SetFileName(layer, "a.png");
    EXPECT_TRUE(layer.textureLoaded);
    TextureLayer::SetFileName(layer, "A.png");
    EXPECT_FALSE(layer.textureLoaded);

    layer.textureLoaded = true;
    TextureLayer::FromString(layer, Fields("b.png 2 0 1 1 0 0 0 0"));
    EXPECT_FALSE(layer.textureLoaded);
    EXPECT_TRUE(layer.texture); // Until the next load replaces it.
}

} // namespace
