/*
 * Checks the colour steps of a look: the black-and-white mixer, film strips, infrared, colour
 * filter, saturation, tone curves and split toning, together with loading and storing the working
 * image. Settings are built from parameters and applied to a single colour or to a noise picture,
 * and the result is compared with a plain formula in double precision. Tone curves go through
 * sampled tables, so they are also checked sample by sample, across threads and for the processor
 * targets the vector code supports. Several tests rely on defaults by setting just the parameters
 * they are about.
 */
#include "OperationTest.h"
#include "ovlib/TestImages.h"

#include "look/curves/ToneCurveText.h"
#include "look/operations/BlackAndWhite.h"
#include "look/operations/ColorFilter.h"
#include "look/operations/HueSaturation.h"
#include "look/operations/Infrared.h"
#include "look/operations/SplitToning.h"
#include "look/operations/ToneCurve.h"
#include "look/operations/WorkingImage.h"

namespace {

// Adds a way to read the mixer's result, which goes to a separate grey image and not to the image
// that `Applied` hands to its function.
class ColorOperations : public OperationTest {
protected:
    double GrayOf(const Color& color, Values values, const SrgbTransforms& transforms = {})
    {
        Image<float> gray(PixelOrganization::Gray(), {0, 0, 1, 1});
        const auto settings = BlackAndWhiteSettings::From(Set(values), transforms);
        Applied(color, [&](OVImageBuffer& image) { ConvertToBlackAndWhite(settings, image, gray); });
        return *gray.At(0, 0);
    }
};

TEST_F(ColorOperations, TheMixerWeighsEachHue)
{
    // The first six are the pure hues with their default weights. {1, 0.5, 0} lies halfway between
    // red at 0.5 and yellow at 0.9 and so gives 0.7; a neutral colour keeps its own value whatever
    // the weights are.
    const std::pair<Color, double> cases[] = {{{1, 0, 0}, 0.5},   {{1, 1, 0}, 0.9},      {{0, 1, 0}, 0.4},
                                              {{0, 1, 1}, 0.5},   {{0, 0, 1}, 0.1},      {{1, 0, 1}, 0.6},
                                              {{1, 0.5, 0}, 0.7}, {{0.3, 0.3, 0.3}, 0.3}};
    for (const auto& [color, gray] : cases)
        EXPECT_NEAR(GrayOf(color, {}), gray, kOneCode);

    const QString redToWhite = "100 0 0 0 0 0";
    EXPECT_EQ(GrayOf({1, 0, 0}, {{Key::ColorConverter, redToWhite}}), 1);
    // With the colour filter switched off the custom weights are ignored, and red falls back to
    // its default of 0.5.
    EXPECT_EQ(GrayOf({1, 0, 0}, {{Key::ColorConverter, redToWhite}, {Key::EnableColorFilter, false}}), 0.5);
    // The doubled space makes the text unacceptable, and the defaults apply instead of a partly
    // read list.
    EXPECT_EQ(GrayOf({1, 0, 0}, {{Key::ColorConverter, "100  0 0 0 0 0"}}), 0.5);

    EXPECT_NEAR(GrayOf({0, 0, 1}, {{Key::InfraredColorContrast, 100}}), 0.01305, 1e-4);
    EXPECT_EQ(GrayOf({0, 1, 0}, {{Key::InfraredColorContrast, 100}}), 1);
}

TEST_F(ColorOperations, InProPhotoTheMixerJudgesSrgbColours)
{
    const SrgbTransforms transforms = SrgbTransforms::For(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB));
    // sRGB red as ProPhoto describes it. The test below feeds it to the mixer, which has to
    // recognise it as pure red again.
    const auto red = transforms.ColorFromSrgb({1, 0, 0});
    ExpectNear({red[0], red[1], red[2]}, {0.7022, 0.2757, 0.1036}, 1e-3);

    // The mixer gives sRGB red 0.5, which is 0.21404 in linear light. Encoded with ProPhoto's
    // exponent that is 0.21404 to the power 1 / 1.8, about 0.425.
    const double srgbHalfAsLight = 0.21404;
    EXPECT_NEAR(GrayOf({red[0], red[1], red[2]}, {}, transforms), std::pow(srgbHalfAsLight, 1 / 1.8), 1e-3);
}

TEST_F(ColorOperations, StripsPrintAdditivelyOrSubtractively)
{
    const Image<float> source = Noise(PixelOrganization::RGB(true));
    // Strip 1 is on in each case; `all` decides about the other two.
    const auto strips = [&](bool all, FourCC system) {
        Set({{Key::EnableStrip1, true}, {Key::EnableStrip2, all}, {Key::EnableStrip3, all}});
        params.SetValue(Key::GrainColorSystem, system);
        return std::bind_front(ApplyFilmStrips, FilmStripsSettings::From(params, {}).value());
    };
    const FourCC subtractive("CGsu");
    ExpectFormula(source, strips(true, kAdditiveGrain), [](Color c, int, int) { return c; });
    ExpectFormula(source, strips(false, kAdditiveGrain), [](Color c, int, int) { return Color{c[0], 0, 0}; });
    // A single strip gives black here, in line with the products below: with two of the channels
    // at 0, each product has a factor of 0.
    ExpectFormula(source, strips(false, subtractive), [](Color, int, int) { return Color{}; });
    // Each channel becomes the product of the other two: (0.5, 0.4, 0.2) turns into (0.08, 0.1,
    // 0.2).
    ExpectFormula(source, strips(true, subtractive), [](Color c, int, int) {
        return Color{c[1] * c[2], c[0] * c[2], c[0] * c[1]};
    });
}

TEST_F(ColorOperations, InfraredFilmDarkensSkyAndBrightensFoliageInRed)
{
    const auto settings = InfraredSettings::From(Set({{Key::InfraredColorContrast, 100}}), {}).value();
    // The luminance has to be made first, because the second call overwrites the image it is taken
    // from.
    const auto film = [&](OVImageBuffer& image) {
        Image<float> luminance(PixelOrganization::Gray(), image.rect);
        MakeInfraredLuminance(settings, image, luminance);
        ApplyInfraredFilm(settings, luminance, image);
    };
    // In these three cases red alone may change: grey gains some, the blue sky none, and the green
    // foliage a lot.
    ExpectNear(Applied({0.5, 0.5, 0.5}, film), {0.7, 0.5, 0.5});
    ExpectNear(Applied({0, 0.3751, 1}, film), {0, 0.3751, 1});
    ExpectNear(Applied({0.05, 1, 0}, film), {BiasCurve(3 * 0.14, 0.7), 1, 0});
}

TEST_F(ColorOperations, TheFilterMultipliesAndMakesUpBrightness)
{
    const auto filter = [&](Values values) {
        return std::bind_front(ApplyColorFilter, ColorFilterSettings::From(Set(values), {}).value());
    };
    const Color gray{0.5, 0.5, 0.5};
    // White shows the multiplier itself, here the warm tint at full strength. Brightness must not
    // be preserved, or the loss would be made up again.
    ExpectNear(Applied({1, 1, 1}, filter({{Key::CoolingWarming, 100},
                                          {Key::WarmingColor, "RGB: 0 0 0"},
                                          {Key::PreserveBrightness, false}})),
               {234.0 / 255, 224.0 / 255, 184.0 / 255});

    // Within the gain limit, and beyond it.
    ExpectNear(Applied(gray, filter({{Key::FilterColor, "RGB: 0 0 0"}, {Key::FilterDensity, 20}})), gray);
    // Black at a density of 50 halves the grey to 0.25, which would need a gain of 2, more than
    // the limit of 1.5. The filter is weakened until a gain of 1.5 suffices, and grey is still 0.5
    // afterwards. A density of 20 needs just 1 / 0.8 = 1.25.
    ExpectNear(Applied(gray, filter({{Key::FilterColor, "RGB: 0 0 0"}, {Key::FilterDensity, 50}})), gray);

    const auto monochrome = filter({{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)},
                                    {Key::FilterColor, "RGB: 255 0 0"},
                                    {Key::FilterDensity, 50}});
    // Half the value itself and half a target that depends on it: for 0.5 the target is (1 - 0.8 *
    // 0.25) * 0.2 = 0.16, and the result 0.33.
    const auto towardsTarget = [](double v) { return (v + (1 - 0.8 * v * (1 - v)) * 0.2) / 2; };
    ExpectNear(Applied({0.2, 0.5, 0.8}, monochrome), {towardsTarget(0.2), towardsTarget(0.5), towardsTarget(0.8)});
}

TEST_F(ColorOperations, SaturationFollowsHueAndTone)
{
    // The last number is how far -100 on that slider draws the colour towards its mean. Orange
    // {0.6, 0.5, 0.4} lies midway between red and yellow, so the red slider has half its effect.
    // {0.6, 0.4, 0.5} leans to magenta, and the orange slider doesn't touch it. A largest channel
    // of 0.8 is half midtone and half highlight.
    const std::tuple<FourCC, Color, double> cases[] = {
        {Key::MasterSaturation, {0.6, 0.4, 0.5}, 1},     {Key::RedSaturation, {0.6, 0.4, 0.4}, 1},
        {Key::YellowSaturation, {0.6, 0.6, 0.4}, 1},     {Key::GreenSaturation, {0.4, 0.6, 0.4}, 1},
        {Key::CyanSaturation, {0.4, 0.6, 0.6}, 1},       {Key::BlueSaturation, {0.4, 0.4, 0.6}, 1},
        {Key::MagentaSaturation, {0.6, 0.4, 0.6}, 1},    {Key::OrangeSaturation, {0.6, 0.5, 0.4}, 1},
        {Key::RedSaturation, {0.6, 0.5, 0.4}, 0.5},      {Key::OrangeSaturation, {0.6, 0.4, 0.5}, 0},
        {Key::ShadowSaturation, {0.2, 0.1, 0.1}, 1},     {Key::MidtoneSaturation, {0.8, 0.4, 0.4}, 0.5},
        {Key::HighlightSaturation, {0.8, 0.4, 0.4}, 0.5}};
    for (const auto& [key, color, share] : cases) {
        const auto settings = HueSaturationSettings::From(Set({{key, -100}}), {}).value();
        const double mean = (color[0] + color[1] + color[2]) / 3;
        ExpectNear(
            Applied(color, std::bind_front(ApplyHueSaturation, settings)),
            {std::lerp(color[0], mean, share), std::lerp(color[1], mean, share), std::lerp(color[2], mean, share)});
    }

    // Several sliders at -100 together still end at grey; the factor must not drop below 0 and
    // invert the colours.
    Set({{Key::MasterSaturation, -100},
         {Key::RedSaturation, -100},
         {Key::GreenSaturation, -100},
         {Key::BlueSaturation, -100}});
    ExpectNear(Applied({0.9, 0.5, 0.1}, std::bind_front(ApplyHueSaturation, *HueSaturationSettings::From(params, {}))),
               {0.5, 0.5, 0.5});
}

TEST_F(ColorOperations, EachColourCurveComesBeforeTheMasterCurve)
{
    // The order shows in the red channel: its own curve first and the master second gives (0.2 +
    // 0.8 v) / 2, the other way round would give 0.2 + 0.4 v. The blue text can't be read as a
    // curve, so blue follows the master alone.
    Set({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 0.5"},
         {Key::CurveRed, "RedCurve: 2 0 0 0 0 0 0.2 1 1"},
         {Key::CurveBlue, "nonsense"}});
    ExpectFormula(Noise(), std::bind_front(ApplyToneCurve, BuildColorToneTable(params)), [](Color c, int, int) {
        return Color{(0.2 + 0.8 * c[0]) / 2, c[1] / 2, c[2] / 2};
    });
    // Grey has no colour of its own, so the red curve has no part in its table.
    ExpectFormula(Noise(PixelOrganization::Gray(true)), std::bind_front(ApplyToneCurve, BuildGrayToneTable(params)),
                  [](Color c, int, int) { return Color{c[0] / 2}; });
    // Beyond the ends the curve is held: 1.5 reads as 1 and gives 0.5, -3 reads as 0, and so does
    // NaN.
    ExpectNear(Applied({1.5, -3, NAN}, std::bind_front(ApplyToneCurve, BuildColorToneTable(params))), {0.5, 0, 0});

    // An empty table stands for curves that change nothing.
    EXPECT_TRUE(BuildGrayToneTable(Set({})).channels.empty());

    // Less than one step of the table below 0, a value goes on along the curve: here 0.2 + 0.8 v, else 0.2.
    const auto expectEnds = [](const ToneCurveTable& table, const PixelOrganization& layout, const Color& expected) {
        // Restricts the vector library to one instruction set at a time, so that each version of
        // the code that this machine can run gets tested.
        for (const auto target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            hwy::GetChosenTarget().Update(target);
            Image<float> image(layout, {0, 0, 3, 1});
            // Three pixels of one value each. A table step is about 0.0001: -0.00005 lies within
            // one step of 0 and goes on to 0.2 - 0.8 * 0.00005 = 0.19996, while -0.001 lies beyond
            // it and is held at 0.2.
            for (int x = 0; x < 3; ++x)
                std::fill_n(image.At(x, 0), layout.colorChannels, std::array{-0.00005F, -0.001F, 1.5F}[x]);
            ApplyToneCurve(table, image);
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(image.At(x, 0)[layout.colorChannels - 1], expected[x], 1e-6) << hwy::TargetName(target);
        }
        // Zero lifts the restriction, so that later tests choose their target normally again.
        hwy::SetSupportedTargetsForTest(0);
    };
    const MediaParams lifted = Set({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0.2 1 1"}});
    expectEnds(BuildColorToneTable(lifted), PixelOrganization::RGB(), {0.19996, 0.2, 1});
    expectEnds(BuildGrayToneTable(lifted), PixelOrganization::Gray(), {0.19996, 0.2, 1});
    expectEnds(BuildColorToneTable(Set({})), PixelOrganization::RGB(), {-0.00005, 0, 1});
    EXPECT_LT(BuildGrayToneTable(Set({{Key::PushProcessing, 3.0}})).channels.at(0)[2500], 0.24);
}

TEST_F(ColorOperations, ARampRunsThroughTheCurvesOfTheRender)
{
    const auto ramp = MakeToneRamp(PixelOrganization::RGB(true, ColorSpaceId::ProPhotoRGB), ToneCurveTable::kSize);
    // The layout asked for has an alpha channel; the ramp leaves it out, as no curve applies to
    // it.
    EXPECT_EQ(ramp->organization.Channels(), 3);
    EXPECT_EQ(ramp->At<float>(0, 0)[2], 0);
    // The first and last samples are exactly 0 and 1, so the spacing is 1 / 9999 and not 1 /
    // 10000.
    EXPECT_EQ(ramp->At<float>(1, 0)[0], 1.F / 9999);
    EXPECT_EQ(ramp->At<float>(9999, 0)[1], 1);
    ProgressRecorder progress;
    Set({});
    BuildColorToneTable(context, progress, *ramp);
    // A ramp that comes back straight is recognised as no curve at all and gives an empty table,
    // as `BuildGrayToneTable` does for empty parameters.
    EXPECT_TRUE(ToneCurveTable::FromRamp(*ramp).channels.empty());

    Set({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 0.5"}, {Key::CurveRed, "RedCurve: 2 0 0 0 0 0 0.2 1 1"}});
    BuildColorToneTable(context, progress, *ramp);
    EXPECT_EQ(progress.reports, std::vector{1.0});
    EXPECT_NEAR(ramp->At<float>(5000, 0)[0], (0.2 + 0.8 * 5000 / 9999.0) / 2, 1e-6);
    EXPECT_NEAR(ramp->At<float>(5000, 0)[1], 5000 / 9999.0 / 2, 1e-6);
    // Both ways of making a table must agree to the bit, or a look would change with the way it is
    // rendered.
    EXPECT_EQ(ToneCurveTable::FromRamp(*ramp).channels, BuildColorToneTable(params).channels);

    const auto gray = MakeToneRamp(PixelOrganization::Gray(), ToneCurveTable::kSize);
    BuildGrayToneTable(context, progress, *gray);
    EXPECT_EQ(ToneCurveTable::FromRamp(*gray).channels, BuildGrayToneTable(params).channels);
    // A ramp with another number of samples than the table is refused instead of being stretched.
    EXPECT_THROW(ToneCurveTable::FromRamp(*MakeToneRamp(PixelOrganization::Gray(), 100)), RenderException);
}

/// A render that meets a curve no look has had yet samples its table on all its threads: each sample is still the one
/// that the curves give read one after the other.
TEST_F(ColorOperations, ATableSampledOnManyThreadsHoldsEveryCurveAtEverySample)
{
    const auto ramp = MakeToneRamp(PixelOrganization::RGB(true, ColorSpaceId::ProPhotoRGB), ToneCurveTable::kSize);
    const auto gray = MakeToneRamp(PixelOrganization::Gray(), ToneCurveTable::kSize);
    // Red and blue have no curve of their own, so they show the master alone, while green shows
    // two curves in sequence.
    Set({{Key::CurveRgb, "RGBCurve: 4 0 0 0 0 0 0.03 0.25 0.2 0.75 0.82 1 0.97"},
         {Key::CurveGreen, "GreenCurve: 3 0 0 0 0 0 0.1 0.4 0.5 1 0.9"}});
    context.partCount = 8;
    ProgressRecorder progress;
    BuildColorToneTable(context, progress, *ramp);
    BuildGrayToneTable(context, progress, *gray);

    const ToneCurveModel model = ToneCurveFromParameters(params);
    // Mismatches are counted instead of asserted one by one: 10000 samples with four values each
    // could otherwise flood the log.
    int differ = 0;
    for (int i = 0; i < ToneCurveTable::kSize; ++i) {
        const float tone = float(i) / (ToneCurveTable::kSize - 1);
        // Curve 0 is not used for a channel: red, green and blue have indices 1 to 3, and the
        // master runs over their result.
        for (int c = 0; c < 3; ++c)
            differ += ramp->At<float>(i, 0)[c] != model.Evaluate(kMasterCurve, model.Evaluate(c + 1, tone));
        differ += gray->At<float>(i, 0)[0] != model.Evaluate(kMasterCurve, tone);
    }
    EXPECT_EQ(differ, 0);
    // Guards against a test that passes because no curve was applied: with its own curve, green
    // has to differ from red.
    EXPECT_NE(ramp->At<float>(5000, 0)[0], ramp->At<float>(5000, 0)[1]);
}

TEST_F(ColorOperations, ACurveTableFollowsEveryChangeToTheCurve)
{
    // Sets the parameters anew and builds the table from them, so each call is a change of the
    // curves as far as any kept table is concerned.
    const auto color = [&](Values values) { return BuildColorToneTable(Set(values)).channels; };
    const auto gray = [&](Values values) { return BuildGrayToneTable(Set(values)).channels; };
    constexpr int kMiddle = ToneCurveTable::kSize / 2;
    // Twice in turn, so that the second round may take what the first kept, and more tables than are kept.
    std::vector<std::vector<float>> first[4];
    for (int round = 0; round < 2; ++round) {
        const auto halved = color({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 0.5"}});
        const auto lifted =
            color({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 0.5"}, {Key::CurveRed, "RedCurve: 2 0 0 0 0 0 0.2 1 1"}});
        const auto pushed = color({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 0.5"},
                                   {Key::CurveRed, "RedCurve: 2 0 0 0 0 0 0.2 1 1"},
                                   {Key::PushProcessing, 3.0}});
        const auto master =
            gray({{Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 0.5"}, {Key::CurveRed, "RedCurve: 2 0 0 0 0 0 0.2 1 1"}});
        const auto pushedMaster = gray({{Key::PushProcessing, 3.0}});

        ASSERT_EQ(halved.size(), 3U);
        // Half of the middle tone 0.5 is 0.25. With red lifted first it is (0.2 + 0.8 * 0.5) / 2 =
        // 0.3.
        EXPECT_NEAR(halved[0][kMiddle], 0.25, 1e-3);
        EXPECT_NEAR(lifted[0][kMiddle], 0.3, 1e-3);
        // The red curve must leave green alone, so a table kept for one set of curves may not leak
        // into another that differs in a single channel.
        EXPECT_EQ(lifted[1], halved[1]);
        EXPECT_NE(pushed[0], lifted[0]);
        ASSERT_EQ(master.size(), 1U);
        // In `halved` red has no curve of its own, so its samples are those of the master.
        EXPECT_EQ(master[0], halved[0]);
        EXPECT_LT(pushedMaster.at(0)[2500], 0.24);

        const std::vector<std::vector<float>>* tables[] = {&halved, &lifted, &pushed, &master};
        for (int i = 0; i < 4; ++i) {
            // The first round keeps copies, because the tables themselves end with the round; the
            // second has to give the same to the bit.
            if (round == 0)
                first[i] = *tables[i];
            else
                EXPECT_EQ(*tables[i], first[i]) << i;
        }
    }
}

TEST_F(ColorOperations, ACurveGivesItsSamplesInterpolatedToTheBit)
{
    Set({{Key::CurveRgb, "RGBCurve: 4 0 0 0 0 0 0.03 0.25 0.2 0.75 0.82 1 0.98"},
         {Key::CurveGreen, "GreenCurve: 2 0 0 0 0 0 0.1 1 0.9"}});
    const auto plain = [](const std::vector<float>& samples, float v) {
        // The test `v > 0` is false for NaN too, so NaN reads the first sample just as a negative
        // value does.
        const float position = (v > 0 ? std::min(v, 1.F) : 0.F) * float(ToneCurveTable::kSize - 1);
        // Stopping one before the last keeps `index + 1` inside the table. At 1 the position is
        // 9999, the index 9998 and the fraction 1, which leads to the last sample.
        const int index = std::min(static_cast<int>(position), ToneCurveTable::kSize - 2);
        return samples[index] + (samples[index + 1] - samples[index]) * (position - float(index));
    };
    // Samples, points between them, both ends and beyond, in rows whose lengths leave every vector size a remainder.
    std::vector<float> values{0, 1, -0.5F, 2, NAN, 0.99995F, 0.9999F, 1e-5F};
    for (int i = 0; i < 90; ++i)
        values.push_back(float(i * 113 % 9999) / 9999 + float(i % 3) * 3e-5F);

    for (const auto& [layout, table] : {std::pair(PixelOrganization::RGB(), BuildColorToneTable(params)),
                                        std::pair(PixelOrganization::Gray(), BuildGrayToneTable(params))}) {
        const int channels = layout.colorChannels;
        // 98 values make 98 grey pixels, or 32 RGB pixels with two values left over. The division
        // drops those two, and the copy below takes as many as the row holds.
        Image<float> source(layout, {3, 0, 3 + static_cast<int>(values.size()) / channels, 1});
        std::ranges::copy_n(values.begin(), static_cast<int>(source.Row(0).size()), source.Row(0).begin());
        for (const auto target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            hwy::GetChosenTarget().Update(target);
            // A fresh copy for each target, since the curve is applied in place.
            Image<float> image(source.Clone());
            ApplyToneCurve(table, image);
            // A table of samples alone, as a caller may make one, reads the same.
            ToneCurveTable samplesAlone{table.channels, nullptr};
            Image<float> fromSamples(source.Clone());
            ApplyToneCurve(samplesAlone, fromSamples);
            for (std::size_t i = 0; i < image.Row(0).size(); ++i) {
                // Exact equality works for the NaN input as well, because its result is an
                // ordinary number. The remainder picks the channel's curve in the interleaved row.
                EXPECT_EQ(image.Row(0)[i], plain(table.channels[i % channels], source.Row(0)[i]))
                    << hwy::TargetName(target) << ", " << channels << " channels, value " << source.Row(0)[i];
                EXPECT_EQ(fromSamples.Row(0)[i], image.Row(0)[i]) << hwy::TargetName(target) << ", " << i;
            }
        }
        hwy::SetSupportedTargetsForTest(0);
    }
}

// The toning tests set strengths but no ink colours, so these two are the inks they expect by
// default.
const Color kAmber{252.0 / 255, 202.0 / 255, 0};
const Color kNavy{0, 0, 60.0 / 255};

double NavyWeight(double tone)
{
    // The first term is complete at a tone of 0.15, just where the second sets in to take it back;
    // the argument of the second reaches 1 at white. The ink is therefore strongest in the dark
    // tones.
    return Smooth((tone + 0.35) / 0.5) - Smooth((tone - 0.15) / 0.85);
}

TEST_F(ColorOperations, BlackAndWhiteToningScreensTheInksOverTheGrey)
{
    // The last argument, 0.5, halves both inks: the strengths of 80 and 60 appear below as weights
    // of 0.4 and 0.3.
    const auto settings =
        SplitToningSettings::ForBlackAndWhite(Set({{Key::Ink1Strength, 80}, {Key::Ink2Strength, 60}}), {}, 0.5F);
    const Image<float> gray = Noise(PixelOrganization::Gray());
    const auto tone = [&](OVImageBuffer& image) {
        OVImageBuffer copy = gray.Clone();
        ApplyBlackAndWhiteSplitToning(settings, copy, image);
    };
    ExpectFormula(Noise(), tone, [&](Color c, int x, int y) {
        const double g = *gray.At(x, y);
        // How far an ink moves the grey. A component of 0 darkens it to 0.8 g, one of 1 takes it
        // to white, and the weight decides how much of the way is gone.
        const auto screened = [g](double ink) { return (1 - ink) * 0.8 * g + ink - g; };
        // The colour that was in the image doesn't enter the result; it is replaced by one made
        // from the grey plane.
        for (int i = 0; i < 3; ++i)
            c[i] = g + 0.4 * Smooth(2 * g - 1) * screened(kAmber[i]) + 0.3 * NavyWeight(g) * screened(kNavy[i]);
        return c;
    });
}

TEST_F(ColorOperations, ColorFilmToningTintsAndKeepsLightness)
{
    const auto settings =
        SplitToningSettings::ForColorFilm(Set({{Key::Ink1Strength, 80}, {Key::Ink2Strength, 60}}), {});
    const auto lightness = [](const Color& c) { return (std::ranges::max(c) + std::ranges::min(c)) / 2; };
    // The widest spread of channels possible at a lightness: 1 at 0.5, 0 at black and white. The
    // tiny floor prevents a division by 0 for a tinted colour that ends there.
    const auto roomForChroma = [](double l) { return std::max(1 - std::abs(2 * l - 1), 1e-12); };

    ExpectFormula(Noise(), std::bind_front(ApplyColorFilmSplitToning, settings.value()), [&](Color c, int, int) {
        const double l = lightness(c);
        const double w1 = 0.8 * Smooth(l);
        const double w2 = 0.6 * NavyWeight(l);
        // Multiplies by the average of the two ink tints, weighed by their strength at this tone.
        // A tint itself moves from 1 towards the ink by the same weight, so a weak ink also
        // colours weakly.
        for (int i = 0; i < 3; ++i)
            c[i] *= (w1 * (1 + (kAmber[i] - 1) * w1) + w2 * (1 + (kNavy[i] - 1) * w2)) / (w1 + w2);
        const double tinted = lightness(c);
        // Moves the tinted colour back to its old lightness and rescales the spread to what fits
        // there. If l is 0.5 and the tint brought it to 0.25, the room is 1 against 0.5 and the
        // differences double.
        for (double& v : c)
            v = l + (v - tinted) * roomForChroma(l) / roomForChroma(tinted);
        return c;
    });
    // Split toning depends on the tone curve's switch too: with that off, a set ink strength
    // yields no settings.
    EXPECT_FALSE(SplitToningSettings::ForColorFilm(Set({{Key::Ink1Strength, 80}, {Key::EnableToneCurve, false}}), {}));
}

TEST_F(ColorOperations, GradientsShowTheInksAtTheirPositions)
{
    using Bytes = std::array<unsigned char, 9>;
    // Three pixels of three bytes, the width passed as 3 below; the functions write straight into
    // this buffer.
    Bytes row{};
    MakeBlackAndWhiteToningGradient(100, 15, 100, 0, "RGB: 255 0 0", {}, 3, row.data());
    // Mid grey is 127.5 and is cut to 127. The white end carries the red ink in full: red stays
    // 255, and the other two become 0.8 * 255 = 204, as in the toning formula above.
    EXPECT_EQ(row, (Bytes{0, 0, 0, 127, 127, 127, 255, 204, 204}));
    MakeColorFilmToningGradient(100, 15, 0, 0, {}, {}, 3, row.data());
    EXPECT_EQ(row, (Bytes{0, 0, 0, 127, 127, 127, 255, 255, 255}));
    MakeColorFilmToningGradient(50, 15, 100, 0, "RGB: 255 0 0", {}, 3, row.data());
    // Bytes are widened to int before the addition, so the sum can't wrap around.
    EXPECT_GT(row[3], row[4] + 100);
}

TEST_F(ColorOperations, StoringTruncatesAndLoadingReencodes)
{
    const auto stored = [](const Color& color, int bytes) {
        OVImageBuffer tile(PixelOrganization::RGB(), {0, 0, 1, 1}, bytes);
        Applied(color, [&](OVImageBuffer& image) { StoreLookWorkingImage(image, tile); });
        // Calls the lambda with the tile's own sample type, so one check reads both 8-bit and
        // 16-bit tiles.
        return WithSampleType(tile, [&]<typename T>(T) {
            return Color{double(tile.At<T>(0, 0)[0]), double(tile.At<T>(0, 0)[1]), double(tile.At<T>(0, 0)[2])};
        });
    };
    // White is 32768 in 16 bits. 0.99999 comes to 32767.67 and is cut, not rounded, to 32767.
    EXPECT_EQ(stored({1, 0.99999, 0.5}, 2), (Color{32768, 32767, 16384}));
    // In 8 bits white is 255. Too large a value is held there, NaN becomes 0, and 127.5 is cut to
    // 127.
    EXPECT_EQ(stored({7, NAN, 0.5}, 1), (Color{255, 0, 127}));

    Image<std::uint16_t> proPhoto(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), {0, 0, 1, 1});
    std::ranges::copy(std::array{0, 16384, 32768}, proPhoto.At(0, 0));
    // Half of white in ProPhoto's exponent of 1.8 becomes 0.5 to the power 1.8 / 2.2, about 0.567,
    // in the working image; black and white stay where they are.
    ExpectNear(Applied({}, std::bind_front(LoadLookWorkingImage, proPhoto)), {0, std::pow(0.5, 1.8 / 2.2), 1});

    // Beyond the working range nothing is clipped on the way in.
    Image<std::uint16_t> wide(PixelOrganization::RGB(), {0, 0, 1, 1});
    std::ranges::copy(std::array{65535, 16384, 32768}, wide.At(0, 0));
    ExpectNear(Applied({}, std::bind_front(LoadLookWorkingImage, wide)), {65535 / 32768.0, 0.5, 1});
    Image<std::uint8_t> bytes(PixelOrganization::RGB(), {0, 0, 1, 1});
    std::ranges::copy(std::array{255, 128, 0}, bytes.At(0, 0));
    ExpectNear(Applied({}, std::bind_front(LoadLookWorkingImage, bytes)), {1, 128 / 255.0, 0});
}

TEST_F(ColorOperations, BlurredPlanesAreUnpremultipliedAndEncoded)
{
    BlurredPlanes planes;
    // Red, green, blue and alpha. Divided by an alpha of 0.25 the colours are 1, 0.16 and 0, and
    // the gamma of 2 used below makes them 1, 0.4 and 0. Alpha is encoded as well, to 0.5.
    for (const float value : {0.25F, 0.04F, 0.F, 0.25F}) {
        planes.push_back(std::make_shared<SingleChannelImage<float>>(IntRect(0, 0, 40, 3)));
        planes.back()->Fill(value);
    }
    // The image covers a part of the planes that doesn't start at their corner, so samples have to
    // be matched by coordinates and not by index.
    Image<float> image(PixelOrganization::RGB(true), {2, 1, 37, 2});
    LoadBlurredPlanes(planes, true, 2, image);
    ExpectNear(ColorAt(image, 36, 1), {1, 0.4, 0});
    EXPECT_NEAR(image.At(36, 1)[3], 0.5, kOneCode);

    LoadBlurredPlanes(planes, false, 2, image);
    ExpectNear(ColorAt(image, 2, 1), {0.5, 0.2, 0});
    // For planes that are not premultiplied the image becomes opaque, whatever the alpha plane
    // holds.
    EXPECT_EQ(image.At(2, 1)[3], 1);
}

} // namespace

namespace {

TEST_F(ColorOperations, BlurredPlanesFollowThePowerOverEveryLevel)
{
    // Every 16-bit level, a few beyond white, and tiny values; straight or with premultiplied alpha.
    const int width = 32768 + 4096;
    // The first 64 levels are replaced by values of up to 0.000063, where the power curve is
    // steepest; the last ones reach about 1.125.
    const auto level = [](int i) { return i < 64 ? float(i) * 1e-6F : float(i) / 32768; };
    for (const bool premultiplied : {false, true}) {
        BlurredPlanes planes;
        for (int k = 0; k < 4; ++k)
            planes.push_back(std::make_shared<SingleChannelImage<float>>(IntRect(0, 0, width, 1)));
        for (int i = 0; i < width; ++i) {
            // Alpha runs through 1/8 to 7/8. It is never 0, so the division further down is
            // defined.
            const float alpha = premultiplied ? float(1 + i % 7) / 8 : 1;
            for (int k = 0; k < 3; ++k)
                *planes[k]->At(i, 0) = level((i + 1000 * k) % width) * alpha;
            *planes[3]->At(i, 0) = alpha;
        }
        for (const float gamma : {1.8F, 2.2F, 2.35F}) {
            Image<float> image(PixelOrganization::RGB(premultiplied), {0, 0, width, 1});
            LoadBlurredPlanes(planes, premultiplied, gamma, image);
            double worst = 0;
            for (int i = 0; i < width; ++i) {
                const float alpha = *planes[3]->At(i, 0);
                for (int k = 0; k < 3; ++k) {
                    const float straight = *planes[k]->At(i, 0) * (premultiplied ? 1 / alpha : 1.F);
                    worst = std::max(worst, double(std::abs(image.At(i, 0)[k] - std::pow(straight, 1 / gamma))));
                }
                if (premultiplied)
                    worst = std::max(worst, double(std::abs(image.At(i, 0)[3] - std::pow(alpha, 1 / gamma))));
            }
            EXPECT_LE(worst, kOneCode) << "gamma " << gamma << " premultiplied " << premultiplied;
        }
    }
}

} // namespace

namespace {

/// The saturation factor of a colour, judged as the plain formulas have it.
double PlainSaturationFactor(const Color& c, const std::array<double, 11>& v)
{
    // Unpacks by position: the order must be that of `keys` in the test below.
    const auto [master, red, yellow, green, cyan, blue, magenta, orange, sh, mid, hi] = v;
    const auto smooth = [](double x) { return (3 - 2 * x) * x * x; };
    const auto ramp = [&](double x, double low, double high) {
        return x < low ? 0 : x > high ? 1 : smooth((x - low) / (high - low));
    };
    const double m = std::max({c[0], c[1], c[2]});
    const double wh = ramp(m, 0.6, 1);
    const double wm = ramp(m, 0.2, 0.6);
    // The three tonal weights add up to 1, because the shadow ramp is exactly 1 - wm. At a largest
    // channel of 0.4 shadows and midtones have 0.5 each, at 0.8 midtones and highlights do.
    double factor = 1 + master + hi * wh + mid * (wm - wh) + sh * ramp(1 - m, 0.4, 0.8);
    const double k = m - std::min({c[0], c[1], c[2]});
    const auto [r, g, b] = c;
    const auto between = [&](double t, double from, double to) { return smooth(t) * (to - from) + from; };
    // A neutral colour has no hue and would divide 0 by 0 below, so the hue sliders leave it
    // alone.
    if (k > 0) {
        // The largest channel picks the primary and the next one how far the hue leans to a
        // neighbour. On a tie red comes first: pure yellow lands here with t = 1 and gets the
        // yellow slider in full.
        if (r == m) {
            if (g > b) {
                const double t = (g - b) / k;
                // Orange acts as a hump over the way from red to yellow: nothing at either end,
                // full at t = 0.5.
                factor *= between(t, 1 + red, 1 + yellow) * (1 + orange * (ramp(t, 0, 0.5) - ramp(t, 0.5, 1)));
            } else {
                factor *= between((b - g) / k, 1 + red, 1 + magenta);
            }
        } else if (g == m) {
            factor *= b > r ? between((b - r) / k, 1 + green, 1 + cyan) : between((r - b) / k, 1 + green, 1 + yellow);
        } else {
            factor *= r > g ? between((r - g) / k, 1 + blue, 1 + magenta) : between((g - r) / k, 1 + blue, 1 + cyan);
        }
    }
    // Opposing sliders can push the sum below 0, which would turn colours into their complements.
    return std::max(factor, 0.0);
}

Color PlainScaledSaturation(const Color& c, double x)
{
    const double mean = (c[0] + c[1] + c[2]) / 3;
    // Lowers the factor until the first channel just touches 0 or 1, for all channels alike. {0.9,
    // 0.5, 0.1} with a factor of 2 ends at 1.25. Channels at the mean don't move and are left out,
    // as they would divide by 0.
    for (const double v : c) {
        if (v > mean)
            x = std::min(x, (1 - mean) / (v - mean));
        else if (v < mean)
            x = std::min(x, -mean / (v - mean));
    }
    return {Unit((c[0] - mean) * x + mean), Unit((c[1] - mean) * x + mean), Unit((c[2] - mean) * x + mean)};
}

TEST_F(ColorOperations, SaturationMatchesThePlainFactorsWithinACode)
{
    const FourCC keys[] = {Key::MasterSaturation,  Key::RedSaturation,      Key::YellowSaturation,
                           Key::GreenSaturation,   Key::CyanSaturation,     Key::BlueSaturation,
                           Key::MagentaSaturation, Key::OrangeSaturation,   Key::ShadowSaturation,
                           Key::MidtoneSaturation, Key::HighlightSaturation};
    // In the last set master -100 cancels the three tonal sliders at +100: their weights sum to 1,
    // so the factor is 1 - 1 + 1 = 1 and the picture should come back as it was.
    const std::array<int, 11> settings[] = {
        {0, -100, 60, 30, -40, 100, -70, 80, 50, -60, 90},
        {-30, 100, -100, -50, 70, 20, 100, -100, -80, 40, -100},
        {-100, 0, 0, 0, 0, 0, 0, 0, 100, 100, 100},
    };
    for (const auto& amounts : settings) {
        // Starts each set from empty parameters, so nothing carries over from the one before.
        params.Clear();
        std::array<double, 11> fractions{};
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            params.SetValue(keys[i], amounts[i]);
            fractions[i] = amounts[i] / 100.0;
        }
        ExpectFormula(Noise(), std::bind_front(ApplyHueSaturation, *HueSaturationSettings::From(params, {})),
                      [&](Color c, int, int) { return PlainScaledSaturation(c, PlainSaturationFactor(c, fractions)); });
    }
}

} // namespace

namespace {

/// Colour film's filter pixel as the plain formulas have it; `m` is the multiplier.
Color PlainFilmFilter(Color p, const Color& m, bool preserve)
{
    const auto luma = [](const Color& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; };
    Color s;
    for (int c = 0; c < 3; ++c)
        s[c] = m[c] * p[c];
    if (!preserve)
        return s;
    const double top = std::max({s[0], s[1], s[2]});
    // The largest gain that clips no channel, and at most 1.5; the two meet at a top of 2/3.
    const double limit = top > 0.6666667 ? 1 / top : 1.5;
    const double yp = luma(p);
    const double ys = luma(s);
    // The floor keeps a filter that leaves almost no light from dividing by 0.
    const double gain = yp / std::max(ys, 0.001);
    if (limit >= gain)
        return {Unit(s[0] * gain), Unit(s[1] * gain), Unit(s[2] * gain)};
    if (yp - ys > 0.001) {
        // The share of unfiltered colour to mix back in, so that the limited gain restores the old
        // luma. For grey 0.5 halved to 0.25 with a limit of 1.5 it is 1 - 0.5 * (1/3) / 0.25 =
        // 1/3: the mix is 0.3333, and times 1.5 it is 0.5 again.
        const double weakening = Unit(1 - yp * (1 - 1 / limit) / (yp - ys));
        for (int c = 0; c < 3; ++c)
            p[c] = Unit(((p[c] - m[c] * p[c]) * weakening + m[c] * p[c]) * limit);
        return p;
    }
    // The filter took next to no light, so there is nothing to make up, and the formula above
    // would divide by almost 0.
    return s;
}

TEST_F(ColorOperations, TheFilmFilterMatchesThePlainFormulasWithinACode)
{
    // Filter colour, density, tint and whether brightness is kept. The last row asks for nothing,
    // to check that the picture passes unchanged.
    const std::tuple<std::array<int, 3>, int, int, bool> cases[] = {
        {{255, 132, 0}, 100, 0, false}, {{255, 132, 0}, 60, 40, true},   {{40, 90, 250}, 100, -70, true},
        {{0, 0, 0}, 35, 0, true},       {{255, 255, 255}, 0, 100, true}, {{0, 0, 0}, 0, 0, true},
    };
    for (const auto& [rgb, density, tint, preserve] : cases) {
        const QString color = QString("RGB: %1 %2 %3").arg(rgb[0]).arg(rgb[1]).arg(rgb[2]);
        SCOPED_TRACE(color.toStdString());
        const auto settings = ColorFilterSettings::From(Set({{Key::FilterColor, color},
                                                             {Key::FilterDensity, density},
                                                             {Key::CoolingWarming, tint},
                                                             {Key::PreserveBrightness, preserve}}),
                                                        {});
        const Color f{rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
        // The sign of the tint picks the warm or the cool colour; its size enters through
        // `strength`.
        const Color t =
            tint > 0 ? Color{234 / 255.0, 224 / 255.0, 184 / 255.0} : Color{212 / 255.0, 235 / 255.0, 253 / 255.0};
        const double blend = Unit(1 - density * 0.01);
        const double strength = Unit(1 - std::abs(tint) * 0.01);
        Color m;
        // Each filter is first thinned with white, then the two are multiplied. Green in the
        // second row: 0.5176 at density 60 gives 0.7106, the tint at 40 gives 0.9514, together
        // about 0.676.
        for (int c = 0; c < 3; ++c)
            m[c] = (f[c] + (1 - f[c]) * blend) * (t[c] + (1 - t[c]) * strength);
        ExpectFormula(
            Noise(),
            [&](OVImageBuffer& image) {
                // Settings may be empty when there is nothing to do; the image then has to match
                // its source.
                if (settings)
                    ApplyColorFilter(*settings, image);
            },
            [&](Color c, int, int) { return density == 0 && tint == 0 ? c : PlainFilmFilter(c, m, preserve); });
    }
}

} // namespace
