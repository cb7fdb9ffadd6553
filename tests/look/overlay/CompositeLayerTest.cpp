/*
 * Checks how TextureLayer::Composite lays a texture over a picture: blending, opacity, turning,
 * flipping, zooming, the protected area and progress reports. The helpers build small textures and
 * tiles with known values, so the expected results can be worked out by hand. Composite changes
 * the tile in place, and the tile may cover just a part of the picture rectangle passed with it.
 * The last two tests ask TexturePlacement directly for its protection factors, one row at a time.
 */
#include "look/overlay/CompositeLayer.h"

#include "ovlib/image/Image.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::FloatNear;

// T sets the size of a sample, so it has to match the type later used to read the image. The pixel
// must not list more values than the layout has channels, or the copy would run into the next
// pixel.
template <typename T>
OVImageBuffer Filled(const PixelOrganization& layout, const IntRect& rect, std::initializer_list<T> pixel)
{
    OVImageBuffer image(layout, rect, sizeof(T));
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            std::ranges::copy(pixel, image.At<T>(x, y));
    }
    return image;
}

// The layer owns its own copy of the texture, and its other settings keep their defaults until a
// test changes them.
SingleLayer LayerOf(const OVImageBuffer& texture)
{
    SingleLayer layer;
    layer.texture = std::make_shared<OVImageBuffer>(texture);
    return layer;
}

/// A texture whose pixels are numbered row by row, from 1.
SingleLayer Numbered(int width, int height)
{
    Image<std::uint16_t> texture(PixelOrganization::Gray(), {0, 0, width, height});
    for (int i = 0; i < width * height; ++i)
        *texture.At(i % width, i / width) = std::uint16_t(i + 1);
    return LayerOf(texture);
}

/// The numbers that a picture shows, each of its pixels composited as a tile of its own.
std::vector<int> Shown(const SingleLayer& layer, int width, int height)
{
    // With one tile per pixel, a result can be right only if the placement follows the picture
    // rectangle and not the tile. The tile starts at 0 and 16-bit textures count 32768 as 1, so
    // multiplying by 32768 brings the texture's number back.
    std::vector<int> numbers;
    for (int i = 0; i < width * height; ++i) {
        const int x = i % width, y = i / width;
        OVImageBuffer tile = Filled(PixelOrganization::Gray(), {x, y, x + 1, y + 1}, {0.F});
        ProgressRange unreported;
        TextureLayer::Composite(layer, {0, 0, width, height}, tile, unreported, 1, 0, 0.5F, 0.5F);
        numbers.push_back(int(*tile.At<float>(x, y) * 32768));
    }
    return numbers;
}

constexpr IntRect kPixel(0, 0, 1, 1);

TEST(CompositeLayer, BlendModesAndTheirInversions)
{
    SingleLayer layer = LayerOf(Filled<std::uint16_t>(PixelOrganization::Gray(), kPixel, {24576}));
    const auto blend = [&](int code, bool invert, float picture = 0.25F) {
        layer.blendMode = BlendMode(code);
        layer.invert = invert;
        OVImageBuffer tile = Filled(PixelOrganization::RGB(true), kPixel, {picture, picture, picture, 0.4F});
        ProgressRange unreported;
        TextureLayer::Composite(layer, kPixel, tile, unreported, 1, 0, 0.5F, 0.5F);
        const float red = *tile.At<float>(0, 0);
        // The blend must treat the three colour channels alike and leave the fourth at 0.4.
        EXPECT_THAT(tile.Row<float>(0), ElementsAre(red, red, red, 0.4F));
        return red;
    };

    // The texture is 24576 / 32768 = 0.75 over a picture of 0.25. Code 1 gives the product 0.1875
    // and code 2 gives 1 - 0.25 * 0.75 = 0.8125. The values are exact in binary, which allows
    // EXPECT_EQ.
    const float expected[] = {0.75, 0.1875, 0.8125, 0.375, 0.75, 0.34375, 0.4375, 0.0625, 0.25, 0.625};
    // Each entry is the code whose plain result the inverted mode must give. Codes 0 and 8, 1 and
    // 6, 2 and 7, and 3 and 9 swap, and 5 stays itself, but 4 goes to 7 while 7 goes back to 2.
    const int inverted[] = {8, 6, 7, 9, 7, 5, 1, 2, 0, 3};
    for (int code = 0; code < 10; ++code) {
        EXPECT_EQ(blend(code, false), expected[code]) << code;
        EXPECT_EQ(blend(code, true), expected[inverted[code]]) << code;
    }
    // An unknown code leaves the picture as it is, but inverted it gives 0.25, the same as code 0
    // inverted. The picture is 0.5 here because at 0.25 the two outcomes could not be told apart.
    for (const int unknown : {12, -1}) {
        EXPECT_EQ(blend(unknown, false, 0.5F), 0.5F);
        EXPECT_EQ(blend(unknown, true, 0.5F), 0.25F);
    }
}

TEST(CompositeLayer, AlphaAndBothOpacitiesWeighAColourTextureOnGrey)
{
    SingleLayer layer = LayerOf(Filled<std::uint8_t>(PixelOrganization::RGB(true), kPixel, {255, 100, 0, 51}));
    layer.opacity = 0.5;
    layer.skipScaling = true;
    OVImageBuffer tile = Filled(PixelOrganization::Gray(), kPixel, {0.F});
    ProgressRange unreported;
    TextureLayer::Composite(layer, kPixel, tile, unreported, 0.5, 0, 0.5F, 0.5F);
    // The colour counts as grey 126 of 255, the alpha 51 / 255 is 0.2, and the two opacities of
    // 0.5 multiply to 0.25, so about 0.0247 is left.
    EXPECT_THAT(*tile.At<float>(0, 0), FloatNear(126 / 255.F * 0.2F * 0.25F, 1e-7F));

    const float before = *tile.At<float>(0, 0);
    // A CMYK texture is not blended at all: the tile keeps the value from the step above, even at
    // full opacity.
    layer = LayerOf(Filled<std::uint8_t>(PixelOrganization(ColorModel::CMYK, 4), kPixel, {9, 9, 9, 9}));
    TextureLayer::Composite(layer, kPixel, tile, unreported, 1, 0, 0.5F, 0.5F);
    EXPECT_EQ(*tile.At<float>(0, 0), before);
}

TEST(CompositeLayer, FlipsMirrorThePictureWhetherTheTextureIsTurnedOrNot)
{
    SingleLayer wide = Numbered(3, 2), upright = Numbered(2, 3);
    EXPECT_THAT(Shown(wide, 3, 2), ElementsAre(1, 2, 3, 4, 5, 6));
    // An upright texture on a wide picture is turned a quarter clockwise, so its left column, read
    // upwards as 5, 3, 1, becomes the top row. The flips below mirror the picture as shown, after
    // this turn.
    EXPECT_THAT(Shown(upright, 3, 2), ElementsAre(5, 3, 1, 6, 4, 2));
    wide.flipHorizontal = upright.flipHorizontal = true;
    EXPECT_THAT(Shown(wide, 3, 2), ElementsAre(3, 2, 1, 6, 5, 4));
    EXPECT_THAT(Shown(upright, 3, 2), ElementsAre(1, 3, 5, 2, 4, 6));
    wide.flipVertical = upright.flipVertical = true;
    EXPECT_THAT(Shown(wide, 3, 2), ElementsAre(6, 5, 4, 3, 2, 1));
    EXPECT_THAT(Shown(upright, 3, 2), ElementsAre(2, 4, 6, 1, 3, 5));

    SingleLayer column = Numbered(1, 2);
    // A square picture does not turn the upright texture but stretches it, and with Never a wide
    // picture stretches it as well.
    EXPECT_THAT(Shown(column, 2, 2), ElementsAre(1, 1, 2, 2));
    column.autoRotateMode = AutoRotateMode::Never;
    EXPECT_THAT(Shown(column, 4, 2), ElementsAre(1, 1, 1, 1, 2, 2, 2, 2));
}

TEST(CompositeLayer, ZoomIsAboutTheMiddleAndRepeatsTheEdges)
{
    SingleLayer layer = Numbered(4, 1);
    layer.zoom = 2;
    // At zoom 2 only the middle half is visible, each pixel twice. At 0.5 the texture fills the
    // four middle pixels of eight, and its first and last pixels are repeated outwards.
    EXPECT_THAT(Shown(layer, 4, 1), ElementsAre(2, 2, 3, 3));
    layer.zoom = 0.5;
    EXPECT_THAT(Shown(layer, 8, 1), ElementsAre(1, 1, 1, 2, 3, 4, 4, 4));
}

TEST(CompositeLayer, ProtectionStaysAtItsPlaceOnThePicture)
{
    const IntRect picture(0, 0, 400, 200);
    SingleLayer layer = LayerOf(Filled<std::uint16_t>(PixelOrganization::Gray(), {0, 0, 2, 3}, {32768}));
    // Flips and zoom must make no difference to any expectation below, since the protection
    // belongs to the picture and not to the texture.
    for (const bool altered : {false, true}) {
        layer.flipHorizontal = layer.flipVertical = altered;
        layer.zoom = altered ? 2 : 1;
        // The centre 0.25, 0.3 of a 400 by 200 picture is the pixel 100, 60, in the row that is
        // read. The texture is 1 everywhere and the tile starts at 0, so the result is the share
        // that the protection leaves: 1 - 2 * amount at the centre.
        const auto left = [&](float amount, int x) {
            OVImageBuffer tile = Filled(PixelOrganization::Gray(), picture, {0.F});
            ProgressRange unreported;
            TextureLayer::Composite(layer, picture, tile, unreported, 1, amount, 0.25F, 0.3F);
            return *tile.At<float>(x, 60);
        };
        EXPECT_EQ(left(0.25, 100), 0.5F);
        EXPECT_NEAR(left(0.25, 172), 0.75F, 0.005F); // The point lies at column 99 of the turned texture.
        EXPECT_EQ(left(0.25, 215), 1.F);
        EXPECT_EQ(left(0.5, 100), 0.F);
        EXPECT_EQ(left(0, 100), 1.F);
    }
}

TEST(CompositeLayer, ReportsTheBlendModeTheProtectionTheColoursAndTheBlendAsEachIsDone)
{
    // The tile is blended only after the last but one report.
    SingleLayer layer = LayerOf(Filled<std::uint16_t>(PixelOrganization::Gray(), kPixel, {24576}));
    OVImageBuffer tile = Filled(PixelOrganization::Gray(), {0, 0, 1, 2}, {0.F});
    struct Recorder final : ProgressUpdateSink {
        // Each report also stores the tile's last pixel at that moment, which shows whether
        // blending had already happened. The tile pointer must therefore be set before Composite
        // runs.
        void SetProgress(double fraction) override { values.emplace_back(fraction, *tile->At<float>(0, 1)); }
        const OVImageBuffer* tile = nullptr;
        std::vector<std::pair<double, float>> values;
    } recorder;
    recorder.tile = &tile;
    ProgressRange share(&recorder, 0.5, 0.75);
    TextureLayer::Composite(layer, {0, 0, 1, 2}, tile, share, 1, 0.25F, 0.5F, 0.5F);
    using P = std::pair<double, float>;
    // The share from 0.5 to 0.75 is reported at its start, at 0.3 and 0.6 of its length, and at
    // its end: 0.5 + 0.3 * 0.25 = 0.575.
    EXPECT_THAT(recorder.values, ElementsAre(P(0.5, 0), P(0.575, 0), P(0.65, 0), P(0.75, *tile.At<float>(0, 1))));
    EXPECT_GT(*tile.At<float>(0, 1), 0);
}

TEST(CompositeLayer, TheProtectedPointIsPlacedOnTheZoomedTexture)
{
    // Where the protection leaves least of the texture along the middle row of a picture 1001 pixels wide: the point
    // is found on the texture zoomed to 1502 pixels, centred 250 pixels to the left.
    struct Case {
        float zoom;
        float centre;
        bool flip;
        int width;
        int height;
        int expected;
    };
    for (const auto& [zoom, centre, flip, width, height, expected] : {
             Case{1.5F, 0.25F, false, 1001, 401, 251}, // 250 by the picture's own fraction
             Case{1.5F, 0.25F, true, 1001, 401, 251},  // The flip mirrors the point and the edges
             Case{1, 0.25F, false, 1001, 401, 250}, Case{1, 0.5F, false, 1001, 401, 501},
             Case{2, 0.7F, false, 401, 1001, 279}, // Turned: the texture's rows run from the picture's right
         }) {
        SingleLayer layer = LayerOf(Filled<std::uint16_t>(PixelOrganization::Gray(), {0, 0, 8, 4}, {32768}));
        layer.zoom = zoom;
        layer.flipHorizontal = flip;
        const IntRect picture(0, 0, width, height);
        const TexturePlacement placement(layer, picture, {0.25F, {centre, 0.5F}});
        std::vector<float> factors(width);
        placement.ProtectionFactors(0, height / 2, factors);
        // The least factor is held over a run of pixels centred on the point.
        const float least = *std::ranges::min_element(factors);
        const auto first = std::ranges::find(factors, least) - factors.begin();
        // Searching backwards gives the last position of the least factor. A run from 249 to 253
        // has the sum 502 and the centre 251. The sum must be even, as the halving would otherwise
        // hide a centre lying between two pixels.
        const auto last = factors.rend() - std::ranges::find(factors.rbegin(), factors.rend(), least) - 1;
        EXPECT_EQ((first + last) / 2, expected) << zoom << " " << centre << " " << flip << " " << width;
        EXPECT_EQ((first + last) % 2, 0);
    }
}

TEST(CompositeLayer, TheProtectionsDepthIsAppliedInDoublePrecision)
{
    // What the protection leaves of the texture along each row: the depth's product is formed in double and only the
    // factor rounded to a float, which a product in single precision misses by a step now and then.
    constexpr IntRect kPicture(0, 0, 64, 48);
    // The texture has the picture's size, so texture and picture columns coincide and the
    // distances below can be taken straight from x and y.
    const SingleLayer layer = LayerOf(Filled<std::uint16_t>(PixelOrganization::Gray(), kPicture, {32768}));
    int differingInSingle = 0;
    for (const float protect : {0.1F, 0.3F, 0.37F, 0.45F}) {
        const TexturePlacement placement(layer, kPicture, {protect, {0.5F, 0.5F}});
        const float fade = 1.25F * protect + 0.25F;
        const float scale = (1.5F - 0.5F * protect) / (0.5F * 48);
        std::vector<float> factors(kPicture.right);
        for (int y = 0; y < kPicture.bottom; ++y) {
            placement.ProtectionFactors(0, y, factors);
            for (int x = 0; x < kPicture.right; ++x) {
                const float dx = float(x - 32) * scale;
                const float dy = float(y - 24) * scale;
                // The ramp runs from 1 - fade to 1 + fade in scaled distance. For protect 0.1 the
                // fade is 0.375, so the factor stays at 0.8 up to about 10 pixels from the centre
                // and reaches 1 at about 23.
                const float u = std::clamp((std::sqrt(dx * dx + dy * dy) - (1 - fade)) / (2 * fade), 0.F, 1.F);
                const float s = u * u * (3 - 2 * u);
                // 1 - s is still formed in float and widened afterwards; only the products and the
                // last subtraction are done in double.
                const auto expected = float(std::max(0.0, 1 - double(1 - s) * 2 * double(protect)));
                ASSERT_EQ(factors[x], expected) << x << ", " << y << " at " << protect;
                differingInSingle += std::max(0.F, 1 - (1 - s) * (2 * protect)) != expected;
            }
        }
    }
    // At least one factor must differ from the single-precision result, or the exact comparison
    // above would prove nothing about the precision.
    EXPECT_GT(differingInSingle, 0);
}

} // namespace
