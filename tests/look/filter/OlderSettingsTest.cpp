/*
 * Hands short setting texts to the filter's own XML reading and checks how values on older scales
 * come out on the current ones. Each test goes through Read, which leaves the values in m_set and
 * the messages in m_errors and starts both afresh, so one test can read several times. Curves are
 * then built from m_set and compared in ProPhoto RGB.
 */
#include "FrameworkLib/params/SettingHeader.h"
#include "look/curves/ToneCurveText.h"
#include "look/filter/LookKeys.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <cmath>

namespace {

QString Param(FourCC key, const QVariant& value)
{
    // The value goes in unescaped, so one that is itself markup becomes a child element and leaves
    // the key without characters.
    return QString("<param keyid='%1'>%2</param>").arg(key.Value()).arg(value.toString());
}

/// An sRGB grey as a ProPhoto RGB grey.
double ToProPhoto(double value)
{
    // Only the power part of the sRGB curve, so for tones above its linear toe: 0.5 gives about
    // 0.425, but 0 would give about 0.02.
    return std::pow(std::pow((value + 0.055) / 1.055, 2.4), 1 / 1.8);
}

class OlderSettingsTest : public LookTest {
protected:
    bool Read(const QString& content)
    {
        QString filterName;
        m_errors.clear();
        m_facade->filter->FillWithDefaults(m_set);
        return m_facade->filter->ReadSettingXml("<setting name='Old' category='Mine'>" + content + "</setting>",
                                                filterName, m_set, m_errors);
    }

    MediaParams m_set;
    QString m_errors;
};

} // namespace

TEST_F(OlderSettingsTest, TheReaderIsLenientAboutKeysAndStrictAboutValues)
{
    EXPECT_TRUE(Read(Param(FourCC(7), 1) + Param(FourCC(0xFFFF'FFFEU), 1) + Param(Key::EnableStrip1, "TRUE") +
                     Param(Key::Contrast, "-3.9") + Param(Key::Clarity, "")));
    // An unknown key is reported without failing the read, and its code is printed as a signed
    // number: 0xFFFFFFFE is -2.
    EXPECT_EQ(m_errors, "keyid 7 does not exist in the new settings\nkeyid -2 does not exist in the new settings\n");
    EXPECT_TRUE(GetParamBool(m_set, Key::EnableStrip1));
    EXPECT_EQ(GetParamInt(m_set, Key::Contrast), -3);
    EXPECT_EQ(LocalizedName(m_set), "Old");

    const std::pair<QString, QString> failures[] = {
        {"<param keyid='x'/>", "keyid \"x\" was not a number\n"},
        {Param(Key::BlurRadius, "nan"), "could not convert \"nan\" to double for key 1128686194\n"},
        {Param(Key::BlurRadius, "<b/>"), "There were no characters for keyid \"1128686194\" \n"},
        {"<open>", "Error found while trying to read setting\n"},
    };
    for (const auto& [content, message] : failures) {
        EXPECT_FALSE(Read(content));
        EXPECT_EQ(m_errors, message);
    }
}

TEST_F(OlderSettingsTest, VignetteAndGrainTakeTheirNewScales)
{
    // Positive amounts follow a smoothstep, t * t * (3 - 2 * t): 25 gives 0.156, hence 16. Above
    // 100 they stay at 100, and negative ones pass unchanged.
    for (const auto& [before, after] :
         {std::pair{0, 0}, {10, 3}, {25, 16}, {75, 84}, {99, 100}, {150, 100}, {-30, -30}}) {
        ASSERT_TRUE(Read(Param(Key::VignetteAmount, before) + Param(Key::VignetteSize, 5) +
                         Param(Key::GrainMidtoneThreshold, 0.9)));
        EXPECT_EQ(GetParamInt(m_set, Key::VignetteAmount), after);
        // The size changes sign unless the amount is negative; an amount of 0 still flips it.
        EXPECT_EQ(GetParamInt(m_set, Key::VignetteSize), before < 0 ? 5 : -5);
    }
    EXPECT_NEAR(GetParamDouble(m_set, Key::GrainMidtoneThreshold), ToProPhoto(0.5), 2e-4);
    EXPECT_NEAR(GetParamDouble(m_set, Key::GrainHighlightThreshold), 2 * ToProPhoto(0.5), 4e-4);

    // The smallest int has no positive counterpart, so a plain change of sign would overflow.
    ASSERT_TRUE(Read(Param(Key::VignetteSize, std::numeric_limits<int>::min())));
    EXPECT_EQ(GetParamInt(m_set, Key::VignetteSize), -100);
}

TEST_F(OlderSettingsTest, CurvePointsMoveToTheNewWorkingSpace)
{
    ASSERT_TRUE(Read(Param(Key::CurveRgb, "RGBCurve: 3 0 0 0 0 0 0 0.5 0.75 1 1")));
    const ToneCurveData data = ToneCurveFromParameters(m_set).ToData();
    ASSERT_EQ(data.channels[0].points.size(), 3U);
    EXPECT_NEAR(data.channels[0].points[1].x, ToProPhoto(0.5), 2e-4);
    EXPECT_NEAR(data.channels[0].points[1].y, ToProPhoto(0.75), 2e-4);
    EXPECT_EQ(data.channels[1].points.size(), 2U);
}

TEST_F(OlderSettingsTest, AdjustmentsAreBakedIntoPoints)
{
    QString curves;
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        ToneCurveData data;
        data.channels[channel].adjustments.contrast = 1;
        curves += Param(kToneCurveKeys[channel], ToneCurveChannelToText(data, channel));
    }
    ASSERT_TRUE(Read(curves));

    const ToneCurveModel model = ToneCurveFromParameters(m_set);
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        EXPECT_FALSE(model.HasAdjustments(channel));
        ASSERT_EQ(model.Points(channel).size(), 6U);
        EXPECT_NEAR(model.Evaluate(channel, ToProPhoto(0.4)), ToProPhoto(0.32), 0.01);
        EXPECT_NEAR(model.Evaluate(channel, ToProPhoto(0.75)), ToProPhoto(0.875), 0.01);

        // Each new point lies where the curve crosses the falling diagonal through its level.
        const auto [x, y] = *std::next(model.Points(channel).begin(), 2);
        // Moving along a falling diagonal leaves x + y alone, so the mean of the two is still the
        // point's level, however far the contrast has moved it.
        EXPECT_NEAR((x + y) / 2, 0.4, 0.01);
    }
}
