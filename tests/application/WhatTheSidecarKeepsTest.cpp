// What a photograph's own metadata and its sidecar hold, kept through the shipped program in its window: a preset
// applied, as a person does, writes the sidecar; an export through the dialog renders the crop and carries the rating.

#include "support/ShippedProgram.h"

namespace {

/// An XMP sidecar of another program that holds only the given properties.
QByteArray Packet(const QByteArray& attributes)
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
           "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:crs='http://ns.adobe.com/camera-raw-settings/1.0/' " +
           attributes + "/></rdf:RDF></x:xmpmeta>";
}

/// Waits until the program has written the sidecar in the background; its XMP rating and percentage then.
QString WrittenRating(const QString& sidecar)
{
    QString rating;
    const bool written = QTest::qWaitFor(
        [&] {
            if (!QFile::exists(sidecar) || QFile::exists(sidecar + ".tmp") ||
                RunExifTool(sidecar, {"-XMP-xmp:MetadataDate"}) == "-")
                return false;
            rating = RunExifTool(sidecar, {"-XMP-xmp:Rating", "-XMP-microsoft:RatingPercent"});
            return true;
        },
        kStepMs);
    return written ? rating : "not written: " + rating;
}

class WhatTheSidecarKeeps : public ShippedProgramTest {};

} // namespace

TEST_F(WhatTheSidecarKeeps, APresetKeepsTheRatingThatThePhotographOrItsSidecarHolds)
{
    const struct {
        const char* name;
        QStringList tags;     // Of the photograph itself.
        QByteArray sidecar;   // Another program's, without any Exif; none when empty.
        QString rating;       // Of the sidecar once a preset is applied.
        QString exported;     // Exif's and XMP's rating in the exported file; not checked when empty.
        QString croppedWidth; // Of the sidecar's crop then; "-" for none.
    } cases[] = {
        {"a camera's rating in Exif", {"-IFD0:Rating=4"}, {}, "4|80", "4|4", "-"},
        {"the photograph's own XMP rating over a sidecar's",
         {"-XMP-xmp:Rating=5"},
         Packet("xmp:Rating='3'"),
         "5|100",
         {},
         {}},
        {"a sidecar's rating and crop where the photograph has none",
         {},
         Packet("xmp:Rating='3' crs:CropAngle='0' crs:CropLeft='0' crs:CropTop='0' crs:CropRight='0.5' "
                "crs:CropBottom='1'"),
         "3|60",
         {},
         "0.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = HomePath(QString("photos-%1").arg(&c - cases));
        const QString photograph = WritePhotograph(QFileInfo(folder, "a.jpg").filePath(), {640, 480}, c.tags);
        const QString sidecar = photograph + ".xmp";
        if (!c.sidecar.isEmpty())
            WriteFile(sidecar, c.sidecar);
        const QByteArray original = ReadFile(photograph);

        ASSERT_TRUE(Start(folder));
        ASSERT_TRUE(ApplyNextPreset());
        EXPECT_EQ(WrittenRating(sidecar), c.rating);
        if (!c.croppedWidth.isEmpty()) {
            EXPECT_EQ(RunExifTool(sidecar, {"-CropRight"}), c.croppedWidth);
        }
        if (!c.exported.isEmpty()) {
            const QString exported = Export();
            ASSERT_FALSE(exported.isEmpty());
            EXPECT_EQ(RunExifTool(exported, {"-IFD0:Rating", "-XMP-xmp:Rating"}), c.exported);
            QFile::remove(exported);
        }
        EXPECT_EQ(ReadFile(photograph), original);
        Quit();
    }
}

TEST_F(WhatTheSidecarKeeps, ADegenerateCropOfAnotherProgramIsRenderedAsTheCropToolReadsIt)
{
    const QByteArray withSize = "tiff:ImageWidth='640' tiff:ImageLength='480' crs:HasCrop='True' crs:CropAngle='0' ";
    const struct {
        const char* name;
        QByteArray crop;
        QSize size; // Of the export.
    } cases[] = {
        {"corners in reversed order",
         "crs:CropLeft='0.9' crs:CropTop='0.9' crs:CropRight='0.1' crs:CropBottom='0.1'",
         {512, 384}},
        {"no width", "crs:CropLeft='0.5' crs:CropTop='0.1' crs:CropRight='0.5' crs:CropBottom='0.9'", {640, 480}},
        {"not a pixel wide",
         "crs:CropLeft='0.5' crs:CropTop='0.1' crs:CropRight='0.5004' crs:CropBottom='0.9'",
         {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = HomePath(QString("cropped-%1").arg(&c - cases));
        const QString photograph = WritePhotograph(QFileInfo(folder, "a.jpg").filePath(), {640, 480});
        WriteFile(photograph + ".xmp", Packet(withSize + c.crop));

        ASSERT_TRUE(Start(folder));
        const QString exported = Export();
        ASSERT_FALSE(exported.isEmpty());
        const QImage picture(exported);
        EXPECT_EQ(picture.size(), c.size);
        // Red at the left, blue at the right, as the photograph is; not black.
        const QRgb left = picture.pixel(picture.width() / 8, picture.height() / 2);
        const QRgb right = picture.pixel(picture.width() * 7 / 8, picture.height() / 2);
        EXPECT_GT(qRed(left), 120) << std::hex << left;
        EXPECT_GT(qBlue(right), 120) << std::hex << right;
        QFile::remove(exported);
        Quit();
    }
}
