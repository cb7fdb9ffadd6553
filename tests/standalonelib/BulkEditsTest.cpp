// Bulk mode starts each photograph from what the window shows of it: the crop, straightening and look that its sidecar
// holds, turned as the file says.

#include "BulkRunTest.h"

#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "support/Photographs.h"
#include "support/Printers.h"

#include <QImage>

#include <cmath>
#include <numbers>

namespace {

constexpr QSize kStored{640, 480};

QString WriteJpeg(const QString& name, const QStringList& tags = {})
{
    return WriteCjpegPhotograph(name, TestPicture(kStored), tags);
}

/// The size of the rendering of a crop of the upright picture: the two corners are opposite ones of the rectangle,
/// whose top side runs along (cos a, -sin a) and left side along (sin a, cos a).
QSize CroppedSize(QSize upright, double angle, double left, double top, double right, double bottom)
{
    const double a = angle * std::numbers::pi / 180;
    const double dx = (right - left) * upright.width();
    const double dy = (bottom - top) * upright.height();
    return {static_cast<int>(std::floor(dx * std::cos(a) - dy * std::sin(a) + 0.5)),
            static_cast<int>(std::floor(dx * std::sin(a) + dy * std::cos(a) + 0.5))};
}

class BulkEditsTest : public BulkRunTest {};

} // namespace

TEST_F(BulkEditsTest, EachPhotographIsRenderedWithTheCropAndLookOfItsSidecar)
{
    // Ours, as the window leaves it: a straightened crop, a black-and-white look and a rating.
    {
        ImageMediaItem edited(WriteJpeg("in/ours.jpg"));
        ASSERT_TRUE(MetaDataIO::ParseInto(edited));
        edited.SetValue(Key::CropAndRotation, "{6,0.2,0.15,0.8,0.85}");
        edited.SetValue(Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite));
        edited.SetValue(Field::StarRating, 4);
        ASSERT_TRUE(MetaDataIO::WriteMetadata(edited));
    }
    // Another program's crops, the second on a photograph that its camera held turned by a quarter.
    const QStringList crop = {"-XMP-crs:CropAngle=0", "-XMP-crs:HasCrop=True"};
    WriteJpeg("in/other.jpg");
    RunExifTool(HomePath("in/other.jpg"),
                QStringList{"-o", HomePath("in/other.jpg.xmp"), "-XMP-crs:CropLeft=0.1", "-XMP-crs:CropTop=0.1",
                            "-XMP-crs:CropRight=0.6", "-XMP-crs:CropBottom=0.6"} +
                    crop);
    WriteJpeg("in/turned.jpg", {"-Orientation=6"});
    // The left half of the frame as the camera held it, which is the upper half of the upright picture.
    RunExifTool(HomePath("in/turned.jpg"),
                QStringList{"-o", HomePath("in/turned.jpg.xmp"), "-XMP-crs:CropLeft=0", "-XMP-crs:CropTop=0",
                            "-XMP-crs:CropRight=0.5", "-XMP-crs:CropBottom=1"} +
                    crop);
    // A preset that says nothing of the crop or the film.
    MediaParams vignette;
    vignette.SetValue(Key::VignetteAmount, -30);
    SavePreset("presets", "Dark", vignette);

    const QStringList sidecars = {"in/ours.jpg.xmp", "in/other.jpg.xmp", "in/turned.jpg.xmp"};
    QList<QByteArray> before;
    for (const QString& sidecar : sidecars)
        before << ReadFile(HomePath(sidecar));

    const ProgramRun run = Bulk("in:presets:out");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const struct {
        const char* name;
        QSize size;
        bool grey;
    } outputs[] = {
        {"ours", CroppedSize(kStored, 6, 0.2, 0.15, 0.8, 0.85), true},
        {"other", kStored / 2, false},
        {"turned", {480, 320}, false},
    };
    for (const auto& output : outputs) {
        const QImage picture(HomePath(QString("out/%1 - Film__Dark.f1s.jpg").arg(output.name)));
        EXPECT_EQ(picture.size(), output.size) << output.name;
        const QColor middle = picture.pixelColor(picture.width() / 2 - 20, picture.height() / 2);
        EXPECT_EQ(middle.saturation() <= 8, output.grey) << output.name << ": " << middle.saturation();
    }
    // The upper half of the turned photograph is what was its left, red half.
    const QImage turned(HomePath("out/turned - Film__Dark.f1s.jpg"));
    EXPECT_GT(qRed(turned.pixel(240, 160)), 150);

    for (const QString& sidecar : sidecars)
        EXPECT_EQ(ReadFile(HomePath(sidecar)), before.takeFirst()) << sidecar.toStdString() << " is only read";
}

TEST_F(BulkEditsTest, APhotographWhoseSidecarCannotBeReadIsRenderedAsTheWindowShowsItAndTheRunSaysSo)
{
    // Its crop is lost with the XML that broke off; the other photograph has no sidecar, and nothing is said of it.
    WriteJpeg("in/broken.jpg");
    const QByteArray damaged = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/"
                               "02/22-rdf-syntax-ns#\"><rdf:Description crs:CropLeft=\"0.1\"";
    const QString sidecar = WriteFile(HomePath("in/broken.jpg.xmp"), damaged);
    WriteJpeg("in/plain.jpg");
    SavePreset("presets", "Dark", Look(FilterMode::ColorFilm, -30));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "out/broken - Film__Dark.f1s.jpg\nout/plain - Film__Dark.f1s.jpg\n");
    const QString folder = QFileInfo(HomePath("in")).canonicalFilePath();
    EXPECT_EQ(run.errors, QString("Cannot read %1/broken.jpg.xmp, the sidecar of %2/broken.jpg: it is damaged. "
                                  "out/broken - Film__Dark.f1s.jpg has been written without the edits that it holds.\n")
                              .arg(folder, QFileInfo(HomePath("in")).absoluteFilePath()));
    EXPECT_EQ(QImage(HomePath("out/broken - Film__Dark.f1s.jpg")).size(), kStored);
    EXPECT_EQ(ReadFile(sidecar), damaged);
}
