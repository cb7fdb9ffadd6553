#include "FrameworkLib/imageio/ImageIO2.h"
#include "raw/develop/RawFile.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

/// A camera of one of the groups of development rules, and the size of its picture that those rules leave of a
/// sensor of 320 x 240 without masked margins, as the sensor lies.
struct RuledCamera {
    QByteArray make;  ///< As the camera writes it.
    QByteArray model; ///< As the camera writes it.
    const char* key;  ///< Make and model as the rules read them.
    Vector2<int> kept;
    int orientation = 1;
    bool widePreview = false;                         ///< The camera's preview is 16:9.
    TestDng::Layout layout = TestDng::Layout::Mosaic; ///< Other layouts are left to LibRaw's own processing.
};

void PrintTo(const RuledCamera& camera, std::ostream* out)
{
    *out << camera.key << ", orientation " << camera.orientation << (camera.widePreview ? ", 16:9 preview" : "")
         << (camera.layout != TestDng::Layout::Mosaic ? ", not a mosaic" : "");
}

class CameraCropSize : public testing::TestWithParam<RuledCamera> {
protected:
    CameraCropSize()
    {
        SetRawPipelineEnabled(true);
        RegisterRawReader();
    }
};

} // namespace

TEST_P(CameraCropSize, TheReaderReportsTheSizeThatTheDevelopMakes)
{
    const RuledCamera& camera = GetParam();
    TestDng dng{.width = 320,
                .height = 240,
                .layout = camera.layout,
                .orientation = camera.orientation,
                .make = camera.make,
                .model = camera.model};
    if (camera.widePreview)
        dng.previewJpeg = JpegOfScene([](int, int) { return TestRgb{120, 120, 120}; }, 160, 90);
    const QString path = dng.Write(HomePath("shot.dng"));
    ASSERT_FALSE(path.isEmpty());

    RawFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(file.Info().CameraKey(), camera.key);

    const bool turned = camera.orientation >= 5;
    const Vector2<int> upright = turned ? Vector2<int>(camera.kept.y, camera.kept.x) : camera.kept;
    Vector2<int> reported;
    Vector2<int> asStored;
    ASSERT_TRUE(CreateImageIO2ForPath(path)->ReadImageSize(reported, true).Succeeded());
    ASSERT_TRUE(CreateImageIO2ForPath(path)->ReadImageSize(asStored, false).Succeeded());
    EXPECT_EQ(reported, upright);
    EXPECT_EQ(asStored, camera.kept);

    // On one reader, before and after a develop.
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(path);
    std::shared_ptr<OVImageBuffer> developed;
    const DummyAbortTester never;
    ASSERT_TRUE(reader->ReadImageScaled(developed, -1, -1, 2, &never, false).Succeeded());
    EXPECT_EQ(developed->rect.Size(), upright);
    ASSERT_TRUE(reader->ReadImageSize(reported, true).Succeeded());
    EXPECT_EQ(reported, upright);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryGroupOfRules, CameraCropSize, testing::Values(
    // 12 photosites off every side.
    RuledCamera{"Canon", "Canon EOS 5D Mark III", "Canon EOS 5D Mark III", {296, 216}},
    RuledCamera{"Canon", "Canon EOS 5D Mark III", "Canon EOS 5D Mark III", {296, 216}, 1, false,
                TestDng::Layout::Linear},
    RuledCamera{"Canon", "Canon EOS 5D Mark III", "Canon EOS 5D Mark III", {296, 216}, 6, false,
                TestDng::Layout::Monochrome},
    RuledCamera{"Canon", "Canon EOS 1100D", "Canon EOS 1100D", {296, 216}},
    // 124 and 84 photosites on the left and at the top, 108 and 96 on the right and at the bottom.
    RuledCamera{"Canon", "Canon PowerShot G15", "Canon PowerShot G15", {88, 60}},
    RuledCamera{"Canon", "Canon PowerShot G15", "Canon PowerShot G15", {88, 60}, 6},
    // Margins set, not added: 104 and 24 from the sensor's edge.
    RuledCamera{"Canon", "Canon PowerShot SX60 HS", "Canon PowerShot SX60 HS", {212, 212}},
    RuledCamera{"Canon", "Canon PowerShot G1 X Mark II", "Canon PowerShot G1 X Mark II", {296, 192}},
    RuledCamera{"NIKON CORPORATION", "NIKON D610", "Nikon D610", {304, 224}},
    RuledCamera{"NIKON CORPORATION", "NIKON D3S", "Nikon D3S", {296, 224}},
    // The whole sensor less 36 photosites on the left and right and 8 at the top and bottom.
    RuledCamera{"NIKON CORPORATION", "NIKON D5100", "Nikon D5100", {248, 224}},
    RuledCamera{"NIKON CORPORATION", "NIKON D5100", "Nikon D5100", {248, 224}, 6},
    RuledCamera{"NIKON CORPORATION", "NIKON 1 J1", "Nikon 1 J1", {304, 224}},
    RuledCamera{"NIKON CORPORATION", "NIKON 1 V3", "Nikon 1 V3", {304, 224}},
    RuledCamera{"NIKON", "COOLPIX A", "Nikon COOLPIX A", {304, 224}},
    RuledCamera{"LEICA CAMERA AG", "LEICA M (Typ 240)", "Leica M (Typ 240)", {320, 240}},
    RuledCamera{"OLYMPUS IMAGING CORP.", "E-M5", "Olympus E-M5", {304, 224}},
    RuledCamera{"OLYMPUS IMAGING CORP.", "E-M5", "Olympus E-M5", {304, 224}, 8},
    // No margins, and the format of the preview.
    RuledCamera{"Panasonic", "DMC-FZ200", "Panasonic DMC-FZ200", {320, 180}, 1, true},
    RuledCamera{"Panasonic", "DMC-FZ200", "Panasonic DMC-FZ200", {320, 240}},
    RuledCamera{"SAMSUNG", "NX300", "Samsung NX300", {320, 240}},
    RuledCamera{"SONY", "ILCE-7S", "Sony ILCE-7S", {304, 171}, 1, true},
    RuledCamera{"SONY", "ILCE-5100", "Sony ILCE-5100", {304, 224}},
    RuledCamera{"PENTAX", "PENTAX K-5", "Pentax K-5", {320, 240}},
    RuledCamera{"FUJIFILM", "X30", "Fujifilm X30", {314, 234}},
    RuledCamera{"FUJIFILM", "X100S", "Fujifilm X100S", {304, 224}},
    RuledCamera{"SIGMA", "fp", "Sigma fp", {320, 240}}));
// clang-format on
