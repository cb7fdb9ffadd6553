/*
 * Makes what the speed table measures with: looks, pictures, JPEG and DNG files, folders of
 * photographs and presets. The pictures and raw scenes are computed from pixel positions alone, so
 * they come out the same in every run and with any number of threads. A look is a plain list of
 * keys and values that becomes parameters only in `ToParams`, which presets go through too.
 * `MixPhotographs` works on a folder that `MakePhotographs` has filled and relies on its file
 * names. Several steps run command-line tools, and a tool that is missing or fails makes the
 * function return false.
 */
#include "bench/table/Inputs.h"

#include "FrameworkLib/imageio/JpegCodec.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "look/filter/LookKeys.h"
#include "ovlib/image/Image.h"
#include "raw/fixtures/TestDng.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

/// A hash of a position: fine texture that no two neighbours share.
int Texture(int x, int y)
{
    // The unsigned arithmetic wraps by design. The shift keeps the top four bits, 0 to 15, so the
    // result lies between -8 and 7.
    return static_cast<int>((std::uint32_t(x) * 73856093U ^ std::uint32_t(y) * 19349663U) * 2654435761U >> 28) - 8;
}

/// Linear light, 0..65535, of the scene the raw file shows.
TestRgb RawScene(int x, int y)
{
    const int shade = static_cast<int>(9000 * std::sin(x / 90.0) * std::cos(y / 55.0));
    const int noise = Texture(x, y) * 64;
    // With shade within 9000 either way and noise from -512 to 448, the lowest value is 2488, in
    // blue, and the highest 23448, in red, so nothing is clipped. Red and blue move against each
    // other, which gives the scene colour as well as light.
    return {14000 + shade + noise, 16000 + shade / 2 + noise, 12000 - shade + noise};
}

} // namespace

LookValues operator+(LookValues a, const LookValues& b)
{
    // Appends without looking for duplicates. A key that is in both lists appears twice, and
    // `ToParams` sets the one from `b` last.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace Looks {

LookValues Full()
{
    return {{Key::EnableToneCurve, true}, {Key::CurveRgb, "RGBCurve: 4 0 0 0 0 0 0.03 0.25 0.2 0.75 0.82 1 0.98"},
            {Key::Contrast, 15},          {Key::MasterSaturation, -10},
            {Key::Ink1Strength, 20},      {Key::Ink2Strength, 20},
            {Key::VignetteAmount, 40},    {Key::GrainStrength, 60.0}};
}

LookValues BlackAndWhite()
{
    return Full() + LookValues{{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)}};
}

LookValues WithFocus()
{
    return Full() + LookValues{{Key::Clarity, 50}, {Key::SharpenAmount, 50.0}, {Key::HalationOpacity, 50}};
}

LookValues LensBlur()
{
    return {{Key::BokehAmount, 30}};
}

// Ten looks that all differ, so that no two renders are alike. The pairs added here come after
// those of `Full()` for the same keys and are set later. Look 9, for instance, is black and white
// with contrast 32, vignette 55, grain 74 and, since 9 divides by 3, clarity 29.
std::vector<LookValues> Ten()
{
    std::vector<LookValues> looks;
    for (int i = 0; i < 10; ++i) {
        LookValues look = i % 2 ? BlackAndWhite() : Full();
        look.emplace_back(Key::Contrast, 5 + 3 * i);
        look.emplace_back(Key::VignetteAmount, 10 + 5 * i);
        look.emplace_back(Key::GrainStrength, 20.0 + 6 * i);
        if (i % 3 == 0)
            look.emplace_back(Key::Clarity, 20 + i);
        looks.push_back(look);
    }
    return looks;
}

} // namespace Looks

std::shared_ptr<OVImageBuffer> MakePicture(int width, int height)
{
    const IntRect rect(0, 0, width, height);
    auto buffer = std::make_shared<Image<std::uint8_t>>(PixelOrganization::RGB(false, ColorSpaceId::SRGB), rect);
    Image<std::uint8_t>& picture = *buffer;

    // Broad light, a few hard edges and grain, like a landscape: what a codec and the look's statistics both see.
    std::vector<float> columns(width);
    // Worked out once for each column, from 0 to 1, as every row needs the same values; the
    // threads below only read them.
    for (int x = 0; x < width; ++x)
        columns[x] = std::sin(float(x) * 6.0f / float(width)) * 0.5f + 0.5f;
    const auto fillRows = [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const float vertical = float(y) / float(height);
            const float sky = std::cos(vertical * 3.0f) * 0.5f + 0.5f;
            std::uint8_t* pixel = picture.At(0, y);
            for (int x = 0; x < width; ++x, pixel += 3) {
                // True for the ground below the skyline, which lies between 0.45 and 0.53 of the
                // height and follows the column's wave. Halfway down, a column of 0 is already
                // ground while a column of 1 is still sky.
                const bool horizon = vertical > 0.45f + 0.08f * columns[x];
                const float light = horizon ? 0.25f + 0.45f * columns[x] * (1.0f - vertical) : 0.55f + 0.4f * sky;
                const int grain = Texture(x, y);
                const std::array rgb{light * (horizon ? 0.9f : 0.75f), light * (horizon ? 0.8f : 0.85f),
                                     light * (horizon ? 0.5f : 1.0f)};
                // The same grain goes to all three channels, so it changes the brightness and
                // hardly the hue. The brightest case is blue in the top row: 0.95 * 255 gives 242,
                // or 249 with the strongest grain.
                for (int c = 0; c < 3; ++c)
                    pixel[c] = std::uint8_t(std::clamp(int(rgb[c] * 255.0f) + grain, 0, 255));
            }
        }
    };
    std::vector<std::thread> threads;
    // `hardware_concurrency` may return 0 when the number is unknown; one thread then does all the
    // work.
    const int count = int(std::max(1U, std::thread::hardware_concurrency()));
    for (int part = 0; part < count; ++part)
        threads.emplace_back(fillRows, height * part / count, height * (part + 1) / count);
    for (std::thread& thread : threads)
        thread.join();
    return buffer;
}

bool WriteJpeg(const OVImageBuffer& picture, const QString& path)
{
    QByteArray bytes;
    if (!EncodeImageBufferToJpeg(picture, bytes, 92).Succeeded())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Has the `cjpeg` tool do the encoding, by way of a temporary PPM file next to the target. The
// rows are written as they are, so the picture must hold 8-bit RGB without a fourth channel.
bool WriteCjpegJpeg(const OVImageBuffer& picture, const QString& path)
{
    const QString portable = path + ".ppm";
    QFile file(portable);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written = file.write(QString("P6\n%1 %2\n255\n").arg(picture.Width()).arg(picture.Height()).toLatin1()) > 0;
    for (int y = picture.rect.top; written && y < picture.rect.bottom; ++y) {
        const std::span<const std::uint8_t> row = picture.Row<std::uint8_t>(y);
        written = file.write(reinterpret_cast<const char*>(row.data()), qint64(row.size())) == qint64(row.size());
    }
    // Closed first, so that buffered bytes are on file before `cjpeg` opens it.
    file.close();
    written = written && QProcess::execute("cjpeg", {"-quality", "92", "-outfile", path, portable}) == 0;
    // Removed after a failure as well.
    QFile::remove(portable);
    return written;
}

bool MakePhotographs(const QString& folder, int count, int width, int height)
{
    QStringList sources;
    QDirIterator found("/usr/share/backgrounds", {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        // Small files are left out, as they would have to be enlarged a good deal.
        if (QFileInfo(path).size() > 300 * 1024)
            sources.push_back(path);
    }
    // A directory walk has no fixed order; sorting gives photograph `i` the same source in each
    // run on the same system.
    sources.sort();
    if (sources.isEmpty() || !QDir().mkpath(folder))
        return false;

    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        // The shared counter hands each number to one thread. After a failure the others finish
        // the photograph in hand and take no more.
        for (int i = next++; i < count && !failed; i = next++) {
            // Each round over the sources scales a little more, moves the crop and mirrors every other time.
            const int round = i / int(sources.size());
            // The margin that is left for moving the crop. With 7 sources, photograph 15 is in
            // round 2 and gets 344 by 236 pixels more than the final size.
            const int extraX = 24 + 160 * round;
            const int extraY = 16 + 110 * round;
            const QString scaled = QString("%1/scaled%2.v").arg(folder).arg(i);
            // The brackets are a save option for `vips`, not part of the name. The number is
            // padded to three digits, so that sorting by name, as `MixPhotographs` does, follows
            // the numbers up to 999.
            const QString target = QString("%1/photo%2.jpg[Q=92]").arg(folder).arg(i, 3, 10, QChar('0'));
            // Forced to exactly this size, since the crop that follows counts on the whole margin
            // being there.
            const QStringList scale{"thumbnail", sources[i % sources.size()],
                                    scaled,      QString::number(width + extraX),
                                    "--height",  QString::number(height + extraY),
                                    "--crop",    "centre",
                                    "--size",    "force"};
            const QStringList shift{"extract_area",
                                    scaled,
                                    target,
                                    QString::number(extraX * (round % 3) / 2),
                                    QString::number(extraY / 2),
                                    QString::number(width),
                                    QString::number(height)};
            bool done = QProcess::execute("vips", scale) == 0;
            if (done && round % 2) {
                // Mirrored in place of shifted, into the same size.
                const QString mirrored = QString("%1/mirrored%2.v").arg(folder).arg(i);
                done = QProcess::execute("vips", {"flip", scaled, mirrored, "horizontal"}) == 0 &&
                       QProcess::execute("vips", {"extract_area", mirrored, target, "0", "0", QString::number(width),
                                                  QString::number(height)}) == 0;
                QFile::remove(mirrored);
            } else if (done) {
                done = QProcess::execute("vips", shift) == 0;
            }
            // The intermediate image goes whether or not the crop succeeded.
            QFile::remove(scaled);
            if (!done)
                failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(work);
    for (std::thread& thread : threads)
        thread.join();
    return !failed;
}

// Turns the folder into a mix of four kinds of JPEG and adds raw files. By position modulo 4,
// photograph 0 gets a thumbnail, 1 restart markers and a thumbnail, 2 neither, and 3 restart
// markers alone.
bool MixPhotographs(const QString& folder, const std::array<QString, 2>& dngs, int dngCount)
{
    const QStringList photographs = QDir(folder).entryList({"photo*.jpg"}, QDir::Files, QDir::Name);
    QStringList thumbnailed;
    QStringList bare;
    const QString thumbnails = folder + "/thumbnails";
    if (photographs.isEmpty() || !QDir().mkpath(thumbnails))
        return false;
    for (int i = 0; i < photographs.size(); ++i) {
        const QString path = folder + '/' + photographs[i];
        if (i % 2) {
            const QString restarted = folder + "/restarted.jpg";
            // `jpegtran` writes to a second file, which then takes the old name. The old file has
            // to go first, because `QFile::rename` doesn't overwrite. The transformation is
            // lossless, so the pixels stay as they were.
            if (QProcess::execute("jpegtran", {"-restart", "1", "-copy", "all", "-outfile", restarted, path}) != 0 ||
                !QFile::remove(path) || !QFile::rename(restarted, path))
                return false;
        }
        if (i % 4 < 2) {
            // Named after its photograph, since `exiftool` finds it below by putting the base name
            // in place of `%f`.
            const QString thumbnail = thumbnails + '/' + QFileInfo(path).completeBaseName() + ".jpg";
            if (QProcess::execute("vips", {"thumbnail", path, thumbnail + "[Q=90,strip]", "160"}) != 0)
                return false;
            thumbnailed << path;
        } else {
            bare << path;
        }
    }
    // One run of exiftool for all of them: each takes the thumbnail of its own name. The others lose what the system's
    // backgrounds brought with them.
    if (QProcess::execute("exiftool",
                          QStringList{"-q", "-q", "-overwrite_original", "-ThumbnailImage<=" + thumbnails + "/%f.jpg"} +
                              thumbnailed) != 0 ||
        QProcess::execute("exiftool", QStringList{"-q", "-q", "-overwrite_original", "-IFD1:all="} + bare) != 0)
        return false;
    // Only now, as `exiftool` reads the thumbnails from here.
    QDir(thumbnails).removeRecursively();
    for (int i = 0; i < dngCount; ++i) {
        // The two raw files take turns under new names. `QFile::copy` refuses to replace a file,
        // so a folder that already holds `raw000.dng` makes this fail.
        if (!QFile::copy(dngs[i % 2], QString("%1/raw%2.dng").arg(folder).arg(i, 3, 10, QChar('0'))))
            return false;
    }
    return true;
}

bool WriteDng(int width, int height, const QString& path, DngKind kind)
{
    TestDng dng{.width = width, .height = height, .scene = RawScene};
    // The simple kind has a neutral white balance, a range of 0 to 65535 without a black level
    // written, and strips of 16 rows, which makes 250 strips for a height of 4000. Any other kind
    // keeps the defaults of `TestDng`.
    if (kind == DngKind::Simple) {
        dng.neutral = {1, 1, 1};
        dng.blackLevel = 0;
        dng.whiteLevel = 65535;
        dng.writesBlackLevel = false;
        dng.rowsPerStrip = 16;
    }
    return !dng.Write(path).isEmpty();
}

MediaParams ToParams(const LookValues& values)
{
    MediaParams params;
    // Set in the order of the list, which is what lets a look built with `+` override values of
    // its base.
    for (const auto& [key, value] : values)
        params.SetValue(key, value);
    return params;
}

bool WritePreset(const LookValues& values, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    MediaParams params = ToParams(values);
    // The name serves twice, in the header and as the file's base name, so it must be fit for a
    // file name.
    SetSettingHeader(params, {.name = name, .category = "Bench", .description = {}});
    return SaveSettingFile(params, folder + '/' + name + ".f1s", "Velumine");
}
