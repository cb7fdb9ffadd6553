// Rectangles, sizes and crop texts from damaged files or careless callers: nothing may be read or written outside
// the buffers, and every answer is empty or lies where it belongs.

#include "ovlib/resample/ScaleCropAndRotate.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace OVImageUtils;
using Picture = Image<std::uint16_t>;

// Upper end of the mode loop, which starts at -1 and casts plain integers, so the scaler cannot
// count on being given a mode it knows.
constexpr int kUnknownMode = 9;

// These serve as coordinates and never as the size of a picture, since the last one could not be
// allocated. Its width, 2^32 - 1, does not fit an int, and the one before it leaves no room to add
// a margin to its right edge.
const IntRect kRects[] = {
    {},
    {4, 4, 4, 9},
    {6, 6, 2, 3}, // Swapped edges.
    {0, 0, 1, 1},
    {-10, -7, 3, 2},
    {0, 0, 1, 200},
    {0, 0, 3000, 2},
    {INT_MAX - 1, 0, INT_MAX, 1},
    {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
};

Picture Filled(const IntRect& rect, std::uint16_t value)
{
    Picture picture(PixelOrganization::RGB(true), rect);
    picture.Fill(value);
    return picture;
}

// Fill values are at or below the limit, so a larger sample means that filter overshoot was not
// clamped or that foreign memory was read. Rows must not be empty, because std::ranges::max needs
// at least one element.
bool InRange(const Picture& picture)
{
    for (int y = picture.rect.top; y < picture.rect.bottom; ++y) {
        if (std::ranges::max(picture.Row(y)) > kMaxValue15)
            return false;
    }
    return true;
}

/// The crop road of the render input for one tile: the area that it asks for, then the scaling from just that area.
void RenderTile(const CropAndRotationParameters& crop, const IntRect& image, const IntRect& destRect,
                const IntRect& tile)
{
    const IntRect area =
        ScaleCropAndRotateImageInputAreaDesired(tile, destRect, InterpolationLanczosAdapt, crop, image);
    // Must come before the picture is made, since a wrong area could ask for a huge buffer. A
    // failure leaves this helper but not the loops of the calling test.
    ASSERT_TRUE(area.EnclosedBy(image)) << crop.toString(false).toStdString();
    Picture dest = Filled(tile, 7);
    ScaleCropAndRotateImage(dest, Filled(area, 30000), destRect, InterpolationLanczosAdapt, crop, image);
    EXPECT_TRUE(InRange(dest));
}

} // namespace

TEST(DegenerateInput, AnyRectanglesScaleWithinTheBuffers)
{
    const IntRect sources[] = {{0, 0, 1, 1}, {-3, 2, -1, 5}, {0, 0, 5, 4}, {0, 0, 40, 1}};
    const IntRect tiles[] = {{0, 0, 1, 1}, {-2, -2, 3, 1}, {0, 0, 9, 6}};
    // The loops make 11 * 9 * 9 * 3 * 4 = 10692 scalings, which is affordable because the buffers
    // stay tiny whatever the rectangles claim.
    for (int mode = -1; mode <= kUnknownMode; ++mode) {
        for (const IntRect& sourceRect : kRects) {
            for (const IntRect& destRect : kRects) {
                for (const IntRect& tile : tiles) {
                    const auto interpolation = static_cast<Interpolation>(mode);
                    const IntRect area = ScaleImageInputAreaDesired(tile, sourceRect, destRect, interpolation);
                    // Holds for empty and swapped source rectangles too, so the answer for those
                    // has to count as enclosed.
                    EXPECT_TRUE(area.EnclosedBy(sourceRect));
                    for (const IntRect& source : sources) {
                        Picture dest = Filled(tile, 7);
                        // The buffer often has nothing to do with sourceRect, so reads have to be
                        // limited by the buffer's own rectangle and not by the one passed in.
                        ScaleImage(dest, Filled(source, 32768), sourceRect, destRect, interpolation);
                        ASSERT_TRUE(InRange(dest)) << mode;
                    }
                }
            }
        }
    }
}

TEST(DegenerateInput, AnyRectangleDividesIntoPiecesOfItself)
{
    for (const IntRect& rect : kRects) {
        for (const unsigned n : {1U, 2U, 5U, 64U}) {
            for (const IntRect& piece : rect.DivideIntoSquares(n))
                EXPECT_TRUE(piece.EnclosedBy(rect));
            for (const IntRect& piece : rect.DivideIntoHorizontalStrips(n))
                EXPECT_TRUE(piece.EnclosedBy(rect));
        }
        // Blocks of side 3 over the whole int range would number more than 10^18. The 3000 by 2
        // rectangle stays below the limit and gives 1000 blocks.
        const int blockSide = rect.Area() > 1 << 20 ? INT_MAX : 3;
        for (const IntRect& block : rect.DivideIntoBlocks(blockSide))
            EXPECT_TRUE(block.EnclosedBy(rect));
        // A side of 0 must give no blocks instead of a division by zero.
        EXPECT_TRUE(rect.DivideIntoBlocks(0).empty());
        EXPECT_TRUE(rect.WrapInTile(rect).size() <= 4);
    }
}

TEST(DegenerateInput, AnyCropTextRendersWithinTheBuffers)
{
    // The fields are the angle, then left, top, right and bottom as fractions of the image. The
    // texts cover missing fields, values that are not finite, swapped edges, angles around and
    // beyond 45 degrees, and areas with next to no width.
    const char* texts[] = {
        "",
        "{",
        "{,,,,}",
        "{0,0,0,1,1}",
        "{nan,0,0,1,1}",
        "{0,-inf,0,1,1}",
        "{1e38,1e38,-1e38,1e38,1e38}",
        "{0,0.5,0.5,0.5,0.5}",
        "{0,1,1,0,0}",
        "{45,0,0,1,1}",
        "{-45,1,1,0,0}",
        "{44.99,0,0,1e-30,1}",
        "{30,0.999,0.999,1,1}",
        "{0.00001,0.4,0.4,0.6,0.6}",
        "{-90,-1,-1,2,2}",
        "{720,2,2,-1,-1}",
        "{0x10,0,0,1,1}",
        "{12,0.1,0.2,0.3}",
    };
    const IntRect images[] = {{0, 0, 1, 1}, {0, 0, 2, 1}, {0, 0, 1, 3}, {0, 0, 97, 61}};
    const IntRect destRects[] = {{0, 0, 1, 1}, {0, 0, 7, 5}, {0, 0, 301, 199}};
    for (const char* text : texts) {
        for (const bool sanitize : {false, true}) {
            const auto crop = CropAndRotationParameters::fromString(text, sanitize);
            if (sanitize) {
                // After sanitizing on reading, writing with or without the flag has to give the
                // same text, so nothing is left to correct.
                EXPECT_EQ(crop.toString(true), crop.toString(false)) << text;
            }
            for (const IntRect& image : images) {
                for (const IntRect& destRect : destRects) {
                    // For the 301 by 199 size this gives the last pixel, (300, 198), and a strip
                    // of rows 196 to 198 at the left. For the 1 by 1 size the strip starts at row
                    // -2 and so reaches outside the destination.
                    const Vector2<int> last = destRect.LowerRight() - Vector2(1, 1);
                    for (const IntRect& tile :
                         {destRect, IntRect(last, destRect.LowerRight()), IntRect(0, last.y - 2, 2, destRect.bottom)})
                        RenderTile(crop, image, destRect, tile);
                }
            }
        }
    }
}
