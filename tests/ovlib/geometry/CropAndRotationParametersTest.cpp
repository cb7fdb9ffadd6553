/*
 * Checks how a crop is read from and written to text, how a rotation changes its size, and how it
 * moves between the upright picture and the camera's frame. The text lists the angle, then left,
 * top, right and bottom as fractions of the picture.
 */
#include "ovlib/geometry/CropAndRotationParameters.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

using Crop = CropAndRotationParameters;

TEST(Crop, TheSanitiserGivesTheCanonicalTextOrNone)
{
    // Extra braces and a trailing comma are dropped, and numbers are rewritten in their shortest
    // form. Angles of -45 and edges that coincide at 0.5 pass, whereas 46, a negative edge or a
    // left edge at 1 empties the text.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"{ 2.50, 0.100, 0.05,0.9 ,0.95}", "{2.5,0.1,0.05,0.9,0.95}"},
        {"{0.00001,{0},0,1,1}", "{1e-05,0,0,1,1}"},
        {"{-45,0.5,0,0.5,1}", "{-45,0.5,0,0.5,1}"},
        {"{0,0,0,1,1,}", "{0,0,0,1,1}"},
        {"{0,x,0,1,1}", ""},
        {"{nan,0,0,1,1}", ""},
        {"{46,0,0,1,1}", ""},
        {"{0,-0.1,0,1,1}", ""},
        {"{0,1,0,1,1}", ""},
    };
    for (const auto& [text, sanitized] : cases)
        EXPECT_EQ(Crop::sanitizeString(text), sanitized) << text.toStdString();
}

TEST(Crop, TheParserTestsNoRangeButNeedsFiveFiniteNumbers)
{
    // An angle of 50 and an edge of -3 are kept here, so callers that need valid ranges have to
    // sanitise the text first. Too few numbers or an infinite one give the default crop.
    EXPECT_EQ(Crop::fromString("{50,-3,0,1,1}", false), (Crop{50, -3, 0, 1, 1, true}));
    EXPECT_FALSE(Crop::fromString("{0,0,0,1,1}", true).isModified());
    for (const char* text : {"", "{1,2}", "{0,0,0,inf,1}"})
        EXPECT_EQ(Crop::fromString(text, false), Crop());
}

TEST(Crop, ATurnedCropKeepsTwoCornersAndChangesItsSides)
{
    const IntRect image(0, 0, 1000, 1000);
    Crop crop{10, 0.1F, 0.1F, 0.9F, 0.9F};
    const Vector2<float> bottomLeft = crop.getCroppedAndRotatedEdges(image).bottom.FirstCorner();
    EXPECT_NEAR(bottomLeft.x, 260.93, 0.01);
    EXPECT_NEAR(bottomLeft.y, -1012.69, 0.01);
    // The y axis points up, so positions inside the picture have negative y.
    EXPECT_EQ(crop.getCenter(image), Vector2<float>(500, -500));
    // The diagonal of the 800 by 800 crop, about 1131.4, stays fixed while the sides turn around
    // it. At 10 degrees the width is 1131.4 * cos 55°, about 649, and the height 1131.4 * sin 55°,
    // about 927. Turning the other way swaps them.
    EXPECT_EQ(crop.getFinalRect(image), IntRect(0, 0, 649, 927));
    crop.angle = -10;
    EXPECT_EQ(crop.getFinalRect(image), IntRect(0, 0, 927, 649));
}

TEST(Crop, MapsToTheCamerasFrameAndBack)
{
    const Crop stored{0, 0.1F, 0.2F, 0.7F, 0.9F, true};
    // For orientation 6 the new edges are 1 - bottom, left, 1 - top and right, so 0.1, 0.1, 0.8,
    // 0.7. For 8 they are top, 1 - right, bottom and 1 - left. Comparing text hides the float
    // error of a term such as 1 - 0.9F.
    EXPECT_EQ(stored.fromMetadataOrientation(6, 400, 600).toString(true), "{0,0.1,0.1,0.8,0.7}");
    EXPECT_EQ(stored.fromMetadataOrientation(8, 400, 600).toString(true), "{0,0.2,0.3,0.9,0.9}");
    EXPECT_EQ(stored.fromMetadataOrientation(3, 400, 600), stored);

    const Crop turned{7, 0.25F, 0.3F, 0.75F, 0.7F, true};
    for (const int orientation : {6, 8}) {
        const Crop inCamera = turned.toMetadataOrientation(orientation, 400, 600);
        // The camera's frame lies on its side, so its width has to match the upright height.
        EXPECT_EQ(inCamera.getFinalRect({0, 0, 600, 400}).Width(), turned.getFinalRect({0, 0, 400, 600}).Height());
        EXPECT_EQ(inCamera.fromMetadataOrientation(orientation, 400, 600).toString(true), turned.toString(true));
    }
    EXPECT_EQ((Crop{0, -3e-8F, 0, 1.0000001F, 0.5F, true}).withoutRoundingOvershoot().toString(true), "{0,0,0,1,0.5}");

    // A portrait picture of a camera held on its side, as the sidecar receives it.
    const Crop portrait{5, 0.2F, 0.1F, 0.8F, 0.9F, true};
    // Without an angle the edges would be 0.1, 0.2, 0.9 and 0.8. With one, the quarter turn makes
    // the other diagonal the stored one, so the corners have to be computed anew from the size in
    // pixels.
    const Crop written = portrait.toMetadataOrientation(6, 4000, 6000);
    for (const auto& [value, expected] : {std::pair(written.left, 0.0713F),
                                          {written.top, 0.3087F},
                                          {written.right, 0.9287F},
                                          {written.bottom, 0.6913F}})
        EXPECT_NEAR(value, expected, 1e-4F);
    const Crop reopened = Crop::fromString(written.toString(false), false).fromMetadataOrientation(6, 4000, 6000);
    for (const auto& [value, expected] : {std::pair(reopened.left, portrait.left),
                                          {reopened.top, portrait.top},
                                          {reopened.right, portrait.right},
                                          {reopened.bottom, portrait.bottom}})
        EXPECT_NEAR(value, expected, 1e-5F);
}

} // namespace
