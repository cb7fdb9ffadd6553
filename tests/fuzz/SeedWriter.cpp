// Writes the first inputs of every fuzz target, each into a folder named after the target below the folder given as
// the only argument. The program's own writers make them where it has some, so that the fuzzers start from files as
// the program makes and meets them; each is a few kilobytes at most.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/presets/Manifest.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LookSet.h"
#include "ipclib/IPCMemoryBuffer.h"
#include "ipclib/MessageQueue.h"
#include "ipclib/ParameterBlob.h"
#include "ipclib/Protocol.h"
#include "ipclib/ProxyChannel.h"
#include "look/curves/ToneCurveFile.h"
#include "look/curves/ToneCurveText.h"
#include "look/overlay/SingleLayer.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "raw/fixtures/TestDng.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

// The absolute output folder. main sets it before the first call of Seed.
QString g_out;

// Aborts when the file can't be opened, so a writer that left no file behind ends the run here.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Stores one seed, replacing an older one of the same name. Empty bytes abort as a failed write
// does, so a writer that yields nothing is noticed.
void Seed(const QString& target, const QString& name, const QByteArray& bytes)
{
    const QString folder = g_out + '/' + target;
    QDir().mkpath(folder);
    QFile file(folder + '/' + name);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

/// A picture with edges and a gradient, so that the codecs have detail to encode.
QImage Picture(int width, int height, QImage::Format format)
{
    // Drawn as ARGB32 and converted at the end, because setPixel would take a colour table index,
    // not a colour, on an Indexed8 image.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // Blue drops from 200 to 40 at half the width, which is the edge. At width 16, red climbs
        // from 0 to 239 and alpha from 128 to 143.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, x < width / 2 ? 200 : 40, 128 + x));
    }
    return image.convertToFormat(format);
}

// Encodes with Qt's own writers, which choose the format by the suffix. Calls with the same suffix
// share one scratch file, so each result is read back at once; TextSeeds also uses the file that
// stays behind.
QByteArray QtFile(const QImage& image, const char* suffix, int quality = 90)
{
    const QString path = ScratchPath(QString("qt.") + suffix);
    if (!image.save(path, nullptr, quality))
        std::abort();
    return FileBytes(path);
}

/// A file as the program's own writer makes it, as an export would.
QByteArray WrittenFile(FileType type, const char* suffix, PixelOrganization organization, int sampleBytes)
{
    OVImageBuffer image(organization, {0, 0, 20, 14}, sampleBytes);
    // Fills raw bytes, whatever the sample size: byte 8 is 248 and byte 9 is 279 - 251 = 28. With
    // two bytes to a sample, neighbouring bytes form one value.
    for (std::size_t i = 0; i < image.ByteCount(); ++i)
        image.data[i] = static_cast<unsigned char>(i * 31 % 251);
    const QString path = ScratchPath(QString("written.") + suffix);
    // The three TIFF seeds all go through "written.tif", so the previous one is removed before the
    // writer runs.
    QFile::remove(path);
    if (CreateImageIO2ForType(type)->WriteImage(image, path, {}, nullptr).code != ImageResultCode::Success)
        std::abort();
    return FileBytes(path);
}

// Puts a selector byte in front for targets that take several kinds of input. It is the number
// itself and not a digit: Prefixed(1, ...) begins with the byte 0x01.
QByteArray Prefixed(char prefix, const QByteArray& bytes)
{
    return prefix + bytes;
}

void ImageSeeds()
{
    const auto rgb = PixelOrganization::RGB(false, ColorSpaceId::SRGB);
    Seed("jpeg_reader", "written.jpg", WrittenFile(FileType::Jpeg, "jpg", rgb, 1));
    Seed("jpeg_reader", "grey.jpg", QtFile(Picture(16, 12, QImage::Format_Grayscale8), "jpg"));
    // Large enough to be decoded in parts, and without restart markers, as most cameras write them.
    Seed("jpeg_reader", "parts.jpg", QtFile(Picture(1280, 880, QImage::Format_RGB888), "jpg"));
    Seed("tiff_reader", "8bit.tif", WrittenFile(FileType::Tiff, "tif", rgb, 1));
    Seed("tiff_reader", "16bit.tif", WrittenFile(FileType::Tiff, "tif", rgb, 2));
    Seed("tiff_reader", "alpha.tif", WrittenFile(FileType::Tiff, "tif", PixelOrganization::RGB(true), 1));
    Seed("png_reader", "rgba.png", QtFile(Picture(16, 12, QImage::Format_ARGB32), "png"));
    Seed("png_reader", "grey.png", QtFile(Picture(16, 12, QImage::Format_Grayscale8), "png"));
    Seed("png_reader", "palette.png", QtFile(Picture(16, 12, QImage::Format_Indexed8), "png"));
    Seed("png_reader", "deep.png", QtFile(Picture(8, 6, QImage::Format_RGBA64), "png"));

    // Exif orientation 6 stands for a quarter turn, and the embedded JPEG lets the reader's small
    // read answer from a preview.
    TestDng dng;
    dng.width = 24;
    dng.height = 24;
    dng.orientation = 6;
    dng.previewJpeg = JpegOfScene([](int x, int y) { return TestRgb{x * 8, y * 8, 128}; }, 16, 16);
    Seed("raw_reader", "mosaic.dng", dng.Bytes());
    TestDng linear;
    linear.width = 24;
    linear.height = 24;
    linear.layout = TestDng::Layout::Linear;
    linear.margins = {2, 2};
    Seed("raw_reader", "linear.dng", linear.Bytes());

    // The metadata target takes a byte that picks the suffix: 0 .jpg, 1 .tif, 2 .png, 3 .dng.
    Seed("image_metadata", "jpg", Prefixed(0, WrittenFile(FileType::Jpeg, "jpg", rgb, 1)));
    // These numbers follow the order of kSuffixes in the metadata target, which takes the byte
    // modulo 4. If that order changes, these must change too, or a seed lands under another type's
    // suffix.
    Seed("image_metadata", "tif", Prefixed(1, WrittenFile(FileType::Tiff, "tif", rgb, 1)));
    Seed("image_metadata", "png", Prefixed(2, QtFile(Picture(8, 6, QImage::Format_RGB32), "png")));
    Seed("image_metadata", "dng", Prefixed(3, dng.Bytes()));
}

void SettingSeeds()
{
    const MediaParams look = FuzzLookSet();
    Seed("setting_text", "look.xml", Prefixed(1, SerializeSetting(look, SettingFormat::Xml).toUtf8()));
    Seed("setting_text", "look.json", Prefixed(0, SerializeSetting(look, SettingFormat::Json).toUtf8()));

    const QString preset = ScratchPath("presets/Color/Warm.f1s");
    if (!SaveSettingFile(look, preset, "Velumine"))
        std::abort();
    Seed("preset_file", "Warm.f1s", FileBytes(preset));

    MediaParams panel;
    panel.SetValue(Key::GrainStrength, 40);
    panel.SetValue(Key::RelativeGrainSize, 12);
    SetSettingHeader(panel, {"Fine", "", ""});
    // Saved as Fine.f1s in a folder called Grain, the same ending that the panel preset target
    // gives its input path.
    const QString panelPath = ScratchPath("presets/Grain/Fine.f1s");
    if (!SaveSettingFile(panel, panelPath, "Grain"))
        std::abort();
    Seed("panel_preset", "Fine.f1s", FileBytes(panelPath));

    // The same layout as the manifest target's, so that the entries name files that exist there.
    const PresetRoots roots{ScratchPath("roots/factory"), ScratchPath("roots/user")};
    // Both presets must be on disk before the roots are listed below, since the manifest's entries
    // come from that listing.
    if (!SaveSettingFile(look, roots.factory + "/Color/Warm.f1s", "Velumine") ||
        !SaveSettingFile(look, roots.user + "/Mine/Cold.f1s", "Velumine"))
        std::abort();
    std::vector<SettingEntry> entries = roots.ListFactoryFiles();
    for (const SettingEntry& entry : roots.ListUserFiles())
        entries.push_back(entry);
    for (SettingEntry& entry : entries) {
        entry.name = QFileInfo(entry.path).baseName();
        // In a path such as "/Color/Warm.f1s" the text before the first slash is empty and counts
        // as section 0, so section 1 is "Color".
        entry.category = entry.path.section('/', 1, 1);
        entry.filterMode = FilterMode::ColorFilm;
    }
    // Factory entries were put in first, so this marks Warm.f1s. It needs the listing to have
    // found at least that file.
    entries[0].favorite = true;
    WriteManifest(roots, entries);
    Seed("manifest", "manifest.xml", FileBytes(roots.user + "/manifest.xml"));

    // Written by hand, with one preset from the user root and one from the factory root. The
    // favourites target saves Mine/Cold.f1s in its set-up, so the first line names a file that
    // exists there.
    Seed("favorites", "Fav.dat", "</Mine/Cold.f1s\n>/Color/Warm.f1s\n");
}

void CurveSeeds()
{
    ToneCurveData curves;
    // Channel 0 gets points in rising order of x, while channel 2 gets only an adjustment, so the
    // seeds carry both ways of shaping a curve.
    curves.channels[0].points = {{0, 0.05F}, {0.3F, 0.25F}, {0.7F, 0.8F}, {1, 0.95F}};
    curves.channels[2].adjustments.contrast = 20;
    const QString path = ScratchPath("curve.f1c");
    if (SaveToneCurveFile(curves, path) != CurveFileResult::Success)
        std::abort();
    // An odd first byte sends the target to its file reader; the even one further down sends it to
    // the lines of text.
    Seed("curve_file", "curve.f1c", Prefixed(1, FileBytes(path)));
    QString lines;
    // The target gives line n to kToneCurveKeys[n], so the lines must stand in channel order. The
    // last line break adds an empty extra piece, which the target's loop never reaches.
    for (int channel = 0; channel < kToneCurveChannels; ++channel)
        lines += ToneCurveChannelToText(curves, channel) + '\n';
    Seed("curve_file", "lines", Prefixed(0, lines.toUtf8()));
}

void TextSeeds()
{
    SingleLayer layer;
    layer.blendMode = BlendMode::SoftLight;
    layer.opacity = 0.6F;
    layer.zoom = 1.2F;
    layer.flipHorizontal = true;
    layer.fileName = "border.png";
    Seed("overlay_entry", "layer", TextureLayer::ToString(layer).toUtf8());
    // The same layer again, now naming its texture by a full path instead of a bare file name.
    layer.fileName = ScratchPath("dust.png");
    // Called for the file it leaves at "qt.png", which the next line copies; the returned bytes
    // aren't needed.
    QtFile(Picture(8, 8, QImage::Format_RGB32), "png");
    QFile::copy(ScratchPath("qt.png"), layer.fileName);
    Seed("overlay_entry", "absolute", TextureLayer::ToString(layer).toUtf8());

    CropAndRotationParameters crop;
    crop.angle = 4;
    crop.left = 0.1F;
    crop.top = 0.15F;
    crop.right = 0.9F;
    crop.bottom = 0.8F;
    crop.valid = true;
    Seed("crop_text", "turned", crop.toString(true).toUtf8());
    Seed("crop_text", "braces", "{-12.5,0,0,1,1}");

    Seed("command_line", "bulk", QByteArray("-bulk=/tmp/in:/tmp/presets:/tmp/out\0-no-ui\0", 38));
    // The length is given because a QByteArray made from the text alone would stop at the first
    // zero byte. Here 14 + 15 + 18 + 2 characters and four zeros make 53. The target splits at the
    // zeros, which yields four arguments and an empty fifth.
    Seed("command_line", "server", QByteArray("-server:Link_1\0-clientpid:4242\0-launchmode:plugin\0-m\0", 53));
    Seed("command_line", "manager", QByteArray("-s:\0-f:/tmp/a.jpg\0/\0", 21));

    // One value each of double, text, 32-bit integer and bool, so the blob holds several value
    // types side by side.
    const SettingsMap settings{{FourCC("VLva"), 40.0},
                               {FourCC("CrRt"), QString("0,0.1,0.1,0.9,0.9")},
                               {FourCC("BW1s"), std::int32_t{20}},
                               {FourCC("EnS1"), true}};
    const std::vector<std::uint8_t> blob = FlattenParameters(settings);
    const QByteArray blobBytes(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size()));
    Seed("parameter_blob", "settings", blobBytes);
}

// Copies the record's memory as it lies, which suits only trivially copyable types. The link
// target turns such bytes back into a record with bit_cast.
template <typename Record>
QByteArray BytesOf(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// The length goes low byte first, as the link target reads it: 600 is 0x0258 and becomes 0x58,
// 0x02. Sixteen bits hold at most 65535, so a longer record would get a wrong length.
QByteArray LengthPrefixed(const QByteArray& record)
{
    const auto size = static_cast<std::uint16_t>(record.size());
    // Starting from a QByteArray makes each + append; two chars would be added as numbers.
    return QByteArray(1, char(size & 0xff)) + char(size >> 8) + record;
}

void LinkSeeds()
{
    msgSendOneImage image;
    image.bytesPerChannel = 1;
    image.documentName.Set("Photo");
    image.layerArea = WireRect::From({0, 0, 40, 30});
    image.documentArea = image.layerArea;
    image.selectionBounds = WireRect::From({5, 5, 20, 20});
    image.hasMask = 1;
    image.layout = {3, 3, 0};
    msgSetParameters parameters;
    // The name of the buffer that the link target creates in its set-up, so this record leads to
    // one that can be opened.
    parameters.bufferName.Set("fuzz_buffer");
    msgDetaching detaching;
    detaching.seconds = 600;

    // The link target's modes: 0 a queue's file, 1 length-prefixed records, 2 a shared buffer's file.
    {
        // Four slots of kSlotSize, like the queues of the link target, so the file has the layout
        // that it expects.
        MessageQueue queue(Create_Only{}, "seed_queue", 4, ProxyChannel::kSlotSize);
        queue.setOwnership(true);
        queue.try_send(std::as_bytes(std::span(&image, 1)));
        queue.try_send(std::as_bytes(std::span(&parameters, 1)));
        // Read while the queue is still open and both messages are waiting in it, so that the
        // target has records to take out.
        Seed("link_records", "queue", Prefixed(0, FileBytes(QString::fromStdString(LinkFilePath("seed_queue")))));
    }
    Seed("link_records", "records",
         Prefixed(1, LengthPrefixed(BytesOf(image)) + LengthPrefixed(BytesOf(parameters)) +
                         LengthPrefixed(BytesOf(detaching)) + LengthPrefixed(BytesOf(msgRenderAll{}))));
    const std::vector<std::uint8_t> blob = FlattenParameters({{FourCC("VLva"), 40.0}, {FourCC("EnS1"), true}});
    IPCMemoryBuffer buffer("seed_buffer", "", static_cast<int>(blob.size()), false);
    buffer.setOwnership(true);
    std::ranges::copy(blob, buffer.GetAddress());
    // The seed is the whole file behind the buffer and not just the blob, because the target
    // overwrites the whole file with its input.
    Seed("link_records", "buffer", Prefixed(2, FileBytes(QString::fromStdString(LinkFilePath(buffer.FullName())))));
}

void SidecarSeed()
{
    const QString photo = ScratchPath("sidecar/IMG_1.jpg");
    QDir().mkpath(QFileInfo(photo).path());
    if (!Picture(32, 24, QImage::Format_RGB32).save(photo, nullptr, 90))
        std::abort();
    RegisterImageBrowserFields(MetaDataFieldRegistry::Instance());
    ImageMediaItem item(photo);
    if (!MetaDataIO::ParseInto(item))
        std::abort();
    // A crop and a rating give the sidecar values beyond what the plain photo supplies.
    item.SetValue(Key::CropAndRotation, "3,0.1,0.2,0.8,0.9");
    item.SetValue(Field::StarRating, 4);
    if (!MetaDataIO::WriteMetadata(item))
        std::abort();
    // The sidecar's name is the photo's full name with ".xmp" added, so "IMG_1.jpg" keeps its own
    // suffix.
    Seed("xmp_sidecar", "IMG_1.jpg.xmp", FileBytes(photo + ".xmp"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Made absolute at once, so a relative argument is taken from the folder the program was
    // started in.
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Must come before the seeds: ScratchPath has no folder until then. That folder is removed at
    // exit, so only what Seed copied to g_out remains.
    SetUpFuzzProcess();
    ImageSeeds();
    SettingSeeds();
    CurveSeeds();
    TextSeeds();
    LinkSeeds();
    SidecarSeed();
    return 0;
}
