#pragma once

#include "FrameworkLib/render/RenderBlockContext.h"
#include "look/operations/LookValues.h"
#include "ovlib/image/Image.h"
#include "support/LookTest.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <random>

using Color = std::array<double, 3>;
using Values = std::initializer_list<std::pair<FourCC, QVariant>>;

/// How far a kernel may be from the plain formula.
inline constexpr double kOneCode = 1.0 / 32768;

inline double Unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

inline double Smooth(double t)
{
    return (3 - 2 * Unit(t)) * Unit(t) * Unit(t);
}

/// The bias curve in its textbook form, with asymptotes.
inline double BiasCurve(double x, double height)
{
    const double g = 0.5 * height / (height - 0.5);
    return std::abs(height - 0.5) < 1e-5 ? x : Unit((g - 1) * g / (1 - x - g) + g);
}

/// A parameter set and the context of a full-size render.
class OperationTest : public LookTest {
protected:
    OperationTest()
    {
        context.params = &params;
        context.abortTester = &abortTester;
        SetPicture({0, 0, 300, 200});
    }

    void SetPicture(const IntRect& rect)
    {
        context.sourceRect = context.regionRect = context.imageRect = context.targetRect = rect;
    }

    /// Replaces the parameters by the defaults and `values`.
    const MediaParams& Set(Values values)
    {
        params.Clear();
        for (const auto& [key, value] : values)
            params.SetValue(key, value);
        return params;
    }

    /// Random values, with some neutral, black and white pixels. The width leaves every vector size a remainder.
    static Image<float> Noise(const PixelOrganization& layout = PixelOrganization::RGB(),
                              const IntRect& rect = {21, 13, 58, 40})
    {
        std::mt19937 random(7);
        Image<float> image(layout, rect);
        for (int y = rect.top; y < rect.bottom; ++y) {
            std::ranges::generate(image.Row(y), [&] { return float(random() % 32769) / 32768; });
            std::fill_n(image.At(rect.left, y), layout.colorChannels, float(y % 5) / 4);
        }
        return image;
    }

    static Color ColorAt(const Image<float>& image, int x, int y)
    {
        const float* pixel = image.At(x, y);
        return image.organization.colorChannels == 1 ? Color{pixel[0], pixel[0], pixel[0]}
                                                     : Color{pixel[0], pixel[1], pixel[2]};
    }

    /// What `operation` makes of a single colour.
    static Color Applied(const Color& color, const std::function<void(OVImageBuffer&)>& operation)
    {
        Image<float> image(PixelOrganization::RGB(), {0, 0, 1, 1});
        std::ranges::copy(color, image.At(0, 0));
        operation(image);
        return ColorAt(image, 0, 0);
    }

    static void ExpectNear(const Color& actual, const Color& expected, double tolerance = kOneCode)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
    }

    /// Runs `operation` on a copy of `source` with every instruction set of this machine. Its colours must be
    /// `formula(colour, x, y)`, and alpha must stay.
    static void ExpectFormula(const Image<float>& source, const std::function<void(OVImageBuffer&)>& operation,
                              const std::function<Color(Color, int, int)>& formula)
    {
        for (const auto target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            hwy::GetChosenTarget().Update(target);
            Image<float> image(source.Clone());
            operation(image);
            EXPECT_LE(WorstError(source, image, formula), kOneCode) << hwy::TargetName(target);
        }
        hwy::SetSupportedTargetsForTest(0);
    }

    MediaParams params;
    ProgressAbortDelegate abortTester;
    RenderBlockContext context;

private:
    static double WorstError(const Image<float>& source, const Image<float>& result,
                             const std::function<Color(Color, int, int)>& formula)
    {
        double worst = 0;
        for (int y = source.rect.top; y < source.rect.bottom; ++y) {
            for (int x = source.rect.left; x < source.rect.right; ++x) {
                const Color expected = formula(ColorAt(source, x, y), x, y);
                for (int c = 0; c < source.pixelStep; ++c) {
                    const bool isAlpha = c == source.organization.colorChannels;
                    const double error = std::abs(result.At(x, y)[c] - (isAlpha ? source.At(x, y)[c] : expected[c]));
                    worst = std::isnan(error) ? 1 : std::max(worst, error);
                }
            }
        }
        return worst;
    }
};
