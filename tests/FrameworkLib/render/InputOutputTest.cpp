/*
 * Checks the way in, from a stored picture to an upright one in the 16-bit working range, and the
 * way out, from there to the depth and colour space asked for. White in the working range is
 * 32768, and many expected values follow from that. Several test pictures hold their own
 * coordinates as samples, so an output pixel tells which source pixel it came from. The way out is
 * tested whole, in place and part by part through OutputConversion, and all of these must give the
 * same pixels.
 */
#include "FrameworkLib/render/InputRenderPipeline.h"
#include "FrameworkLib/render/OutputRenderPipeline.h"
#include "ovlib/image/Image.h"

#include <gtest/gtest.h>

namespace {

using Picture = Image<std::uint16_t>;
using Samples = std::array<int, 3>;

constexpr int kCurrentProcessVersion = 201412;

/// Every pixel holds its own coordinates.
std::shared_ptr<OVImageBuffer> CoordinatePicture(int width, int height, int orientation = 1)
{
    // The third sample is (x * y % 97) * 300, so it is at most 28800 and stays below the working
    // white of 32768.
    Picture picture(PixelOrganization::RGB(), {0, 0, width, height});
    picture.organization.orientation = orientation;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            std::ranges::copy(Samples{x, y, x * y % 97 * 300}, picture.At(x, y));
    }
    return std::make_shared<OVImageBuffer>(picture);
}

template <typename T>
std::shared_ptr<OVImageBuffer> OnePixel(ColorSpaceId space, std::initializer_list<T> samples)
{
    // A fourth sample makes the picture one with alpha.
    Image<T> image(PixelOrganization::RGB(samples.size() == 4, space), {0, 0, 1, 1});
    std::ranges::copy(samples, image.At(0, 0));
    return std::make_shared<OVImageBuffer>(image);
}

// WithSampleType calls the lambda with a value of the buffer's own sample type, so the same check
// reads pictures of 8 and of 16 bits. A fourth sample is left out.
Samples SamplesAt(const OVImageBuffer& image, int x, int y)
{
    return WithSampleType(image, [&]<typename T>(T) {
        const T* pixel = image.At<T>(x, y);
        return Samples{int(pixel[0]), int(pixel[1]), int(pixel[2])};
    });
}

// A null result becomes an exception, which fails the test at once instead of being dereferenced.
// Three parts by default, so that ordinary cases are rendered in pieces too.
Picture Input(const std::shared_ptr<OVImageBuffer>& source, const IntRect& size, const MediaParams& params = {},
              int parts = 3)
{
    const auto image = RenderInputImage(source, source->rect, size, size, params, parts, nullptr);
    return image ? Picture(*image) : throw RenderException();
}

TEST(InputRender, TurnsEveryOrientationUpright)
{
    const IntRect wide(0, 0, 700, 300);
    const IntRect tall(0, 0, 300, 700);
    // `storedAt` leads from an upright pixel back to the stored one. For orientation 6 the upright
    // corner (0, 0) comes from (0, 299), the bottom left of the stored 700 x 300 picture. An
    // orientation of 0 is treated like 1.
    const std::tuple<int, IntRect, std::function<Vector2<int>(int, int)>> cases[] = {
        {0, wide, [](int x, int y) { return Vector2(x, y); }},
        {1, wide, [](int x, int y) { return Vector2(x, y); }},
        {3, wide, [](int x, int y) { return Vector2(699 - x, 299 - y); }},
        {6, tall, [](int x, int y) { return Vector2(y, 299 - x); }},
        {8, tall, [](int x, int y) { return Vector2(699 - y, x); }}};
    for (const auto& [orientation, size, storedAt] : cases) {
        const Picture upright = Input(CoordinatePicture(700, 300, orientation), size);
        // The result is marked as upright, so that a later step does not turn it again.
        EXPECT_EQ(upright.organization.orientation, 1);
        for (int y = 0; y < size.bottom; ++y) {
            for (int x = 0; x < size.right; ++x)
                ASSERT_EQ(Vector2<int>(upright.At(x, y)[0], upright.At(x, y)[1]), storedAt(x, y)) << orientation;
        }
    }
}

TEST(InputRender, ATurnedPictureScaledUnevenlyFillsItsWholeOutput)
{
    // 400 x 300 into 104 x 75: the two scales differ, and a frame scaled by their mean is 102 x 77. Turned, the picture
    // is the turned picture of the same scaling without a turn, every row and column of it.
    const Picture unturned = Input(CoordinatePicture(400, 300), {0, 0, 104, 75});
    // The same turns as in the test before, now within 104 x 75, so the last column is 103 and the
    // last row 74: for orientation 6 the upright (0, 0) must equal (0, 74) of the unturned
    // picture.
    const std::tuple<int, IntRect, std::function<Vector2<int>(int, int)>> cases[] = {
        {3, {0, 0, 104, 75}, [](int x, int y) { return Vector2(103 - x, 74 - y); }},
        {6, {0, 0, 75, 104}, [](int x, int y) { return Vector2(y, 74 - x); }},
        {8, {0, 0, 75, 104}, [](int x, int y) { return Vector2(103 - y, x); }}};
    for (const auto& [orientation, size, storedAt] : cases) {
        const Picture upright = Input(CoordinatePicture(400, 300, orientation), size);
        // 400 to 104 is a scale of 0.26 and 300 to 75 one of 0.25. Their mean of 0.255 would leave
        // two columns of the output unfilled, so the full rectangle is checked before the pixels.
        ASSERT_EQ(upright.rect, size) << orientation;
        for (int y = 0; y < size.bottom; ++y) {
            for (int x = 0; x < size.right; ++x) {
                const Vector2<int> from = storedAt(x, y);
                ASSERT_TRUE(std::equal(upright.At(x, y), upright.At(x, y) + 3, unturned.At(from.x, from.y)))
                    << orientation << " at " << x << ", " << y;
            }
        }
    }
}

TEST(InputRender, ScalingAndCroppingDoNotDependOnTheTiles)
{
    // Orientation 6 makes this an upright picture of 700 x 900, which fits 420 x 540 at an even
    // scale of 0.6.
    const auto source = CoordinatePicture(900, 700, 6);
    const IntRect size(0, 0, 420, 540);
    for (const char* crop : {"", "{12,0.2,0.2,0.8,0.8}"}) {
        MediaParams params;
        params.SetValue(Key::CropAndRotation, crop);
        params.SetValue(Key::EnableCropAndRotate, true);
        const Picture whole = Input(source, size, params, 1);
        const Picture tiled = Input(source, size, params, 7);
        // Both crops leave the centre where it is. Output (210, 270) is the middle of the upright
        // picture, (350, 450), and that was stored at about (450, 350).
        EXPECT_NEAR(whole.At(210, 270)[0], 450, 2);
        EXPECT_NEAR(whole.At(210, 270)[1], 350, 2);
        // Equal to the last bit, so that no seam shows where one part ends and the next begins.
        for (int y = 0; y < size.bottom; ++y)
            ASSERT_TRUE(std::ranges::equal(whole.Row(y), tiled.Row(y))) << crop << " row " << y;
    }
}

TEST(InputRender, TheCropCountsOnlyWhileItIsEnabled)
{
    const auto source = CoordinatePicture(200, 100);
    MediaParams params;
    // The crop keeps the right half, columns 100 to 200 of 200.
    params.SetValue(Key::CropAndRotation, "{0,0.5,0,1,1}");
    for (const bool enabled : {true, false}) {
        params.SetValue(Key::EnableCropAndRotate, enabled);
        // With the crop, the middle of the output falls on column 150; without it, the whole width
        // is squeezed into 100 columns and the middle falls on column 100.
        EXPECT_NEAR(Input(source, {0, 0, 100, 100}, params).At(50, 50)[0], enabled ? 150 : 100, 1);
    }
}

TEST(InputRender, ConvertsToProPhotoFromTheCurrentProcessVersionOn)
{
    const auto red = OnePixel<std::uint8_t>(ColorSpaceId::SRGB, {255, 0, 0, 128});
    MediaParams params;
    params.SetValue(Key::ProcessVersion, kCurrentProcessVersion - 1);
    const Picture kept = Input(red, red->rect, params);
    EXPECT_EQ(kept.organization.colorSpace, ColorSpaceId::SRGB);
    // Below the current version the samples are only widened: 255 becomes 32768 and the colour
    // space stays sRGB.
    EXPECT_EQ(SamplesAt(kept, 0, 0), (Samples{32768, 0, 0}));

    params.SetValue(Key::ProcessVersion, kCurrentProcessVersion);
    const Picture converted = Input(red, red->rect, params);
    EXPECT_EQ(converted.organization.colorSpace, ColorSpaceId::ProPhotoRGB);
    // Pure sRGB red lies inside ProPhoto RGB, so its green is no longer zero. The tolerance of 33
    // is about a thousandth of full scale.
    EXPECT_NEAR(converted.At(0, 0)[0], 0.7022 * 32768, 33);
    EXPECT_NEAR(converted.At(0, 0)[1], 0.2757 * 32768, 33);
    // Alpha is widened but takes no part in the colour conversion: 128 * 32768 / 255 is 16448
    // after the integer division.
    EXPECT_EQ(converted.At(0, 0)[3], 128 * 32768 / 255);
}

TEST(InputRender, OpaqueBytesComeInAsIfWidenedAndThenConverted)
{
    // Every byte in every channel of an sRGB picture of odd width, and its gray, against the two steps one by one.
    MediaParams params;
    params.SetValue(Key::ProcessVersion, kCurrentProcessVersion);
    Image<std::uint8_t> color(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 257, 3});
    // The gray layout is given the sRGB space explicitly, so that its samples need a conversion as
    // well.
    PixelOrganization grayInSrgb = PixelOrganization::Gray();
    grayInSrgb.colorSpace = ColorSpaceId::SRGB;
    Image<std::uint8_t> gray(grayInSrgb, color.rect);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 257; ++x) {
            // The width of 257 lets each row run through all 256 bytes and one more. Since 7 is
            // odd, byte * 7 % 256 also takes every value once, so the third channel is as complete
            // as the first two. The shift of 85 gives each row another start.
            const int byte = (x + 85 * y) % 256;
            std::ranges::copy(
                std::array<std::uint8_t, 3>{std::uint8_t(byte), std::uint8_t(255 - byte), std::uint8_t(byte * 7 % 256)},
                color.At(x, y));
            *gray.At(x, y) = std::uint8_t(byte);
        }
    }
    for (const OVImageBuffer& picture : {OVImageBuffer(color), OVImageBuffer(gray)}) {
        const auto source = std::make_shared<OVImageBuffer>(picture);
        // The reference is made in two separate steps: widen into the working range, then
        // transform, with `expected` as both source and target of the second.
        OVImageBuffer expected(WorkingLayout(source->organization, true), source->rect, 2);
        ConvertToWorkingRange(*source, expected);
        ColorManager::ApplyTransform(TransformToWorkingSpace(source->organization, params), expected, expected);

        const Picture working = Input(source, source->rect, params);
        for (int y = 0; y < 3; ++y) {
            // 257 times the pixel step covers every sample of the row, not just the first of each
            // pixel.
            ASSERT_TRUE(std::equal(working.At(0, y), working.At(0, y) + 257 * working.pixelStep,
                                   expected.At<std::uint16_t>(0, y)))
                << picture.organization.colorChannels << " channels, row " << y;
        }
    }
}

TEST(InputRender, ScalesAMaskAndReportsCancellation)
{
    SingleChannelImage<std::uint8_t> pixels({0, 0, 40, 40});
    pixels.Fill(255);
    const auto mask = std::make_shared<OVImageBuffer>(pixels);
    const IntRect size(0, 0, 10, 10);
    // A mask of nothing but 255 must stay at full white up to its last pixel: scaling may not
    // darken the edge.
    EXPECT_EQ(*Input(mask, size).At(9, 9), 32768);

    // A region beside the source has nothing to read, and gives a cleared picture.
    const IntRect beside(50, 0, 60, 10);
    // The region begins at column 50, ten beyond the last of the mask's 40. That is no failure:
    // the result exists and is zero.
    const auto cleared = RenderInputImage(mask, beside, size, beside, {}, 2, nullptr);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->rect, beside);
    EXPECT_EQ(*cleared->At<std::uint16_t>(55, 5), 0);

    const auto delegate = std::make_shared<ProgressAbortDelegate>();
    // Aborted before the rendering starts, so the outcome does not depend on timing. The null
    // result alone would not tell a cancellation from another failure; the code in `result` does.
    delegate->Abort();
    OVResult result;
    EXPECT_FALSE(RenderInputImage(mask, mask->rect, size, size, {}, 2, delegate, &result));
    EXPECT_EQ(result.code, OVResult::Aborted);
}

TEST(OutputRender, ChoosesTheDepthAndConvertsTheFormatWithoutAProfile)
{
    // Alpha is 16384, half of the working white.
    const auto rendered = OnePixel<std::uint16_t>(ColorSpaceId::ProPhotoRGB, {32768, 0, 32768, 16384});
    const auto output = [&](int kind, int maxValue) {
        return RenderOutputImage(rendered, rendered->rect, kind, maxValue, rendered->organization, nullptr, 2);
    };
    // Each case is the kind, the white asked for and the white expected. Asking for 0 lets the
    // kind decide, 65535 for kind 0 and 255 for kind 2; any other value in the table wins over the
    // kind.
    const std::tuple<int, int, int> cases[] = {{0, 0, 65535}, {2, 0, 255}, {0, 255, 255}, {2, 32768, 32768}};
    for (const auto& [kind, asked, full] : cases) {
        const auto image = output(kind, asked);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->maxValue, full);
        // No profile is given, so the samples are only rescaled and full white lands exactly on
        // the new white. Half opacity becomes 32768 of 65535, 128 of 255 or 16384 of 32768.
        EXPECT_EQ(SamplesAt(*image, 0, 0), (Samples{full, 0, full}));
        // Half of full opacity, rounded to the nearest code.
        EXPECT_EQ(full == 255 ? image->At<std::uint8_t>(0, 0)[3] : image->At<std::uint16_t>(0, 0)[3], (full + 1) / 2);
    }
    // 65536 does not fit into 16 bits, and the call answers with a null picture.
    EXPECT_FALSE(output(0, 65536));
}

TEST(OutputRender, EveryAlphaOfEightBitsComesBackAsItWent)
{
    // 8 bits go up to the working depth truncated; rounding on the way back gives each value back, where truncating
    // again would take one off every alpha between 0 and 255.
    MediaParams params;
    params.SetValue(Key::ProcessVersion, kCurrentProcessVersion);
    const auto into = PixelOrganization::RGB(true, ColorSpaceId::SRGB);
    Image<std::uint8_t> bytes(into, {0, 0, 256, 1});
    for (int x = 0; x < 256; ++x)
        std::ranges::copy(std::array{std::uint8_t(x), std::uint8_t(255 - x), std::uint8_t(90), std::uint8_t(x)},
                          bytes.At(x, 0));
    const auto source = std::make_shared<OVImageBuffer>(bytes);
    const auto working = std::make_shared<OVImageBuffer>(Input(source, source->rect, params));
    const auto image = RenderOutputImage(working, working->rect, 0, 255, into, ColorManager::GetProfile(into), 2);
    ASSERT_TRUE(image);
    // For example, 128 goes up to 16448, and 16448 * 255 / 32768 is about 127.998: rounded this is
    // 128 again, truncated it would be 127.
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(image->At<std::uint8_t>(x, 0)[3], x);

    // A picture without alpha comes out opaque.
    const auto opaque = OnePixel<std::uint16_t>(ColorSpaceId::ProPhotoRGB, {32768, 0, 32768});
    const auto filled = RenderOutputImage(opaque, opaque->rect, 0, 255, into, ColorManager::GetProfile(into), 1);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->At<std::uint8_t>(0, 0)[3], 255);
}

TEST(OutputRender, AnSrgbColourSurvivesTheWayThroughTheWorkingSpace)
{
    MediaParams params;
    params.SetValue(Key::ProcessVersion, kCurrentProcessVersion);
    const auto source = OnePixel<std::uint8_t>(ColorSpaceId::SRGB, {200, 31, 90, 255});
    const auto working = std::make_shared<OVImageBuffer>(Input(source, source->rect, params));

    // The output has no alpha, so the opaque fourth sample of the source is dropped on the way
    // out.
    const auto opaque = PixelOrganization::RGB(false, ColorSpaceId::SRGB);
    const auto image = RenderOutputImage(working, working->rect, 0, 255, opaque, ColorManager::GetProfile(opaque), 1);
    ASSERT_TRUE(image);
    // Exact equality, not nearness: the working depth is fine enough for both conversions together
    // to lead back to the same byte.
    EXPECT_EQ(SamplesAt(*image, 0, 0), (Samples{200, 31, 90}));
}

TEST(OutputRender, APictureThatNobodyElseSeesTakesItsOwnConversion)
{
    // In place only where nobody could see the pixels change and the output is laid out as they are; always the
    // pixels of a conversion into memory of its own.
    const auto original = CoordinatePicture(300, 70);
    original->organization.colorSpace = ColorSpaceId::ProPhotoRGB;
    const auto into = PixelOrganization::RGB(false, ColorSpaceId::SRGB);
    const auto profile = ColorManager::GetProfile(into);
    // Each call makes a picture with pixels of its own, held by nothing but the table below.
    const auto copy = [&] { return std::make_shared<OVImageBuffer>(original->Clone()); };
    // This buffer starts four columns further left than the original. The view of it in the table
    // shares its memory, so a conversion in place would change pixels that `larger` still holds.
    OVImageBuffer larger(original->organization, {-4, 0, 300, 70}, 2);
    larger.CopyFrom(original->rect, *original);

    // Only the first case allows a conversion in place. The others each have one thing against it:
    // a second holder, memory that belongs to a larger picture, samples of another size, or pixels
    // outside the region.
    const struct {
        const char* what;
        std::shared_ptr<OVImageBuffer> rendered;
        int maxValue;
        IntRect region;
        bool inPlace;
    } cases[] = {
        {"alone", copy(), 65535, original->rect, true},
        {"held elsewhere too", original, 65535, original->rect, false},
        {"a view", std::make_shared<OVImageBuffer>(larger, original->rect), 65535, original->rect, false},
        {"into bytes", copy(), 255, original->rect, false},
        {"beyond the region", copy(), 65535, {10, 5, 290, 66}, false},
    };
    const OVImageBuffer before = original->Clone();
    for (const auto& c : cases) {
        // `original` is also held by the table's second row, so this reference is converted into
        // new memory and the source stays intact for the next case.
        const auto expected = RenderOutputImage(original, c.region, 0, c.maxValue, into, profile, 3);
        // Noted before the call, since the same address afterwards is the sign that no new memory
        // was used.
        const unsigned char* pixels = c.rendered->data;
        OVResult result;
        const auto image = RenderOutputImage(c.rendered, c.region, 0, c.maxValue, into, profile, 3, &result);
        ASSERT_TRUE(image && expected) << c.what;
        EXPECT_EQ(image->data == pixels, c.inPlace) << c.what;
        EXPECT_EQ(image->maxValue, c.maxValue);
        EXPECT_EQ(image->organization.colorSpace, ColorSpaceId::SRGB);
        for (int y = 0; y < image->Height(); ++y) {
            ASSERT_TRUE(std::ranges::equal(image->Row<std::uint8_t>(y), expected->Row<std::uint8_t>(y)))
                << c.what << " row " << y;
            // Where the conversion was not in place, the picture handed in must still have its old
            // pixels.
            if (!c.inPlace) {
                ASSERT_TRUE(std::ranges::equal(c.rendered->Row<std::uint8_t>(y), before.Row<std::uint8_t>(y)))
                    << c.what << " row " << y;
            }
        }
    }
}

TEST(OutputRender, AConversionPartByPartGivesThePixelsOfTheWholeOne)
{
    // Into sRGB and into the picture's own space, with alpha and without, over a region that leaves a border to clear.
    MediaParams params;
    params.SetValue(Key::ProcessVersion, kCurrentProcessVersion);
    const auto picture = CoordinatePicture(300, 70);
    picture->organization.colorSpace = ColorSpaceId::ProPhotoRGB;
    // The same colours with an alpha of x * 100, at most 29900, so opacity differs from column to
    // column and stays below full.
    const auto withAlpha =
        std::make_shared<OVImageBuffer>(PixelOrganization::RGB(true, ColorSpaceId::ProPhotoRGB), picture->rect, 2);
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 300; ++x) {
            std::copy_n(picture->At<std::uint16_t>(x, y), 3, withAlpha->At<std::uint16_t>(x, y));
            withAlpha->At<std::uint16_t>(x, y)[3] = std::uint16_t(x * 100);
        }
    }
    const IntRect region(10, 5, 290, 66);
    for (const auto& rendered : {picture, withAlpha}) {
        for (const ColorSpaceId space : {ColorSpaceId::SRGB, ColorSpaceId::ProPhotoRGB}) {
            for (const int maxValue : {255, 65535}) {
                const auto into = PixelOrganization::RGB(rendered->organization.hasAlpha, space);
                const auto profile = ColorManager::GetProfile(into);
                const auto whole = RenderOutputImage(rendered, region, 0, maxValue, into, profile, 3);
                ASSERT_TRUE(whole);

                // The set-up gets a view of just 5 x 5 pixels, with the full rectangle given
                // apart: it must manage with the layout, before the rest of the picture is at
                // hand.
                const OutputConversion conversion(OVImageBuffer(*rendered, {0, 0, 5, 5}), rendered->rect, region, 0,
                                                  maxValue, into, profile);
                // The parts begin at rows 0, 32 and 64, so the region's top edge at 5 and its
                // bottom edge at 66 both fall inside a part. The output is read only after the
                // last part has been converted.
                for (int top = 0; top < rendered->Height(); top += 32)
                    conversion.Convert(OVImageBuffer(*rendered, {0, top, rendered->Width(), top + 32}));
                const OVImageBuffer& parts = *conversion.Output();
                ASSERT_EQ(parts.rect, whole->rect);
                ASSERT_EQ(parts.maxValue, whole->maxValue);
                for (int y = 0; y < whole->Height(); ++y) {
                    // Compared as bytes, width times bytes per pixel, which serves both depths and
                    // takes in alpha where there is one.
                    const auto* a = whole->At<std::uint8_t>(0, y);
                    ASSERT_TRUE(std::equal(a, a + whole->Width() * whole->bytesPerPixel, parts.At<std::uint8_t>(0, y)))
                        << "row " << y << ", space " << int(space) << ", white " << maxValue;
                }
            }
        }
    }
    // The white that makes RenderOutputImage return null makes the constructor throw, as it has no
    // result to leave empty.
    EXPECT_THROW(OutputConversion(*picture, picture->rect, picture->rect, 0, 65536, picture->organization, nullptr),
                 RenderException);
}

} // namespace
