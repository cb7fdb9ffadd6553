/*
 * Writes a small float plane to a TIFF and checks the grey samples that come back.
 */
#include "FrameworkLib/imageio/DumpImage.h"

#include "ovlib/image/Image.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DumpImage, WritesAFloatPlaneAsClampedGrey)
{
    SingleChannelImage<float> plane({5, 5, 7, 6});
    plane(5, 5) = 0.5F;
    plane(6, 5) = 3;

    const QTemporaryDir folder;
    const QString path = folder.filePath("plane.tif");
    ASSERT_TRUE(DumpImage(plane, path, FileType::Tiff).Succeeded());

    std::shared_ptr<OVImageBuffer> read;
    ASSERT_TRUE(CreateImageIO2ForPath(path)->ReadImage(read).Succeeded());
    // 0.5 becomes 127, since 127.5 is cut off and not rounded, and 3 is clamped to 255. Each value
    // fills three channels, and the plane's origin of (5, 5) becomes column 0 of row 0.
    EXPECT_TRUE(std::ranges::equal(read->Row<std::uint8_t>(0), std::array{127, 127, 127, 255, 255, 255}));
}
