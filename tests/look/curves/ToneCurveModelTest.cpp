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

namespace {

/// The fit written out row by row and solved by plain elimination, to compare the model's curve against.
std::vector<float> PlainFit(const std::vector<CurvePoint>& points)
{
    const int m = int(points.size()) - 1;
    const int n = 4 * m;
    std::vector<std::vector<float>> a;
    std::vector<float> rhs;
    const auto row = [&](std::initializer_list<std::pair<int, float>> entries, float value) {
        a.emplace_back(n, 0.F);
        for (const auto& [column, coefficient] : entries)
            a.back()[column] = coefficient;
        rhs.push_back(value);
    };
    for (int j = 0; j < m; ++j) {
        const float p = points[j].x, q = points[j + 1].x;
        row({{4 * j, 1}, {4 * j + 1, p}, {4 * j + 2, p * p}, {4 * j + 3, p * p * p}}, points[j].y);
        row({{4 * j, 1}, {4 * j + 1, q}, {4 * j + 2, q * q}, {4 * j + 3, q * q * q}}, points[j + 1].y);
        if (j == 0) {
            row({{2, 2}, {3, 6 * p}}, 0);
        } else {
            row({{4 * j - 3, -1},
                 {4 * j - 2, -2 * p},
                 {4 * j - 1, -3 * p * p},
                 {4 * j + 1, 1},
                 {4 * j + 2, 2 * p},
                 {4 * j + 3, 3 * p * p}},
                0);
            row({{4 * j - 2, -2}, {4 * j - 1, -6 * p}, {4 * j + 2, 2}, {4 * j + 3, 6 * p}}, 0);
        }
    }
    row({{4 * (m - 1) + 2, 2}, {4 * (m - 1) + 3, 6 * points.back().x}}, 0);

    for (int i = 0; i < n; ++i) {
        int best = i;
        for (int r = i + 1; r < n; ++r) {
            if (std::abs(a[r][i]) > std::abs(a[best][i]))
                best = r;
        }
        EXPECT_GE(double(std::abs(a[best][i])), 1e-10);
        std::swap(a[i], a[best]);
        std::swap(rhs[i], rhs[best]);
        const float inverse = 1 / a[i][i];
        for (int c = i + 1; c < n; ++c)
            a[i][c] *= inverse;
        rhs[i] *= inverse;
        a[i][i] = 1;
        for (int r = i + 1; r < n; ++r) {
            for (int c = i + 1; c < n; ++c)
                a[r][c] -= a[r][i] * a[i][c];
            rhs[r] -= a[r][i] * rhs[i];
            a[r][i] = 0;
        }
    }
    for (int i = n - 1; i >= 1; --i) {
        for (int r = i - 1; r >= 0; --r) {
            rhs[r] -= rhs[i] * a[r][i];
            a[r][i] = 0;
        }
    }
    return rhs;
}

float PlainCurveValue(const std::vector<CurvePoint>& points, const std::vector<float>& rhs, float x)
{
    const int m = int(points.size()) - 1;
    if (x <= points.front().x)
        return points.front().y;
    if (x >= points.back().x)
        return points.back().y;
    for (int j = 0; j < m; ++j) {
        if (points[j].x <= x && x <= points[j + 1].x) {
            const float* c = &rhs[4 * j];
            return std::clamp(((c[3] * x + c[2]) * x + c[1]) * x + c[0], 0.F, 1.F);
        }
    }
    return 0;
}

} // namespace

TEST(ToneCurveModel, FitsAsThePlainSystemWithinOneCodeOfSixteenBits)
{
    std::vector<std::vector<CurvePoint>> curves{
        {{0, 0}, {0.5F, 0.75F}, {1, 1}},
        {{0, 0.1F}, {0.25F, 0.2F}, {0.3F, 0.9F}, {0.8F, 0.4F}, {1, 0.95F}},
        {{0.1F, 0}, {0.1001F, 0.5F}, {0.6F, 0.55F}, {0.9F, 1}},
    };
    std::vector<CurvePoint> many;
    for (int k = 0; k < 25; ++k)
        many.push_back({float(k) / 24, float(0.5 + 0.45 * std::sin(k * 1.3))});
    curves.push_back(many);

    for (std::size_t c = 0; c < curves.size(); ++c) {
        ToneCurveModel model = Identity();
        model.RemovePoint(0, false, 0);
        model.RemovePoint(0, false, 1);
        for (const CurvePoint point : curves[c])
            model.SetPoint(0, point);
        const std::vector<float> fit = PlainFit(curves[c]);
        double largest = 0;
        for (int i = -64; i <= 4096 + 64; ++i) {
            const float x = float(i) / 4096;
            largest = std::max(largest, std::abs(double(model.Evaluate(0, x)) - PlainCurveValue(curves[c], fit, x)));
        }
        EXPECT_LE(largest * 65535, 1) << "curve " << c;
    }
}
