#include "FrameworkLib/usage/Analytics.h"
#include "standalonelib/remote/PhotoshopImageIO2.h"
#include "support/UsageReports.h"

#include <gtest/gtest.h>

#include <utility>

TEST(HostImageWriter, NamesTheColourSpaceOfTheImageWhateverTheOutcome)
{
    // The recorder is the process's own and keeps the report folder of the home in which it started.
    static bool ranBefore = false;
    if (std::exchange(ranBefore, true))
        GTEST_SKIP() << "the recorder writes into the home of this test's first run";
    InstallClientId();
    if (!Analytics::instance().IsRecording())
        GTEST_SKIP() << "the recorder started in an earlier test of this process, before there was a client id";

    // Outside a plug-in run there is no image editor to take the pixels: the write fails.
    PhotoshopImageIO2 writer;
    for (const ColorSpaceId space : {ColorSpaceId::AdobeRGB, ColorSpaceId::SRGB}) {
        OVImageBuffer image(PixelOrganization::RGB(false, space), {0, 0, 8, 8}, 1);
        image.Clear();
        EXPECT_FALSE(writer.WriteImage(image, kHostImagePath, {}, nullptr).Succeeded());
    }
    Analytics::instance().writeReport();
    EXPECT_EQ(ReportedValues("FinalRender", "Input Color Space"), (QStringList{"AdobeRGB (1998)", "sRGB"}));
}
