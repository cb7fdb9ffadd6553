#include "standalonelib/remote/PhotoshopImageIO2.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(HostImageWriter, NamesTheColourSpaceOfTheImageWhateverTheOutcome)
{
    // Outside a plug-in run there is no image editor to take the pixels: the write fails.
    PhotoshopImageIO2 writer;
    for (const auto& [space, name] :
         {std::pair(ColorSpaceId::AdobeRGB, "AdobeRGB (1998)"), {ColorSpaceId::SRGB, "sRGB"}}) {
        OVImageBuffer image(PixelOrganization::RGB(false, space), {0, 0, 8, 8}, 1);
        image.Clear();
        EXPECT_FALSE(writer.WriteImage(image, kHostImagePath, {}, nullptr).Succeeded());
        EXPECT_EQ(writer.TakeWrittenColorSpace(), QString(name));
    }
    EXPECT_EQ(writer.TakeWrittenColorSpace(), std::nullopt) << "named once for each write";
}
