#include "ovlib/color/ColorConversions.h"

#include "ovlib/color/ColorManager.h"
#include "support/Printers.h"

#include <QColor>

#include <gmock/gmock.h>

namespace {

auto Near(const ColorTriple& expected, double tolerance = 1e-3)
{
    return testing::Pointwise(testing::DoubleNear(tolerance), expected);
}

} // namespace

TEST(ColorConversions, GiveKnownValues)
{
    EXPECT_THAT(ConvertRGBToLab({1, 1, 1}), Near({100, -6.036, 12.406}));
    EXPECT_THAT(ConvertRGBToHSL({1, 0, 0}), Near({0, 1, 0.5}));
    EXPECT_THAT(ConvertRGBToHSV({1.2, -0.1, 0.5}), Near({11.0 / 12, 1, 1}));
    EXPECT_THAT(ConvertLabToLCh({50, 0, -10}), Near({50, 10, 4.712}));
    EXPECT_THAT(ConvertCMYKToRGB({0.5, 0, 0, 0}), Near({0.5, 1, 1}));
    EXPECT_THAT(ConvertHSVToRGB({1.5, 1, 1}, {7, 7, 7}), Near({7, 7, 7}));
}

TEST(ColorConversions, RoundTripBlackIncluded)
{
    for (const ColorTriple& rgb : {ColorTriple{0, 0, 0},
                                   {0.004, 0.002, 0.001},
                                   {0.5, 0.5, 0.5},
                                   {0.8, 0.3, 0.1},
                                   {0.1, 0.7, 0.4},
                                   {0.5, 0.2, 0.9}}) {
        EXPECT_THAT(ConvertHSVToRGB(ConvertRGBToHSV(rgb)), Near(rgb, 1e-9));
        EXPECT_THAT(ConvertHSLToRGB(ConvertRGBToHSL(rgb)), Near(rgb, 1e-9));
        EXPECT_THAT(ConvertCMYKToRGB(ConvertRGBToCMYK(rgb)), Near(rgb, 1e-9));
        EXPECT_THAT(ConvertLabToRGB(ConvertLChToLab(ConvertLabToLCh(ConvertRGBToLab(rgb)))), Near(rgb, 1e-4));
        EXPECT_THAT(ConvertLuvToRGB(ConvertRGBToLuv(rgb)), Near(rgb, 1e-4));
    }
}

TEST(OVColor, ReadsItsTextAndConvertsBetweenModels)
{
    const std::pair<const char*, const char*> texts[] = {
        {"", "RGB: 192 192 192 "},     {"rgb: 1 2 3", "RGB: 192 192 192 "},         {"RGB: 0x10 010", "RGB: 16 8 0 "},
        {"Gray: 128 7", "Gray: 128 "}, {"CMYK: 10 20 30 40", "CMYK: 10 20 30 40 "},
    };
    for (const auto& [text, expected] : texts) {
        OVColor color;
        color.FromString(text);
        EXPECT_EQ(color.ToString(), expected);
    }

    ColorConversionHook = ColorManager::ConvertColorValue;
    for (const auto& [text, rgb] : {std::pair("CMYK: 255 128 0 255", qRgb(255, 128, 0)), {"Gray: 9", qRgb(9, 9, 9)}}) {
        OVColor color;
        color.FromString(text);
        EXPECT_EQ(color.ToQColor().rgb(), rgb);
    }
}
