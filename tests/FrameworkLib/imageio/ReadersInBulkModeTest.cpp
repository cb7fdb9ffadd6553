/*
 * Each test makes its source files with Qt and command line tools, saves one preset, runs the
 * program on them with `-bulk=<in>:<presets>:<out>`, and checks what comes back. Results are
 * judged by the files in the output folder, named `<source> - Film__Plain.f1s.<type>`, and by the
 * run's exit code, output and error lines. The input folder and the preset have to be in place
 * before the run, and intermediate files stay outside the input folder, since the run would take
 * them for sources. The TIFF metadata test also exports once through `ImageIO2` directly, as a
 * yardstick for the run.
 */
#include "FrameworkLib/imageio/ImageBufferToQImage.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/params/SettingFile.h"
#include "look/filter/LookKeys.h"
#include "support/MediaLibraryTest.h"
#include "support/OddJpegs.h"
#include "support/Photographs.h"
#include "support/PlainPreset.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

#include <QColorSpace>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

namespace {

/// Four quarters of mild colours.
QImage Quarters(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // At 120 x 80, pixel (59, 39) is the last of the top left quarter, and (60, 40) the first of
    // the bottom right one.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool left = x < size.width() / 2;
            const bool top = y < size.height() / 2;
            picture.setPixel(x, y,
                             top ? (left ? qRgb(200, 120, 110) : qRgb(110, 190, 120))
                                 : (left ? qRgb(100, 120, 200) : qRgb(210, 200, 90)));
        }
    }
    return picture;
}

/// The picture as Qt shows it in sRGB, through the profile that the file names.
QImage InSrgb(const QString& path)
{
    // Qt reads no TIFF here; the copy keeps the profile.
    const QString png = path + ".png";
    // A TIFF gets its copy beside it, as `x.tif.png`; a PNG is read as it is.
    if (!path.endsWith(".png")) {
        EXPECT_EQ(QProcess::execute("vips", {"copy", path, png}), 0);
    }
    QImage image(path.endsWith(".png") ? path : png);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    // Without a valid profile the values are left alone and so count as sRGB.
    if (image.colorSpace().isValid())
        image.convertToColorSpace(QColorSpace::SRgb);
    return image.convertToFormat(QImage::Format_RGB32);
}

/// The mean difference of the channels of the pixels.
double MeanDifference(const QImage& a, const QImage& b)
{
    // A mismatch is reported but does not end the function, so the loops stop at the smaller of
    // both sizes and never read outside either picture.
    EXPECT_EQ(a.size(), b.size());
    double sum = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // The mean is over the three channels: pixels that are all off by 2 in red alone give 2 / 3.
    // An empty `a` gives 0 / 0, which is not a number and fails an upper bound too.
    return sum / (3.0 * a.width() * a.height());
}

// Adds nothing to its base; it gives the tests below their suite name.
class ReadersInBulkMode : public MediaLibraryTest {};

} // namespace

TEST_F(ReadersInBulkMode, TiledTiffsAndProfiledPngsComeOutAsTheyWentIn)
{
    QDir().mkpath(HomePath("in"));
    const QImage picture = Quarters({120, 80});
    ASSERT_TRUE(picture.save(HomePath("picture.png")));
    ASSERT_EQ(QProcess::execute("vips", {"copy", HomePath("picture.png"), HomePath("striped.tif")}), 0);
    for (const QString tiled : {"tiled-zip.tif", "tiled-lzw.tif"}) {
        // "tiled-zip.tif" becomes "zip.tif" after the dash, then "zip" before the dot, which is
        // the name that tiffcp takes.
        const QString compression = tiled.section('-', 1).section('.', 0, 0);
        // 120 x 80 pixels make 4 x 3 tiles of 32 x 32, of which the right column holds only 24
        // columns of picture and the bottom row only 16 rows. A reader that copied whole tiles
        // without regard to the edge would go wrong here.
        ASSERT_EQ(QProcess::execute("tiffcp", {"-t", "-w", "32", "-l", "32", "-c", compression, HomePath("striped.tif"),
                                               HomePath("in/" + tiled)}),
                  0);
    }
    // `setColorSpace` only labels the pixels, while `convertToColorSpace` changes their values.
    // The file thus holds other numbers than `picture` for the same colours, and a program that
    // dropped the profile would show other colours.
    QImage adobe = picture.convertToFormat(QImage::Format_RGB32);
    adobe.setColorSpace(QColorSpace::SRgb);
    adobe.convertToColorSpace(QColorSpace::AdobeRgb);
    ASSERT_TRUE(adobe.save(HomePath("in/adobe.png")));

    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
    for (const char* name :
         {"tiled-zip - Film__Plain.f1s.tif", "tiled-lzw - Film__Plain.f1s.tif", "adobe - Film__Plain.f1s.png"})
        EXPECT_LE(LargestDifference(InSrgb(HomePath(QString("out/") + name)), picture), 3) << name;
}

TEST_F(ReadersInBulkMode, AJpegComesOutTheSameWhetherItsRowsAreDecodedInPartsAtOnceOrFromTheTop)
{
    // The same coded blocks three times: with restart markers, where decoders start at the markers; without, where
    // they pass over the rows above theirs; and progressive, which is decoded from the top in one piece.
    QImage scene(1203, 1010, QImage::Format_RGB888);
    // The fixed seed gives the same grain in every run.
    QRandomGenerator random(5);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            const int grain = static_cast<int>(random.bounded(40));
            // Red and green reach at most 199 + 39 = 238, so no channel wraps around.
            scene.setPixel(x, y,
                           qRgb(x * 200 / scene.width() + grain, y * 200 / scene.height() + grain, (x + y) % 200));
        }
    }
    ASSERT_TRUE(scene.save(HomePath("scene.ppm")));
    QDir().mkpath(HomePath("in"));
    // `-restart 1` puts a marker after each row of coded blocks. At cjpeg's usual 16 pixels a row,
    // 1010 rows of pixels make 64 such rows, the last with only 2 rows of picture.
    ASSERT_EQ(
        QProcess::execute("cjpeg", {"-restart", "1", "-outfile", HomePath("in/restarts.jpg"), HomePath("scene.ppm")}),
        0);
    // jpegtran rearranges the coded coefficients without decoding to pixels, so the three files
    // stand for exactly the same picture.
    for (const auto& [name, option] :
         {std::pair{"in/plain.jpg", "-optimize"}, {"in/progressive.jpg", "-progressive"}}) {
        ASSERT_EQ(QProcess::execute("jpegtran", {option, "-outfile", HomePath(name), HomePath("in/restarts.jpg")}), 0);
    }
    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage fromTheTop(HomePath("out/progressive - Film__Plain.f1s.jpg"));
    ASSERT_EQ(fromTheTop.size(), scene.size());
    // Exact equality is asked for, as no loss lies between the sources; a seam where two decoders
    // meet would show as a difference.
    for (const char* name : {"out/restarts - Film__Plain.f1s.jpg", "out/plain - Film__Plain.f1s.jpg"})
        EXPECT_TRUE(QImage(HomePath(name)) == fromTheTop) << name;
}

TEST_F(ReadersInBulkMode, JpegsWithOddTablesOrCutShortComeOutAndOnlyAHugeDamagedOneIsRefused)
{
    QDir().mkpath(HomePath("in"));
    ASSERT_TRUE(Quarters({640, 480}).save(HomePath("quarters.ppm")));
    ASSERT_EQ(QProcess::execute("cjpeg", {"-quality", "75", "-outfile", HomePath("q75.jpg"), HomePath("quarters.ppm")}),
              0);
    ASSERT_EQ(QProcess::execute("cjpeg", {"-quality", "75", "-progressive", "-outfile", HomePath("progressive.jpg"),
                                          HomePath("quarters.ppm")}),
              0);
    const QByteArray source = ReadFile(HomePath("q75.jpg"));
    const QByteArray progressive = ReadFile(HomePath("progressive.jpg"));
    // The arguments are the table, the index in it and the new value. A 0 would be a divisor for
    // an encoder that took the table over.
    WriteFile(HomePath("in/zero.jpg"), WithQuantisationValue(source, 0, 0, 0));
    // 8192 x 8 is 65536, which cut to 16 bits is 0 again.
    WriteFile(HomePath("in/overflowing.jpg"), WithQuantisationValue(source, 1, 63, 8192));
    const QString cutPath = WriteFile(HomePath("in/cut.jpg"), source.left(source.size() / 2));
    // A progressive file codes the whole picture coarsely first and refines it in later scans, so
    // a cut costs detail more than rows.
    const QString soft = WriteFile(HomePath("in/soft.jpg"), progressive.left(progressive.size() / 3));
    // 65000 x 65000 is 4225 megapixels, well above the 400 of the message expected below.
    const QString huge = WriteFile(HomePath("in/huge.jpg"), ClaimingSize(source, 65000, 65000));
    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    // Each file that ends early is written, and said to be so, once; the others are not mentioned.
    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    EXPECT_EQ(run.exitCode, 1);
    // Both values go into one `arg` call, so a `%2` within the path would not be replaced.
    const auto endsEarly = [](const QString& path, const QString& name) {
        return QString("%1 ends early: the lower part of the picture, or its finer detail, is missing. "
                       "out/%2 - Film__Plain.f1s.jpg has been written from what there is.")
            .arg(path, name);
    };
    // Sorting makes the order of the messages irrelevant, but a message that came twice would
    // still fail the comparison.
    QStringList errors = run.errors.split('\n', Qt::SkipEmptyParts);
    QStringList expected{
        QString("Cannot open %1: damaged files of more than 400 megapixels are not supported.").arg(huge),
        endsEarly(cutPath, "cut"), endsEarly(soft, "soft")};
    errors.sort();
    expected.sort();
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(QImage(HomePath("out/soft - Film__Plain.f1s.jpg")).size(), QSize(640, 480));
    for (const char* name : {"zero", "overflowing", "cut"}) {
        const QString output = HomePath(QString("out/%1 - Film__Plain.f1s.jpg").arg(name));
        const QImage written(output);
        ASSERT_EQ(written.size(), QSize(640, 480)) << name;
        EXPECT_EQ(RunExifTool(output, {"-JPEGQualityEstimate"}), "75") << name;
        // As another decoder shows the source, within what encoding it once more changes.
        const QImage shown(HomePath(QString("in/%1.jpg").arg(name)));
        EXPECT_LE(MeanDifference(written, shown), 2.0) << name;
    }
    // Below the rows that the cut file holds: grey.
    const QImage cut(HomePath("out/cut - Film__Plain.f1s.jpg"));
    // Steps of 7 and 11 are no multiples of 8, so the samples fall on different places within the
    // blocks.
    for (int y = 400; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 11)
            EXPECT_LE(std::abs(qGray(cut.pixel(x, y)) - 128), 2) << x << ' ' << y;
    }
}

TEST_F(ReadersInBulkMode, AJpegCutWithinItsFirstRowOfBlocksIsUnreadableAndOneCutLaterFailsTheRun)
{
    // Noise, so that a row of blocks takes kilobytes.
    QImage scene(1200, 800, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x)
            scene.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    }
    ASSERT_TRUE(scene.save(HomePath("scene.ppm")));
    const std::pair<const char*, QStringList> kinds[] = {
        {"plain", {}}, {"restarts", {"-restart", "1"}}, {"progressive", {"-progressive"}}};
    // The expected error lines. Each is made in the same step as its file, since `WriteFile`
    // returns the path that the message names.
    QStringList damaged;
    for (const auto& [kind, options] : kinds) {
        const QString whole = HomePath(QString(kind) + ".jpg");
        ASSERT_EQ(QProcess::execute("cjpeg", options + QStringList{"-outfile", whole, HomePath("scene.ppm")}), 0);
        // Its header and a few bytes: the grey that a decoder fills in would be all of the picture.
        damaged << QString("Cannot read %1: the file is damaged.")
                       .arg(WriteFile(HomePath(QString("heads/%1.jpg").arg(kind)), HeadOf(ReadFile(whole), 40)));
    }
    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    const ProgramRun heads = RunProgram(BuildPath("bin/velumine"), {"-bulk=heads:presets:out"});
    EXPECT_EQ(heads.exitCode, 1);
    // The output lists the files written, so it is empty when there are none.
    EXPECT_EQ(heads.output, "");
    QStringList errors = heads.errors.split('\n', Qt::SkipEmptyParts);
    errors.sort();
    damaged.sort();
    EXPECT_EQ(errors, damaged);
    // The list is empty as well when the folder was never made.
    EXPECT_EQ(QDir(HomePath("out")).entryList(QDir::Files), QStringList());

    // One whose upper half is there is written, and the run says that it did not wholly succeed; so is one whose
    // coded pixels break off there at an end marker, as a file does that lost its lower half on the way.
    const QByteArray plain = ReadFile(HomePath("plain.jpg"));
    const QString cut = WriteFile(HomePath("cut/cut.jpg"), plain.left(plain.size() / 2));
    // The end marker makes the file look finished, so its missing rows show only when the coded
    // pixels run out.
    const QString ended = WriteFile(HomePath("cut/ended.jpg"), plain.left(plain.size() / 2) + "\xFF\xD9");
    const ProgramRun later = RunProgram(BuildPath("bin/velumine"), {"-bulk=cut:presets:later"});
    EXPECT_EQ(later.exitCode, 1);
    EXPECT_EQ(later.output, "later/cut - Film__Plain.f1s.jpg\nlater/ended - Film__Plain.f1s.jpg\n");
    const QString endsEarly("%1 ends early: the lower part of the picture, or its finer detail, is missing. "
                            "later/%2 - Film__Plain.f1s.jpg has been written from what there is.\n");
    // Compared unsorted, so the messages must come in the order of the files.
    EXPECT_EQ(later.errors, endsEarly.arg(cut, "cut") + endsEarly.arg(ended, "ended"));
}

TEST_F(ReadersInBulkMode, ATiffKeepsTheMetadataThatAJpegExportOfTheSameSourceKeeps)
{
    QDir().mkpath(HomePath("in"));
    ASSERT_TRUE(Quarters({120, 80}).save(HomePath("quarters.png")));
    const QString source = HomePath("in/tagged.tif");
    ASSERT_EQ(QProcess::execute("vips", {"copy", HomePath("quarters.png"), HomePath("striped.tif")}), 0);
    ASSERT_EQ(QProcess::execute("tiffcp", {"-t", "-w", "32", "-l", "32", HomePath("striped.tif"), source}), 0);
    RunExifTool(source, {"-IFD0:Rating=4", "-IFD0:XPKeywords=sea;boat", "-InteropIndex=R98", "-IFD0:Orientation=1"});
    // Makes sure that the tags were really written, without which the comparisons below would
    // prove nothing.
    ASSERT_EQ(RunExifTool(source, {"-IFD0:Rating", "-InteropIndex"}), "4|R98");
    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    // The same source exported as a JPEG.
    std::shared_ptr<OVImageBuffer> pixels;
    ASSERT_TRUE(CreateImageIO2ForPath(source)->ReadImage(pixels).Succeeded());
    const QString jpeg = HomePath("as.jpg");
    // Naming `source` here is what lets the writer take the metadata over; `pixels` are exported
    // without any preset.
    ASSERT_TRUE(CreateImageIO2ForType(FileType::Jpeg)->WriteImage(*pixels, jpeg, source, nullptr).Succeeded());

    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString tiff = HomePath("out/tagged - Film__Plain.f1s.tif");
    const QStringList kept{"-IFD0:Rating", "-IFD0:XPKeywords", "-InteropIndex", "-IFD0:Orientation"};
    // The literal values come first: two exports that had both lost the tags would still equal
    // each other.
    EXPECT_EQ(RunExifTool(jpeg, kept), "4|sea;boat|R98|1");
    EXPECT_EQ(RunExifTool(tiff, kept), RunExifTool(jpeg, kept));
    // What describes the source's own layout is the export's: striped, and 120 pixels wide.
    EXPECT_EQ(RunExifTool(tiff, {"-IFD0:ImageWidth", "-IFD0:TileWidth"}), "120|-");
}
