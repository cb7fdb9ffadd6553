#include "look/curves/ToneCurveText.h"

#include "look/curves/ToneCurveFile.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ToneCurveText, DamagedLinesReadAsTheirSoundPart)
{
    const char* identity = "RGBCurve: 2 0 0 0 0 0 0 1 1";
    const std::pair<const char*, const char*> cases[] = {
        {"RGBCurve:  3 0.1 0.2 0.3 0.4 0 0  0.3333333 0.00001 1 2",
         "RGBCurve: 3 0.1 0.2 0.3 0.4 0 0 0.333333 1e-05 1 2"},
        {"", identity},
        {"RGBCurve:", identity},
        {"RedCurve: 2 0 0 0 0 0 1 1 0", identity},
        {"RGBCurve: -3 0 0 0 0 0 1 1 0", identity},
        {"RGBCurve: 1 0 0 0 0 0.5 0.5", identity},
        {"RGBCurve: 2 0 0 0 0 0.5 0", identity},
        {"RGBCurve: 2 0 0 0 0 0.5 0 0.5 1", "RGBCurve: 2 0 0 0 0 0.5 0 0.5 1"},
        {"RGBCurve: 9 nan 0.5 inf x 0 0.1 nan 1 1 0.9 0.5", "RGBCurve: 2 0 0.5 0 0 0 0.1 1 0.9"},
        // A word that is no number is a 0, and its point stays.
        {"RGBCurve: 3 0 0 0 0 0 0 0.5 x 1 1", "RGBCurve: 3 0 0 0 0 0 0 0.5 0 1 1"},
        {"RGBCurve: 3 0 y 0 0 a b 0.5 0.2 1 1", "RGBCurve: 3 0 0 0 0 0 0 0.5 0.2 1 1"},
        {"RGBCurve: 3 0 0 0 0 0 0 0.5 1e39 1 1", "RGBCurve: 2 0 0 0 0 0 0 1 1"},
    };
    for (const auto& [line, expected] : cases) {
        ToneCurveData data;
        ToneCurveChannelFromText(data, 0, line);
        EXPECT_EQ(ToneCurveChannelToText(data, 0), expected) << line;
    }
}

/// The points as written: a later pair with the same x overwrites the earlier y, and the curve holds its ends.
TEST(ToneCurveText, PointsThatShareAnXKeepTheLastAndTheCurveHoldsItsEnds)
{
    const struct {
        const char* line;
        std::vector<std::pair<float, float>> values; ///< (x, the curve's value there)
    } cases[] = {
        {"RGBCurve: 2 0 0 0 0 0.5 0 0.5 1", {{0, 1}, {0.25F, 1}, {0.5F, 1}, {0.75F, 1}, {1, 1}}},
        {"RGBCurve: 3 0 0 0 0 0 0 0.5 0.2 0.5 0.8", {{0, 0}, {0.25F, 0.4F}, {0.5F, 0.8F}, {0.9F, 0.8F}}},
        {"RGBCurve: 3 0 0 0 0 0.2 0.3 0.2 0.6 0.8 0.9", {{0, 0.6F}, {0.2F, 0.6F}, {0.5F, 0.75F}, {1, 0.9F}}},
    };
    for (const auto& [line, values] : cases) {
        MediaParams params;
        params.SetValue(Key::CurveRgb, line);
        const ToneCurveModel model = ToneCurveFromParameters(params);
        EXPECT_FALSE(model.IsIdentity()) << line;
        for (const auto& [x, y] : values) {
            EXPECT_NEAR(model.CurveValue(0, x), y, 1e-6) << line << " at " << x;
            EXPECT_NEAR(model.Evaluate(0, x), y, 1e-6) << line << " at " << x;
        }
    }
}

TEST(ToneCurveText, WildNumbersStillGiveAFiniteCurve)
{
    for (const char* line : {"RGBCurve: 3 3e38 -3e38 3e38 -3e38 -3e38 3e38 0.5 -3e38 3e38 3e38",
                             "RGBCurve: 2 1.6666666 -1 -1.6666666 1.6666666 0.2 -5 0.8 7"}) {
        MediaParams params;
        params.SetValue(Key::CurveRgb, line);
        const ToneCurveModel model = ToneCurveFromParameters(params);
        for (int i = 0; i <= 100; ++i)
            ASSERT_TRUE(std::isfinite(model.Evaluate(0, i / 100.0F))) << line << " at " << i;
    }
}

TEST(ToneCurveFile, RoundTripsAndNeedsEachChannelOnce)
{
    ToneCurveData data;
    data.channels[2].adjustments.shadows = 0.5F;
    const QString path = HomePath("curve.f1c");
    ASSERT_EQ(SaveToneCurveFile(data, path), CurveFileResult::Success);
    const QByteArray text = ReadFile(path);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?>\n<tone_curve>\n"));
    EXPECT_TRUE(text.contains("    <channel index=\"2\">GreenCurve: 2 0 0 0.5 0 0 0 1 1</channel>\n"));

    const auto loadWith = [&](const char* from, const char* to, ToneCurveData& read) {
        return LoadToneCurveFile(WriteFile(path, QByteArray(text).replace(from, to)), read);
    };
    ToneCurveData read;
    EXPECT_EQ(loadWith("index=\"3\"", "index=\"1\"", read), CurveFileResult::Malformed);
    EXPECT_EQ(loadWith("</tone_curve>", "", read), CurveFileResult::Malformed);
    EXPECT_EQ(read, ToneCurveData());
    EXPECT_EQ(loadWith("tone_curve", "characteristic_curve", read), CurveFileResult::Success);
    EXPECT_EQ(read, data);

    EXPECT_EQ(LoadToneCurveFile(HomePath("missing.f1c"), read), CurveFileResult::CannotOpen);
    EXPECT_EQ(SaveToneCurveFile(data, HomePath("missing/curve.f1c")), CurveFileResult::CannotWrite);
}
