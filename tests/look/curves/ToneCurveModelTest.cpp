#include "look/curves/ToneCurveModel.h"

#include "ovlib/color/OVColor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = ToneCurveModel::PointMap;

ToneCurveModel Identity()
{
    ToneCurveModel model;
    model.ResetChannel(kAllCurves);
    return model;
}

} // namespace

TEST(ToneCurveModel, FitsANaturalSplineAndRefitsAfterAChange)
{
    ToneCurveModel model = Identity();
    EXPECT_TRUE(model.IsIdentity());
    EXPECT_FLOAT_EQ(model.Evaluate(2, 0.25F), 0.25F);

    model.SetPoint(2, {0.5F, 0.75F});
    EXPECT_NEAR(model.Evaluate(2, 0.25F), 0.421875, 1e-6);
    EXPECT_NEAR(model.Evaluate(2, 0.75F), 0.921875, 1e-6);
    EXPECT_TRUE(model.IsChannelModified(2));
    EXPECT_FALSE(model.IsChannelModified(1));

    model.SetPoint(2, {0.5F, 1});
    EXPECT_EQ(model.Evaluate(2, 0.7F), 1) << "an overshoot is clamped";

    ASSERT_TRUE(model.SelectPoint(2, 0));
    model.RemovePoint(2, true, 0);
    EXPECT_EQ(model.Evaluate(2, 0.1F), 1) << "level left of the first point";
    EXPECT_EQ(model.SelectedX(2), ToneCurveModel::kNoSelection);
    EXPECT_EQ(model.RemovePoint(2, true, 0.5F), 1);
    EXPECT_EQ(model.Points(2).size(), 2U);
}

TEST(ToneCurveModel, AFitThatFailsGivesStraightSegments)
{
    ToneCurveModel model;
    EXPECT_EQ(model.Evaluate(0, 0.3F), 0.3F);

    for (const CurvePoint point : {CurvePoint{0, 0}, {1e-12F, 0.2F}, {0.5F, 0.8F}, {1, 1}})
        model.SetPoint(0, point);
    EXPECT_NEAR(model.Evaluate(0, 0.25F), 0.5, 1e-6);
    EXPECT_NEAR(model.Evaluate(0, 0.75F), 0.9, 1e-6);
}

TEST(ToneCurveModel, AdjustmentsBendTheIdentity)
{
    // A bend of lift s takes 0.5 - s to 0.5 + s. Shadows and highlights apply it to their half, under a smooth step.
    const auto step = [](float t) { return t * t * (3 - 2 * t); };
    const struct {
        CurveAdjustments adjustments;
        float x, y;
    } cases[] = {
        {{.midtones = 1}, 0.2F, 0.8F},
        {{.midtones = -1}, 0.8F, 0.2F},
        {{.midtones = 1e-5F}, 0.3F, 0.3F},
        {{.contrast = 1}, 0.25F, 0.125F},
        {{.contrast = 0.5F}, 0.75F, 0.8125F},
        {{.contrast = -1}, 0.25F, std::sqrt(0.125F)},
        {{.shadows = 1}, 0.18F, 0.18F + (1 - step(0.36F)) * 0.14F},
        {{.shadows = -1}, 0.4F, 0.4F - (1 - step(0.8F)) * 0.3F},
        {{.highlights = 1}, 0.6F, 0.6F + step(0.2F) * 0.3F},
        {{.highlights = -1}, 0.82F, 0.82F - step(0.64F) * 0.14F},
        {{.midtones = 1, .contrast = 1}, std::sqrt(0.1F), 0.8F},
    };
    for (const auto& [adjustments, x, y] : cases) {
        ToneCurveModel model = Identity();
        model.SetAdjustments(1, adjustments);
        EXPECT_NEAR(model.Evaluate(1, x), y, 1e-5) << x;
    }
}

TEST(ToneCurveModel, EyedroppersReplaceTheInnerPoints)
{
    ToneCurveModel model = Identity();
    model.SetPoint(2, {0.3F, 0.6F});
    model.SetWhitePoint({255, 128, 0}, false);
    EXPECT_EQ(model.Points(1), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(model.Points(2), (Points{{0, 0}, {128 / 255.0F, 1}}));
    EXPECT_EQ(model.Points(3), (Points{{0, 0}, {0.05F, 1}}));

    model.SetWhitePoint({128, 0, 0}, true);
    model.SetBlackPoint({178, 179, 179}, true);
    EXPECT_EQ(model.Points(0), (Points{{179 / 255.0F, 0}, {179 / 255.0F + 0.05F, 1}}));

    model = Identity();
    model.SetGrayPoint({150, 120, 90});
    EXPECT_NEAR(model.Evaluate(1, 150 / 255.0F), 120 / 255.0, 1e-5);
    EXPECT_NEAR(model.Evaluate(3, 90 / 255.0F), 120 / 255.0, 1e-5);
    EXPECT_FALSE(model.IsChannelModified(0));
}

TEST(ToneCurveModel, ItsDataIsSanitised)
{
    ToneCurveModel model;
    for (int i = 0; i < 30; ++i)
        model.SetPoint(0, {i / 32.0F, 2});
    model.SetPoint(1, {0.5F, 0.5F});

    const ToneCurveData data = model.ToData();
    ASSERT_EQ(data.channels[0].points.size(), 25U);
    EXPECT_EQ(data.channels[0].points.back(), (CurvePoint{0.75F, 1}));
    EXPECT_EQ(data.channels[1], ToneCurveData::Channel());
}
