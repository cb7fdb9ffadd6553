/*
 * Checks how texture layers get from parameter text to pixels: the list's bookkeeping, the set-up
 * from parameters, the loading of textures and their application with progress. The fixture puts
 * its own texture source in place of files and records each request, so the tests see which
 * textures were asked for and how large. Layers are set up or parsed first, then loaded, then
 * applied, since applying uses the textures that loading left in the entries.
 */
#include "look/overlay/TextureLayerList.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/filter/LookKeys.h"
#include "look/overlay/TextureSource.h"
#include "ovlib/image/Image.h"
#include "support/LookTest.h"

#include <gmock/gmock.h>

namespace {

using testing::DoubleNear;
using testing::ElementsAre;

// Joins the fields of a layer's text with the separator "*^*": "/grey 2" becomes "/grey*^*2". Each
// blank counts, so two in a row would make an empty field.
QString Fields(const char* separatedByBlanks)
{
    return QString(separatedByBlanks).replace(' ', "*^*");
}

/// Grey textures of the size asked for, of files named "/grey".
class TextureLayers : public LookTest {
protected:
    TextureLayers()
    {
        SetTextureSource([this](const QString& path, QSize size, const MediaParams&, int) {
            // Recorded before the path is checked, so a request for a missing file counts too.
            requests.emplace_back(path, size);
            if (path != "/grey")
                return std::shared_ptr<OVImageBuffer>();
            Image<std::uint16_t> texture(PixelOrganization::Gray(), {0, 0, size.width(), size.height()});
            texture.Fill(16384);
            return std::make_shared<OVImageBuffer>(texture);
        });
    }
    // The source captures this fixture, so it is replaced before the record of requests is
    // destroyed.
    ~TextureLayers() override { SetTextureSource({}); }

    std::vector<std::pair<QString, QSize>> requests;
};

struct Recorder final : ProgressUpdateSink {
    void SetProgress(double fraction) override { values.push_back(fraction); }
    std::vector<double> values;
};

} // namespace

TEST_F(TextureLayers, TheListKeepsEveryEntryAndTheCurrentOne)
{
    TextureLayerList list;
    EXPECT_EQ(list.CurrentIndex(), -1);
    list.AddDefaultLayer();
    list.AddDefaultLayer();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.CurrentIndex(), 1);
    EXPECT_EQ(TextureLayer::ToString(*list.At(1)), Fields(" 0 0 1 1 0 0 0 0 0 0 0 1"));

    // A weak pointer does not keep the entry alive, so it expires only if Clear() drops the last
    // owner.
    const std::weak_ptr<SingleLayer> held = list.At(0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_TRUE(held.expired());
}

TEST_F(TextureLayers, TheSetUpFillsTheEntriesOfBothListsEnabledOrNot)
{
    MediaParams params;
    params.SetValue(Key::TexturesLayer, Fields("/grey 2 0 0.5 1 0 0 0 0 0 0 0 2"));
    TextureLayerList textures;
    TextureLayerList border;
    SetUpOverlayLayers(textures, border, params);
    ASSERT_EQ(textures.Count(), 2);
    ASSERT_EQ(border.Count(), 1);
    EXPECT_EQ(
        TextureLayer::ToString(*textures.At(0)),
        TextureLayer::ToString(TextureLayer::Parse(ParameterRegistry::DefaultOf(Key::LightLeakLayer).toString())));
    EXPECT_EQ(textures.At(1)->fileName, "/grey");
    EXPECT_FALSE(border.At(0)->enabled);

    // A layer with zoom 2 asks for twice the picture; disabled layers ask for nothing.
    TextureLayerList::LoadTextures({&textures, &border}, {0, 0, 1000, 600}, params, 1);
    EXPECT_THAT(requests, ElementsAre(std::pair(QString("/grey"), QSize(2000, 1200))));
    EXPECT_TRUE(textures.At(1)->textureLoaded);

    // The next set-up keeps the entries and their texture while the file stays the same; a file that cannot be read
    // switches its layer off.
    const std::shared_ptr<SingleLayer> entry = textures.At(1);
    params.SetValue(Key::LightLeakLayer, Fields("/missing 2 1 1 1 0 0 0 0 0 0 0 1"));
    SetUpOverlayLayers(textures, border, params);
    TextureLayerList::LoadTextures({&textures, &border}, {0, 0, 1000, 600}, params, 1);
    EXPECT_EQ(textures.At(1), entry);
    // One request for /grey and one for /missing: the second load did not ask for /grey again.
    EXPECT_EQ(requests.size(), 2U);
    EXPECT_FALSE(textures.At(0)->enabled);
    EXPECT_FALSE(textures.At(0)->textureLoaded);
}

TEST_F(TextureLayers, EachLayerReportsWithinItsShareAndADisabledOneLeavesItsShareOut)
{
    MediaParams params;
    TextureLayerList list;
    for (int i = 0; i < 3; ++i) {
        list.AddDefaultLayer();
        TextureLayer::FromString(*list.At(i), Fields("/grey 2 0 1 1 0 0 0 0 0 0 0 1"));
    }
    list.At(1)->enabled = false;
    list.LoadTextures({0, 0, 4, 4}, params, 1);

    Recorder recorder;
    // Three layers share 0.4 to 1, so each has 0.2: the first reports over 0.4 to 0.6, the
    // disabled one would have 0.6 to 0.8, and the last covers 0.8 to 1.
    ProgressRange range(&recorder, 0.4, 1);
    Image<float> tile(PixelOrganization::Gray(), {0, 0, 4, 4});
    tile.Fill(0);
    list.ApplyAll({0, 0, 4, 4}, range, tile, 1, 0, 0.5F, 0.5F);
    EXPECT_THAT(recorder.values, ElementsAre(DoubleNear(0.4, 1e-12), DoubleNear(0.46, 1e-12), DoubleNear(0.52, 1e-12),
                                             DoubleNear(0.6, 1e-12), DoubleNear(0.8, 1e-12), DoubleNear(0.86, 1e-12),
                                             DoubleNear(0.92, 1e-12), DoubleNear(1, 1e-12)));
    EXPECT_FLOAT_EQ(*tile.At(1, 1), 0.75F); // Two screens of a half grey.

    // An empty list reports nothing, not even the end of the range, so the count stays at eight.
    TextureLayerList().ApplyAll({0, 0, 4, 4}, range, tile, 1, 0, 0.5F, 0.5F);
    EXPECT_EQ(recorder.values.size(), 8U);
}
