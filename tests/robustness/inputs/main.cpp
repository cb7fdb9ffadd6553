// Writes what a bulk run of the program under the sanitisers renders: "bulk_inputs FOLDER" makes FOLDER/in with files
// of many kinds, sound, odd and damaged, and FOLDER/presets with two looks that between them use most operations.
// Uses cjpeg, vips and libtiff's tools. Prints nothing and ends with 0 when all is written; else says what failed.

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/params/SettingFile.h"
#include "look/filter/LookKeys.h"
#include "look/filter/VelumineFilter.h"
#include "raw/fixtures/TestDng.h"
#include "support/OddJpegs.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr QSize kSize{320, 240};

/// Colours that change across the picture, under a grain.
QImage Scene(QSize size)
{
    QImage scene(size, QImage::Format_RGB888);
    QRandomGenerator random(3);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = scene.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            // The same grain of 0 to 29 goes on all three channels, and the fixed seed repeats it
            // in each run. The sums reach at most 20 + 199 + 29, 30 + 189 + 29 and 40 + 179 + 29
            // at 320 x 240, each 248, so no byte wraps round.
            const int grain = static_cast<int>(random.bounded(30));
            row[3 * x] = static_cast<uchar>(20 + x * 200 / size.width() + grain);
            row[3 * x + 1] = static_cast<uchar>(30 + y * 190 / size.height() + grain);
            row[3 * x + 2] = static_cast<uchar>(40 + (x + 2 * y) % 180 + grain);
        }
    }
    return scene;
}

// Makes files under one folder and remembers whether anything failed. A failure is printed and the
// work goes on, so one run can report several; the flag is never cleared, and main turns it into
// the exit code.
class Writer {
public:
    explicit Writer(const QString& folder) : m_folder(folder) {}

    bool Failed() const { return m_failed; }

    QString Path(const QString& name) const { return m_folder + '/' + name; }

    void Fail(const QString& what)
    {
        std::fprintf(stderr, "bulk_inputs: cannot make %s\n", qPrintable(what));
        m_failed = true;
    }

    void Run(const QString& program, const QStringList& arguments, const QString& made)
    {
        // execute waits for the program to end and gives a negative number when it cannot be
        // started or crashes, so this test covers those cases as well as an exit code other than
        // 0.
        if (QProcess::execute(program, arguments) != 0)
            Fail(made);
    }

    void Save(const QImage& image, const QString& name)
    {
        QDir().mkpath(QFileInfo(Path(name)).path());
        if (!image.save(Path(name)))
            Fail(name);
    }

    void Bytes(const QByteArray& bytes, const QString& name)
    {
        QFile file(Path(name));
        // Empty bytes count as a failure because Read returns them for a file that it cannot open:
        // if cjpeg made no plain.jpg, the copy in the folder "in" is reported too instead of being
        // written empty. The folder must exist already, as QFile does not make it.
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            Fail(name);
    }

    QByteArray Read(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString m_folder;
    bool m_failed = false;
};

// The order matters: striped.tif is the source of the grey, tiled and JPEG-compressed files, and
// large.png that of the large 16-bit one.
void WriteTiffs(Writer& files)
{
    const QString png = files.Path("work/scene.png");
    files.Run("vips", {"copy", png, files.Path("work/striped.tif")}, "a striped TIFF");
    files.Run("tiff2bw", {files.Path("work/striped.tif"), files.Path("in/grey.tif")}, "a grey TIFF");
    files.Run("vips", {"colourspace", png, files.Path("in/sixteen-bit.tif"), "rgb16"}, "a 16-bit TIFF");
    // Its export is large enough to be written past the page cache.
    files.Run("vips", {"resize", png, files.Path("work/large.png"), "5"}, "a larger picture");
    files.Run("vips", {"colourspace", files.Path("work/large.png"), files.Path("in/large-sixteen-bit.tif"), "rgb16"},
              "a large 16-bit TIFF");
    // 320 pixels make 10 tiles of 32 across, but 240 make 7.5 down, so the file has 8 rows of
    // tiles and the picture fills only half of the last.
    files.Run("tiffcp",
              {"-t", "-w", "32", "-l", "32", "-c", "zip", files.Path("work/striped.tif"), files.Path("in/tiled.tif")},
              "a tiled TIFF");
    files.Run("tiffcp", {"-c", "jpeg", files.Path("work/striped.tif"), files.Path("in/jpeg-in.tif")},
              "a TIFF of JPEG tiles");
}

void WriteJpegs(Writer& files)
{
    const QString ppm = files.Path("work/scene.ppm");
    files.Run("cjpeg", {"-quality", "80", "-outfile", files.Path("work/plain.jpg"), ppm}, "a JPEG");
    files.Run("cjpeg", {"-restart", "1", "-outfile", files.Path("work/restarts.jpg"), ppm}, "a JPEG with restarts");
    const QByteArray plain = files.Read("work/plain.jpg");
    const QByteArray restarts = files.Read("work/restarts.jpg");
    files.Bytes(plain, "in/plain.jpg");
    files.Bytes(plain.left(plain.size() / 2), "in/cut.jpg");
    files.Bytes(restarts.left(restarts.size() * 2 / 3 + 7), "in/cut-with-restarts.jpg");
    // The last two bytes of a JPEG are its end marker, so here the picture data is whole and only
    // the marker is gone.
    files.Bytes(plain.chopped(2), "in/without-end.jpg");
    // 65000 x 65000 is 4,225,000,000 pixels, more than a signed 32-bit number holds, while the
    // data was made from 320 x 240.
    files.Bytes(ClaimingSize(plain, 65000, 65000), "in/huge-header.jpg");
    files.Bytes(WithQuantisationValue(plain, 0, 0, 0), "in/zero-in-table.jpg");
    files.Bytes(WithQuantisationValue(plain, 1, 63, 8192), "in/sixteen-bit-table.jpg");
}

void WriteOthers(Writer& files, const QImage& scene)
{
    QImage adobe = scene.convertToFormat(QImage::Format_RGB32);
    // The tag must come first: convertToColorSpace has to know what the pixels are in, and leaves
    // an image without a colour space as it is.
    adobe.setColorSpace(QColorSpace::SRgb);
    adobe.convertToColorSpace(QColorSpace::AdobeRgb);
    files.Save(adobe, "in/profiled.png");

    // Black margins, and a camera whose rules crop its develop.
    TestDng dng;
    dng.width = 200;
    dng.height = 150;
    dng.margins = {8, 6};
    dng.make = "Canon";
    dng.model = "Canon EOS 5D";
    dng.scene = SceneOfPicture(scene);
    // The DNG does not go through the writing helpers of Writer, so its failure, shown by an empty
    // result, has to be passed on here to reach the exit code.
    if (dng.Write(files.Path("in/margins-and-crop.dng")).isEmpty())
        files.Fail("a DNG");
}

/// A colour-film look and a black-and-white one, with the panels of each turned up, a lens blur and a border.
void WriteLooks(Writer& files)
{
    QImage border(kSize, QImage::Format_ARGB32);
    border.fill(Qt::transparent);
    for (int y = 0; y < border.height(); ++y) {
        for (int x = 0; x < border.width(); ++x) {
            // The smallest distance to the four edges decides: at (11, 100) it is 11 and the pixel
            // is painted, at (12, 100) it is 12 and the pixel stays clear. This gives an opaque
            // frame 12 pixels wide around a transparent middle of 296 x 216.
            if (std::min({x, y, border.width() - 1 - x, border.height() - 1 - y}) < 12)
                border.setPixel(x, y, qRgba(250, 245, 235, 255));
        }
    }
    files.Save(border, "textures/border.png");
    // The layer value names the picture by its path, built from FOLDER as given, so a relative
    // FOLDER gives a relative path here. The textures folder is left in place at the end, unlike
    // work.
    const QString layer =
        QStringList{files.Path("textures/border.png"), "0", "0", "1", "1", "0", "0", "0", "0", "0", "0", "0", "1"}.join(
            "*^*");

    MediaParams shared;
    for (const auto& [key, value] : std::initializer_list<std::pair<FourCC, QVariant>>{
             {Key::EnableBasic, true},  {Key::Exposure, 1},          {Key::Contrast, 30},
             {Key::Shadows, 10},        {Key::Highlights, -10},      {Key::Clarity, 40},
             {Key::Vibrance, 30},       {Key::Denoise, 20},          {Key::EnableVignette, true},
             {Key::VignetteAmount, 60}, {Key::EnableFocus, true},    {Key::BlurOpacity, 40},
             {Key::BlurRadius, 12.0},   {Key::SharpenAmount, 60},    {Key::SharpenRadius, 1.5},
             {Key::EnableGrain, true},  {Key::GrainStrength, 50},    {Key::EnableBokeh, true},
             {Key::BokehAmount, 40},    {Key::BokehCreamy, 50},      {Key::EnableTexture, true},
             {Key::BorderLayer, layer}, {Key::EnableToneCurve, true}})
        shared.SetValue(key, value);

    // Both looks start as copies of shared, so a setting meant for both has to be put there before
    // this point.
    MediaParams film = shared;
    for (const auto& [key, value] :
         std::initializer_list<std::pair<FourCC, QVariant>>{{Key::FilterMode, CodeToInt(FilterMode::ColorFilm)},
                                                            {Key::EnableColorFilter, true},
                                                            {Key::FilterDensity, 15},
                                                            {Key::CoolingWarming, 10},
                                                            {Key::MasterSaturation, 10},
                                                            {Key::RedSaturation, 30},
                                                            {Key::EnableInfrared, true},
                                                            {Key::HalationOpacity, 50},
                                                            {Key::HalationSpread, 30.0}})
        film.SetValue(key, value);
    MediaParams blackAndWhite = shared;
    for (const auto& [key, value] :
         std::initializer_list<std::pair<FourCC, QVariant>>{{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)},
                                                            {Key::PushProcessing, 2},
                                                            {Key::Ink1Strength, 40},
                                                            {Key::Ink2Strength, 30}})
        blackAndWhite.SetValue(key, value);

    QDir().mkpath(files.Path("presets"));
    for (const auto& [name, look] : {std::pair{"Many Film", film}, {"Many Black and White", blackAndWhite}}) {
        MediaParams named = look;
        named.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", name}});
        named.SetValue(Key::CategoriesByLanguage, QVariantMap{{"en-us", "Checks"}});
        if (!SaveSettingFile(named, files.Path(QString("presets/%1.f1s").arg(name)), "Velumine"))
            files.Fail(name);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application is constructed, which picks its platform then; offscreen
    // lets it run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    // Checked after the application has taken the options that Qt knows out of argc, so those are
    // not counted as a folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: bulk_inputs FOLDER\n");
        return 2;
    }
    SetFilterFactory(CreateFilter);
    const OwnedGeneralFilter facade = MakeGeneralFilter();
    Writer files(QFile::decodeName(argv[1]));
    for (const char* folder : {"in", "work", "presets", "textures"})
        QDir().mkpath(files.Path(folder));

    const QImage scene = Scene(kSize);
    // The same picture is saved in two formats, as vips is given the PNG and cjpeg the PPM; both
    // must be there before WriteTiffs and WriteJpegs run.
    files.Save(scene, "work/scene.png");
    files.Save(scene, "work/scene.ppm");
    WriteTiffs(files);
    WriteJpegs(files);
    WriteOthers(files, scene);
    WriteLooks(files);
    QDir(files.Path("work")).removeRecursively();
    return files.Failed() ? 1 : 0;
}
