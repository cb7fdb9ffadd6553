/*
 * Checks bulk mode from outside: which files a run renders and in what order, how the outputs are
 * named, what it reports with which exit code, and what the pixels look like. Tests prepare images
 * and presets below the home folder, run the program once or several times, and compare printed
 * lines, messages and decoded pictures. Exit code 0 stands for a complete run, 1 for one in which
 * something failed, and 2 for a command line that cannot work. Presets build on one another within
 * an image, so some tests depend on the order of preset names.
 */
#include "BulkRunTest.h"

#include "look/overlay/TextureFolders.h"
#include "ovlib/color/ColorManager.h"
#include "raw/fixtures/TestDng.h"
#include "support/AnotherUsersRun.h"
#include "support/FullDisk.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Adds nothing to the fixture and just gives these tests a suite name of their own.
class BulkModeTest : public BulkRunTest {};

// Mixes good, damaged and shortened images with two presets. A bad file must cost its own
// renderings and the exit code, and nothing else.
TEST_F(BulkModeTest, RendersEveryImageWithEveryPresetAndGoesOnPastBadFiles)
{
    // An output takes the name up to the first dot, so beach.a.jpg and sub/beach.jpg both become
    // "beach" and the later one is numbered.
    WritePhotograph("in/beach.a.jpg");
    WritePhotograph("in/sub/beach.jpg");
    // The percent signs look like an encoded space and a placeholder; the name must pass through
    // both printing and writing unchanged.
    WritePhotograph("in/my%20%3.png");
    WriteFile(HomePath("in/corrupt.jpg"), "junk");
    const QByteArray whole = ReadFile(WritePhotograph("whole.jpg", {640, 480}));
    WriteFile(HomePath("in/cut.jpg"), whole.left(whole.size() * 3 / 4)); // Grey where its pixels are missing.
    SavePreset("presets", "Dark", Look(FilterMode::BlackAndWhite, 80));
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 1);
    // The files of a folder come before those of its subfolder, so sub/beach.jpg is last and gets
    // the "(2)". For each image the presets follow in the order of their names.
    EXPECT_EQ(run.output, "out/beach - Film__Dark.f1s.jpg\nout/beach - Film__Warm.f1s.jpg\n"
                          "out/cut - Film__Dark.f1s.jpg\nout/cut - Film__Warm.f1s.jpg\n"
                          "out/my%20%3 - Film__Dark.f1s.png\nout/my%20%3 - Film__Warm.f1s.png\n"
                          "out/beach - Film__Dark.f1s (2).jpg\nout/beach - Film__Warm.f1s (2).jpg\n");
    const QString message = QString("Cannot read %1: the file is damaged.\n").arg(HomePath("in/corrupt.jpg"));
    // arg() fills the lowest placeholder left. The path takes %1 here, and the later arg("Dark")
    // and arg("Warm") take %2.
    const QString cut = QString("%1 ends early: the lower part of the picture, or its finer detail, is missing. "
                                "out/cut - Film__%2.f1s.jpg has been written from what there is.\n")
                            .arg(HomePath("in/cut.jpg"));
    // The damaged file is reported once for each preset, hence the same message twice.
    EXPECT_EQ(run.errors, message + message + cut.arg("Dark") + cut.arg("Warm"));
    // Four usable images by two presets: the shortened one counts, the junk does not.
    EXPECT_EQ(Files("out").size(), 8);
    // beach.a.jpg, my%20%3.png, corrupt.jpg and cut.jpg; the one in the subfolder is not counted.
    EXPECT_EQ(Files("in").size(), 4) << "no sidecars";

    const QColor grey = QImage(HomePath("out/beach - Film__Dark.f1s.jpg")).pixelColor(20, 30);
    EXPECT_LE(grey.saturation(), 4);

    // As in the run before: each preset on top of the one before it.
    SavePreset("alone", "Dark", Look(FilterMode::BlackAndWhite, 80));
    SavePreset("alone", "Warm", Look(FilterMode::ColorFilm));
    // Renders one image by itself. The result must equal the one from the larger run pixel for
    // pixel, so the other images there had no influence on it.
    EXPECT_EQ(Bulk("in/beach.a.jpg:alone:out2").exitCode, 0);
    EXPECT_EQ(QImage(HomePath("out2/beach - Film__Warm.f1s.jpg")), QImage(HomePath("out/beach - Film__Warm.f1s.jpg")));
}

TEST_F(BulkModeTest, EachFailureNamesItsCause)
{
    // The one good image among the bad ones, which must still be rendered when the whole folder is
    // the input.
    WritePhotograph("causes/good.png");
    // Each path goes with the message expected for it, whose %1 is filled below. The helpers
    // return the path that they wrote, so file and message stay together.
    const std::pair<QString, QString> inputs[] = {
        {WriteFile(HomePath("causes/junk.jpg"), "junk"), "Cannot read %1: the file is damaged."},
        {WriteFile(HomePath("causes/png.jpg"), ReadFile(WritePhotograph("png.png"))),
         "Cannot read %1: it is a PNG file under the name of another kind."},
        {WriteFile(HomePath("causes/jpeg.dng"), ReadFile(WritePhotograph("jpeg.jpg"))),
         "Cannot read %1: it is a JPEG file under the name of another kind."},
        {WriteImage("causes/grey.png", TestPicture().convertToFormat(QImage::Format_Grayscale8)),
         "Cannot open %1: greyscale images are not supported."},
        {WriteTiffOfKind("causes/palette.tif", "palette"), "Cannot open %1: palette images are not supported."},
        {WriteTiffOfKind("causes/cmyk.tif", "cmyk"), "Cannot open %1: CMYK images are not supported."},
        {WriteTiffOfKind("causes/lab.tif", "lab"), "Cannot open %1: Lab images are not supported."},
        {WriteTiffClaimingSize("causes/huge.tif", 100'000), "There is not enough memory to render %1."},
        // Named once, though QDir lists such a link among the folders as well as the files.
        {HomePath("causes/device.jpg"), "Cannot read %1: the file is damaged."},
    };
    // /dev/zero never ends, so a program that read it like a photograph would not come back.
    ASSERT_TRUE(QFile::link("/dev/zero", HomePath("causes/device.jpg")));
    SavePreset("plain", "Warm", Look(FilterMode::ColorFilm));
    SavePreset("unknown", "Odd", Look(FourCC("none")));
    MediaParams longName = Look(FilterMode::ColorFilm);
    // Makes a file name of 20021 characters: "good - Film__" has 13, the name 20000 and ".f1s.png"
    // 8. The message is to show the first and last 60 characters of the path: "unnamed/" and those
    // 13 leave room for 39 x in front, and the ending for 52 behind.
    longName.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", QString(20'000, 'x')}});
    longName.SetValue(Key::CategoriesByLanguage, QVariantMap{{"en-us", "Film"}});
    ASSERT_TRUE(SaveSettingFile(longName, HomePath("long/Long.f1s"), "Velumine"));

    QStringList unusable;
    for (const auto& [path, message] : inputs)
        unusable << message.arg(path);
    // Each run has an output folder of its own, whose name also tells the last one apart from the
    // others.
    const std::pair<QString, QStringList> runs[] = {
        {"causes:plain:written", unusable},
        {"causes/good.png:unknown:unrendered", {"Cannot render causes/good.png: its look has an unknown filter mode."}},
        {"causes/good.png:long:unnamed",
         {"Cannot write unnamed/good - Film__" + QString(39, 'x') + "..." + QString(52, 'x') +
          ".f1s.png: the file name is too long (20021 characters). Please choose a shorter name."}},
        {"causes/good.png:plain:full",
         {"Cannot write full/good - Film__Warm.f1s.png. Please make sure you have access to the location where the "
          "file will be written and that the file is valid."}},
    };
    for (const auto& [fields, messages] : runs) {
        // No file of the last run can grow: its output cannot be written. A limit that the program inherits.
        const QProcessEnvironment environment = ProgramEnvironment();
        std::optional<FullDisk> full;
        if (fields.endsWith(":full"))
            full.emplace(0);
        const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=" + fields}, environment);
        // Lifted before the checks, because the limit that the program inherits holds in this
        // process too.
        full.reset();
        EXPECT_EQ(run.exitCode, 1) << fields.toStdString();
        // The order of the messages is left open, but not their number: one reported twice would
        // make the lists differ.
        QStringList reported = run.errors.split('\n', Qt::SkipEmptyParts);
        QStringList expected = messages;
        reported.sort();
        expected.sort();
        EXPECT_EQ(reported, expected);
    }
    // Of the whole folder just the good image was rendered, and no bad one left a partial output.
    EXPECT_EQ(Files("written"), QStringList{"good - Film__Warm.f1s.png"});
    EXPECT_EQ(Files("unrendered"), QStringList());
}

/// A filter mode that is no number stores nothing, as for any whole-number value: the look keeps the image's own mode.
TEST_F(BulkModeTest, AFilterModeThatIsNoNumberLeavesTheImagesOwnMode)
{
    WritePhotograph("modes/in/a.png");
    MediaParams vignette;
    // The vignette makes a visible change, which proves below that the rest of a preset with a bad
    // mode is still applied.
    vignette.SetValue(Key::VignetteAmount, 70);
    SavePreset("modes/presets", "Plain", vignette);
    // Text without a number, a number far beyond any integer, and a floating-point value that is
    // no number.
    for (const char* mode : {"abc", "1e308", "nan"}) {
        // Written as XML by hand, so that the odd text reaches the program just as it stands here.
        const QString param = QString("<param keyid=\"%1\">%2</param><param keyid=\"%3\">70</param>")
                                  .arg(Key::FilterMode.Value())
                                  .arg(mode)
                                  .arg(Key::VignetteAmount.Value());
        WriteFile(HomePath("modes/presets/") + mode + ".f1s",
                  ("<setting set=\"Velumine 7\" filter=\"Velumine\" ovxml_version=\"1\"><languages><lang "
                   "locale=\"en_us\" name=\"" +
                   QString(mode) + "\" category=\"Film\" desc=\"\"/></languages><parameters>" + param +
                   "</parameters></setting>")
                      .toUtf8());
    }
    const ProgramRun run = Bulk("modes/in:modes/presets:modes/out");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage plain(HomePath("modes/out/a - Film__Plain.f1s.png"));
    // Two images that failed to load compare equal, so the reference must be known to exist.
    ASSERT_FALSE(plain.isNull());
    // The vignette must show, or the equality below could hold for presets that do nothing.
    EXPECT_GT(LargestDifference(plain, QImage(HomePath("modes/in/a.png")).convertToFormat(plain.format())), 20);
    // Equal pixels mean that the mode was ignored and the vignette kept, for each of the three
    // texts.
    for (const char* mode : {"abc", "1e308", "nan"})
        EXPECT_EQ(QImage(HomePath("modes/out/a - Film__%1.f1s.png").arg(mode)), plain) << mode;
}

/// The program cuts a render into as many parts as the machine has processors. The tone that the statistics of the
/// picture set, and clarity, which smooths across the picture, come out the same however many that is.
TEST_F(BulkModeTest, ThePictureIsTheSameOnAnyNumberOfProcessors)
{
    const QString png = WriteImage("cores/photo.png", TestPicture({900, 600}));
    QDir().mkpath(HomePath("cores/in"));
    // Widens the 8-bit picture to 16 bits and shifts the values up to the new range, so that the
    // program works on 16-bit pixels, where small differences are not rounded away.
    ASSERT_EQ(QProcess::execute("vips", {"cast", png, HomePath("cores/wide.v"), "ushort", "--shift"}), 0);
    ASSERT_EQ(QProcess::execute("vips", {"copy", HomePath("cores/wide.v"), HomePath("cores/in/photo.tif")}), 0);
    // Shadows, highlights and contrast in one preset, clarity in another, so that a failure tells
    // which kind of processing depends on the number of parts.
    MediaParams tone;
    tone.SetValue(Key::Shadows, -60);
    tone.SetValue(Key::Highlights, 80);
    tone.SetValue(Key::Contrast, 30);
    SavePreset("cores/presets", "Tone", tone);
    MediaParams clarity;
    clarity.SetValue(Key::Clarity, 60);
    SavePreset("cores/presets", "Clarity", clarity);

    // Each look as 16-bit pixels, for every processor count.
    std::map<QString, std::vector<QImage>> looks;
    // One processor comes first and gives the reference. Its picture is cut into no parts and so
    // has no seams.
    for (const char* cores : {"1", "4", "15"}) {
        QProcessEnvironment environment = WithPreload(ProgramEnvironment(), BuildPath("testbin/libcore_count.so"));
        environment.insert("CORE_COUNT", cores);
        // Separate folders keep the names equal from one count to the next; in a shared one the
        // later outputs would be numbered.
        const QString out = QString("cores/out%1").arg(cores);
        const ProgramRun run =
            RunProgram(BuildPath("bin/velumine"), {"-bulk=cores/in:cores/presets:" + out}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        for (const char* look : {"Tone", "Clarity"}) {
            const QString tiff = HomePath(out + "/photo - Film__%1.f1s.tif").arg(look);
            // Turned into a PNG that QImage loads with its 16 bits.
            ASSERT_EQ(QProcess::execute("vips", {"copy", tiff, tiff + ".png"}), 0) << tiff.toStdString();
            looks[look].emplace_back(tiff + ".png");
            // 64 bits a pixel are four channels of 16. Loaded with 8 bits each, small differences
            // between the counts could vanish.
            ASSERT_EQ(looks[look].back().depth(), 64) << tiff.toStdString();
        }
    }
    const QImage source = QImage(png).convertToFormat(QImage::Format_RGB888);
    // The pictures lie in the order of the loop above: index 0 is one processor, 1 is four, 2 is
    // fifteen.
    for (const auto& [look, pictures] : looks) {
        // The look must change the picture, or equal results would mean nothing.
        EXPECT_GT(LargestDifference(pictures[0].convertToFormat(QImage::Format_RGB888), source), 5)
            << look.toStdString();
        EXPECT_EQ(pictures[1], pictures[0]) << look.toStdString() << " on 4 processors";
        EXPECT_EQ(pictures[2], pictures[0]) << look.toStdString() << " on 15 processors";
    }
}

// One grey is stored as RGB and in several greyscale formats, and each must give the same border.
// A white picture outside the texture folders, reached by climbing out of them, must give none.
TEST_F(BulkModeTest, GreyOverlaysShowAndRelativeNamesStayInTheTextureFolders)
{
    WritePhotograph("overlaid/a.png");
    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(qRgb(200, 200, 200));
    const QString user = GetUserTextureFolder();
    ASSERT_TRUE(grey.convertToFormat(QImage::Format_RGB32).save(user + "rgb.png"));
    // Quality 100 keeps the JPEG close to the other files; the format follows from the extension.
    ASSERT_TRUE(grey.save(user + "grey8.png") && grey.save(user + "grey.jpg", nullptr, 100) &&
                grey.convertToFormat(QImage::Format_Grayscale16).save(user + "grey16.png"));
    ASSERT_EQ(QProcess::execute("vips", {"colourspace", user + "grey8.png", user + "grey.tif", "b-w"}), 0);
    ASSERT_EQ(QProcess::execute("vips", {"colourspace", user + "grey8.png", user + "grey16.tif", "grey16"}), 0);
    // Given by its absolute path, which may lie outside the texture folders: the limit concerns
    // relative names.
    const QString elsewhere = WriteImage("elsewhere/grey.png", grey);
    // White, and so unlike the grey: if it were loaded after all, the pixel would differ from the
    // picture without a border.
    QImage white(64, 48, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString outside = WriteImage("outside.png", white);

    // The value is the file name and twelve numbers, joined by "*^*". The replacement works on the
    // numbers' text alone, so a space in the file name stays.
    const auto border = [](const QString& name) {
        MediaParams set = Look(FilterMode::ColorFilm);
        set.SetValue(Key::BorderLayer, name + QString(" 0 0 1 1 0 0 0 0 0 0 0 1").replace(' ', "*^*"));
        return set;
    };
    // First, since a key that a preset lacks keeps the value of the one before.
    MediaParams plain = Look(FilterMode::ColorFilm);
    // The file is called "0 plain" to sort before the others, while the name inside, "plain", is
    // the one that the output bears.
    plain.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", "plain"}});
    plain.SetValue(Key::CategoriesByLanguage, QVariantMap{{"en-us", "Film"}});
    ASSERT_TRUE(SaveSettingFile(plain, HomePath("borders/0 plain.f1s"), "Velumine"));
    // The first entry, plain RGB, is the reference for the rest. The position in the list becomes
    // the number in the preset's name.
    const QStringList greys{"rgb.png", "grey8.png", "grey16.png", "grey.jpg", "grey.tif", "grey16.tif", elsewhere};
    for (int i = 0; i < greys.size(); ++i)
        SavePreset("borders", "grey" + QString::number(i), border(greys[i]));
    // Out of the user's folder, out of the application's, and with a detour through "sub/..",
    // which a check of just the beginning of the name would miss.
    const QStringList climbing{QDir(user).relativeFilePath(outside),
                               QDir(GetApplicationTextureFolder()).relativeFilePath(outside),
                               "sub/../" + QDir(user).relativeFilePath(outside)};
    for (int i = 0; i < climbing.size(); ++i)
        SavePreset("borders", "climbing" + QString::number(i), border(climbing[i]));

    const ProgramRun run = Bulk("overlaid:borders:bordered");
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const auto pixel = [](const QString& preset) {
        return QImage(HomePath("bordered/a - Film__" + preset + ".f1s.png")).pixelColor(10, 10);
    };
    const QColor unbordered = pixel("plain"), shown = pixel("grey0");
    // The reference itself must visibly differ from the picture without a border before the others
    // are measured against it.
    EXPECT_GT(std::abs(shown.green() - unbordered.green()), 60);
    for (int i = 1; i < greys.size(); ++i) {
        // Compared channel by channel through member pointers. A difference of 2 allows for JPEG
        // and for the conversions between formats.
        for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue})
            EXPECT_NEAR((pixel("grey" + QString::number(i)).*channel)(), (shown.*channel)(), 2)
                << greys[i].toStdString();
    }
    // The run succeeded and the picture is exactly as without a border, so such a name is passed
    // over without an error. Each of these presets sets its own border, so none is carried over
    // from the one before.
    for (int i = 0; i < climbing.size(); ++i)
        EXPECT_EQ(pixel("climbing" + QString::number(i)), unbordered) << climbing[i].toStdString();
}

// Two preset folders use the same names, one with values far too large and one with the bounds.
// Both runs therefore write equal file names, which can be compared in pairs.
TEST_F(BulkModeTest, CostlyValuesRenderAsTheirBounds)
{
    WritePhotograph("bounded/a.png", {150, 100});
    const auto look = [](const std::vector<std::pair<FourCC, QVariant>>& values) {
        MediaParams set = Look(FilterMode::ColorFilm);
        for (const auto& [key, value] : values)
            set.SetValue(key, value);
        return set;
    };
    // The lens blur within what its controls offer; grain is left out: it is new in every run.
    SavePreset("extremes", "Lens", look({{Key::BokehAmount, 1000}, {Key::BokehZoom, -24}, {Key::BokehCreamy, 400}}));
    SavePreset("bounds", "Lens", look({{Key::BokehAmount, 100}, {Key::BokehZoom, 0}, {Key::BokehCreamy, 100}}));
    // Blurs no wider than the picture's mean side (125 pixels): both radii reach beyond it.
    SavePreset("extremes", "Glow",
               look({{Key::BlurOpacity, 1000000}, {Key::SharpenAmount, 100.0}, {Key::SharpenRadius, 1e6}}));
    // The picture is 150 by 100, with a mean side of (150 + 100) / 2 = 125. Radii of 1e6 and 1e5
    // both exceed it and must end as the same blur, while the opacity of 1000000 is to count as
    // 5000.
    SavePreset("bounds", "Glow",
               look({{Key::BlurOpacity, 5000}, {Key::SharpenAmount, 100.0}, {Key::SharpenRadius, 1e5}}));

    for (const char* fields : {"bounded:extremes:beyond", "bounded:bounds:within"})
        ASSERT_EQ(Bulk(fields).exitCode, 0) << fields;
    for (const char* name : {"a - Film__Lens.f1s.png", "a - Film__Glow.f1s.png"}) {
        const QImage beyond(HomePath("beyond/") + name), within(HomePath("within/") + name);
        ASSERT_FALSE(within.isNull()) << name;
        EXPECT_EQ(beyond, within) << name;
    }
}

// Renders a TIFF and a raw file with default values. The first must keep its colours and its
// extension, the second must become a .tiff, and both must carry the profile of the space they
// were rendered in.
TEST_F(BulkModeTest, DefaultValuesChangeNothingAndRawFilesBecomeTiff)
{
    QDir().mkpath(HomePath("in"));
    const QString picture = WritePhotograph("a.png");
    ASSERT_EQ(QProcess::execute("vips", {"copy", picture, HomePath("in/a.tif")}), 0);
    TestDng().Write(HomePath("in/r.dng"));
    MediaParams defaults;
    SavePreset("presets", "Plain", MediaParams::WithDefaults(defaults));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    // The size of the test raw file, which shows that the output is the full picture and not a
    // preview of other dimensions.
    EXPECT_EQ(RunExifTool(HomePath("out/r - Film__Plain.f1s.tiff"), {"-ImageSize"}), "96 64");
    // In the built-in profiles of the spaces they are rendered in, the raw file's ProPhoto RGB among them. Each
    // process makes its own, and so the time of making in the header is its own.
    const auto madeAnyTime = [](QByteArray profile) { return profile.replace(24, 12, QByteArray(12, '\0')); };
    // An ICC header holds the creation time in the 12 bytes from offset 24. With these zeroed on
    // both sides, the rest is compared byte for byte.
    const auto builtIn = [&](ColorSpaceId space) {
        const IccProfileBytes bytes = ColorManager::GetProfileBytes(PixelOrganization::RGB(false, space));
        return madeAnyTime(QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<int>(bytes->size())));
    };
    EXPECT_EQ(madeAnyTime(EmbeddedProfile(HomePath("out/r - Film__Plain.f1s.tiff"))),
              builtIn(ColorSpaceId::ProPhotoRGB));
    EXPECT_EQ(madeAnyTime(EmbeddedProfile(HomePath("out/a - Film__Plain.f1s.tif"))), builtIn(ColorSpaceId::SRGB));
    ASSERT_EQ(QProcess::execute("vips", {"copy", HomePath("out/a - Film__Plain.f1s.tif"), HomePath("back.png")}), 0);
    // The difference of 2 leaves room for rounding on the way through the rendering and two
    // conversions.
    EXPECT_LE(LargestDifference(QImage(HomePath("back.png")), TestPicture()), 2);
}

TEST_F(BulkModeTest, NoPhotographAndNoFileItDidNotWriteIsWrittenOver)
{
    // An output folder inside the input, holding an earlier run's output, which the run leaves out of its input.
    const QString b = WritePhotograph("tree/b.png");
    // 48 by 64, where the ordinary test photograph is 64 by 48: the sizes tell later which of the
    // two a rendering was made from.
    const QString earlier = WritePhotograph("tree/out/b - Burned Edges.f1s.png", {48, 64});
    // A raw file travels with its TIFF, and its sidecar too, but not to a name beside the sidecar of another.
    const QString raw = TestDng().Write(HomePath("tree/r.dng"));
    const QString sidecar = WriteFile(HomePath("tree/r.dng.xmp"), "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    // Holds one of the sidecar names of r.dng in the output folder, so the raw file cannot be
    // copied there under its own name.
    const QString another = WriteFile(HomePath("tree/out/r.dng.xmp"), "another raw file's sidecar");
    // A folder that is its own output folder, whose photograph is named as another's output.
    const QString a = WritePhotograph("same/a.jpg");
    const QString named = WritePhotograph("same/a - Burned Edges.f1s.jpg", {48, 64});
    MediaParams look = Look(FilterMode::BlackAndWhite, 80);
    look.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", "Burned Edges"}});
    ASSERT_TRUE(SaveSettingFile(look, HomePath("presets/Burned Edges.f1s"), "Velumine"));
    // The bytes of whatever existed before the runs, compared again at the end, when every run has
    // had its chance to write over them.
    std::map<QString, QByteArray> inputs;
    for (const QString& path : {a, named, b, earlier, raw, sidecar, another})
        inputs[path] = ReadFile(path);

    const ProgramRun inside = Bulk("tree:presets:tree/out");
    EXPECT_EQ(inside.exitCode, 0) << inside.errors.toStdString();
    // "b" finds the name of the earlier output taken and becomes (2). The TIFF of "r" is free to
    // take its plain name, but the raw copy is not, because of the foreign sidecar; it moves to
    // (2) together with its own.
    EXPECT_EQ(inside.output, "tree/out/b - Burned Edges.f1s (2).png\ntree/out/r - Burned Edges.f1s.tiff\n"
                             "tree/out/r (2).dng\ntree/out/r (2).dng.xmp\n");
    EXPECT_EQ(ReadFile(HomePath("tree/out/r (2).dng")), inputs[raw]);
    EXPECT_EQ(ReadFile(HomePath("tree/out/r (2).dng.xmp")), inputs[sidecar]);
    // A second run writes beside the first, and finds the copy of the raw file that it would make.
    const ProgramRun again = Bulk("tree:presets:tree/out");
    // No raw copy is printed this time: "r (2).dng" is already there with the same contents. The
    // renderings are written again under the next numbers.
    EXPECT_EQ(again.output, "tree/out/b - Burned Edges.f1s (3).png\ntree/out/r - Burned Edges.f1s (2).tiff\n");
    // The earlier rendering and the foreign sidecar, four files from the first run and two from
    // the second.
    EXPECT_EQ(Files("tree/out").size(), 8);

    const ProgramRun same = Bulk("same:presets:same");
    // Input and output being one folder is refused as a bad command line, before anything is
    // rendered.
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_EQ(same.output, "");
    EXPECT_TRUE(same.errors.contains("is the output folder")) << same.errors.toStdString();
    EXPECT_EQ(Files("same").size(), 2);
    // An input below its output folder holds no output, and is rendered as any other.
    const QString below = WritePhotograph("above/below/c.jpg");
    // Added to the record before the run that reads it.
    inputs[below] = ReadFile(below);
    const ProgramRun underneath = Bulk("above/below:presets:above");
    EXPECT_EQ(underneath.exitCode, 0) << underneath.errors.toStdString();
    EXPECT_EQ(underneath.output, "above/c - Burned Edges.f1s.jpg\n");

    for (const auto& [path, bytes] : inputs)
        EXPECT_TRUE(ReadFile(path) == bytes) << path.toStdString();
    const QColor grey = QImage(HomePath("tree/out/b - Burned Edges.f1s (2).png")).pixelColor(10, 10);
    EXPECT_LE(grey.saturation(), 4);
    // 64 by 48 shows that the second run rendered tree/b.png and not the earlier output, which is
    // 48 by 64.
    EXPECT_EQ(QImage(HomePath("tree/out/b - Burned Edges.f1s (3).png")).size(), QSize(64, 48));
}

// Two links occupy the names that the output would take first, one to an existing file and one to
// a file that is not there.
TEST_F(BulkModeTest, ALinkPlantedWhereAnOutputGoesLeadsNowhere)
{
    WritePhotograph("in/a.jpg");
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));
    const QString notes = WriteFile(HomePath("elsewhere/notes.txt"), "someone's notes");
    QDir().mkpath(HomePath("out"));
    // Writing through this link would replace the notes.
    ASSERT_TRUE(QFile::link(notes, HomePath("out/a - Film__Warm.f1s.jpg")));
    // A test for existence that follows links would call this name free, and the output would then
    // be created in the folder the link leads to.
    ASSERT_TRUE(QFile::link(HomePath("elsewhere/planted.jpg"), HomePath("out/a - Film__Warm.f1s (2).jpg")));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Both links count as taken names, so the first free one is (3).
    EXPECT_EQ(run.output, "out/a - Film__Warm.f1s (3).jpg\n");
    EXPECT_EQ(ReadFile(notes), "someone's notes");
    // Nothing was created at the end of the second link.
    EXPECT_EQ(QDir(HomePath("elsewhere")).entryList(QDir::Files), QStringList{"notes.txt"});
    EXPECT_EQ(QImage(HomePath("out/a - Film__Warm.f1s (3).jpg")).size(), QSize(64, 48));
}

TEST_F(BulkModeTest, ARunThatCannotStartSaysWhy)
{
    WritePhotograph("in/a.jpg");
    WriteFile(HomePath("empty/notes.txt"), "text");
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));
    SavePreset("broken", "Good", Look(FilterMode::ColorFilm));
    // Without its last 40 bytes the XML lacks its closing tag, so the preset cannot be parsed.
    WriteFile(HomePath("broken/Half.f1s"), ReadFile(HomePath("broken/Good.f1s")).chopped(40));

    // Fields that cannot work are a bad command line.
    const std::tuple<const char*, const char*, int> cases[] = {
        {"", "three fields", 2},
        {"in:presets", "three fields", 2},
        {"in:presets:in", "is the output folder", 2},
        // Every "-bulk=" of the argument goes, as every "}" does.
        {"-bulk=in:pre-bulk=sets:in}", "is the output folder", 2},
        {"{in}:presets:out", "{in does not exist", 1},
        {"empty:presets:out", "no images", 1},
        {"empty/notes.txt:presets:out", "wrong file format", 1},
        {"in:empty:out", "There are no presets in empty", 1},
        {"in:nowhere:out", "The preset folder nowhere does not exist", 1},
        {"in:broken:out", "Half.f1s", 1},
        {"in:presets:in/a.jpg/out", "Cannot create", 1},
    };
    // Taking out each "-bulk=" and "}" turns "-bulk=in:pre-bulk=sets:in}" into "in:presets:in",
    // which fails like the case above it. In "{in}:presets:out" the opening brace stays, and the
    // input sought is "{in". The path in/a.jpg/out cannot be created because a.jpg is a file.
    for (const auto& [fields, reason, code] : cases) {
        const ProgramRun run = Bulk(fields);
        EXPECT_EQ(run.exitCode, code) << fields;
        EXPECT_TRUE(run.errors.contains(reason)) << run.errors.toStdString();
    }
    // A run that cannot start leaves no empty output folder behind either.
    EXPECT_FALSE(QFile::exists(HomePath("out")));
}

TEST_F(BulkModeTest, ALinkThatLeadsNowhereIsNamedAndOneNamedAsAPresetStopsTheRun)
{
    WritePhotograph("in/a.jpg");
    // The target is relative and counts from the folder of the link, so the message must name
    // in/missing.jpg.
    ASSERT_TRUE(QFile::link("missing.jpg", HomePath("in/gone.jpg")));
    // A pipe is no photograph, and a link to one is passed over too: its read would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(HomePath("in/pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("pipe.jpg", HomePath("in/to pipe.jpg")));
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 1);
    // The one real photograph is rendered. The pipe and the link to it appear neither here nor
    // among the errors.
    EXPECT_EQ(run.output, "out/a - Film__Warm.f1s.jpg\n");
    EXPECT_EQ(run.errors, QString("Cannot read %1: it is a link to %2, which is not there.\n")
                              .arg(HomePath("in/gone.jpg"), HomePath("in/missing.jpg")));

    // Before anything is rendered, as for any preset that cannot be read.
    const std::pair<std::function<bool(const QString&)>, QString> presets[] = {
        {[](const QString& path) { return QFile::link("missing.f1s", path); },
         "it is a link to " + HomePath("presets/missing.f1s") + ", which is not there"},
        {[](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
         "it is a pipe, not a file"},
        {[](const QString& path) { return QFile::link("/dev/zero", path); }, "it is not a file"},
    };
    // Each entry pairs a function that puts something odd in the place of a preset with the reason
    // that the program must give.
    for (const auto& [make, reason] : presets) {
        // Sorts after "Warm", so a run that read its presets one by one while rendering would have
        // written a picture before it met this one.
        const QString odd = HomePath("presets/Z__Gone.f1s");
        ASSERT_TRUE(make(odd));
        const ProgramRun stopped = Bulk("in/a.jpg:presets:stopped");
        // Removed before the checks, as the next entry needs the name free: neither a link nor a
        // pipe can be created over an existing one.
        QFile::remove(odd);
        EXPECT_EQ(stopped.exitCode, 1) << reason.toStdString();
        EXPECT_EQ(stopped.output, "");
        EXPECT_EQ(stopped.errors, "Velumine: Cannot read the preset presets/Z__Gone.f1s: " + reason + ".\n");
        EXPECT_EQ(Files("stopped"), QStringList());
    }
}

/// Files and folders that the run has no right to read. Root reads everything, so as root the runs are made as nobody,
/// in a folder that nobody can reach.
TEST_F(BulkModeTest, WhatCannotBeReadIsNamedWithItsCause)
{
    // Owns a folder apart from the home folder and makes the runs in it; the paths there are
    // absolute and come from `path`.
    AnotherUsersRun shared;
    const auto path = [&](const QString& relative) { return shared.Path(relative); };
    for (const char* folder : {"in/sub", "presets", "out"})
        shared.MakeFolder(folder);
    ASSERT_TRUE(shared.IsValid());
    // Made in the home folder first and then copied, because the helper writes nowhere else.
    for (const char* photograph : {"in/a.jpg", "in/b.jpg", "in/sub/c.jpg"})
        ASSERT_TRUE(QFile::copy(WritePhotograph(photograph), path(photograph)));
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));
    ASSERT_TRUE(QFile::copy(HomePath("presets/Warm.f1s"), path("presets/Warm.f1s")));

    const auto bulk = [&](const QString& fields) { return shared.Run(BuildPath("bin/velumine"), {"-bulk=" + fields}); };
    // An empty field list must give exit code 2 wherever the program starts at all. Another code
    // means that it could not be run this way, and the cases below would tell nothing.
    if (bulk("").exitCode != 2)
        GTEST_SKIP() << "the program cannot be run as another user here";

    // Mode 0 takes away all rights. Mode 0311 leaves the right to enter the folder but not to list
    // it, so files in it could still be opened by name, and the listing itself must report the
    // failure.
    const struct {
        const char* unreadable;
        mode_t mode;
        const char* reason;
        QStringList written;
    } cases[] = {
        {"in/b.jpg", 0, "Cannot read %1: permission denied.", {"a - Film__Warm.f1s.jpg", "c - Film__Warm.f1s.jpg"}},
        // Nothing below such a folder would be rendered, and the run would still succeed.
        {"in/sub", 0, "Velumine: Cannot read the folder %1: permission denied.", {}},
        {"in", 0311, "Velumine: Cannot read the folder %1: permission denied.", {}},
        {"presets", 0311, "Velumine: Cannot read the preset folder %1: permission denied.", {}},
    };
    for (const auto& [unreadable, mode, reason, written] : cases) {
        // Cleared for each case, so that pictures from an earlier one do not count.
        QDir(path("out")).removeRecursively();
        const QByteArray name = QFile::encodeName(path(unreadable));
        struct stat status {};
        // The mode is noted and put back right after the run, before the checks. Otherwise the
        // next cases would meet two unreadable things, and the folder might not be removable at
        // the end.
        ASSERT_EQ(::stat(name, &status), 0);
        ASSERT_EQ(::chmod(name, mode), 0);
        const ProgramRun run = bulk(path("in") + ':' + path("presets") + ':' + path("out"));
        ::chmod(name, status.st_mode & 07777);
        EXPECT_EQ(run.exitCode, 1) << unreadable;
        EXPECT_EQ(run.errors.trimmed(), QString(reason).arg(path(unreadable))) << unreadable;
        // A missing folder lists as empty, so the cases that must write nothing hold whether or
        // not the run created it.
        EXPECT_EQ(QDir(path("out")).entryList(QDir::Files), written) << unreadable;
    }
}

/// A run that draws no text reads no fonts, at its end neither: the offscreen platform lets go of fontconfig's
/// configuration there, which fontconfig would first load from every font cache of the system.
TEST_F(BulkModeTest, ARunReadsNoFonts)
{
    WritePhotograph("in/a.jpg");
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm, 40));
    // The leak checker of a sanitiser build cannot work under a tracer, and would fail the run at its end.
    const QString leaksOff = "ASAN_OPTIONS=" + qEnvironmentVariable("ASAN_OPTIONS") + ":detect_leaks=0";
    // With -f strace follows threads and child processes too, -E sets the variable for the traced
    // program alone, and -o keeps the trace apart from the program's own messages. Calls that
    // merely ask about a file are traced as well as those that open it. The exit code is that of
    // the traced program.
    const ProgramRun run =
        RunProgram("strace", {"-f", "-E", leaksOff, "-o", HomePath("trace"), "-e", "trace=openat,open,stat,newfstatat",
                              BuildPath("bin/velumine"), "-bulk=in:presets:out"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Proves that the run did its work, so that an empty list below is not owed to a program that
    // stopped early.
    EXPECT_EQ(Files("out"), QStringList{"a - Film__Warm.f1s.jpg"});
    // Keeps the traced calls with a path through a folder named "fonts" or "fontconfig", whether
    // or not the call succeeded.
    const QStringList fontFiles =
        QString(ReadFile(HomePath("trace"))).split('\n').filter(QRegularExpression("/fonts/|/fontconfig/"));
    EXPECT_EQ(fontFiles, QStringList()) << fontFiles.size() << " font files";
}

} // namespace
