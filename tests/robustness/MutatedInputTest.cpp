// Damaged files of every kind that the program reads from outside. Each must give a clear failure or a result: no
// crash, hang or runaway allocation (the sanitiser build sees to the last). VELUMINE_MUTATIONS sets how many damaged
// copies of each seed are tried; the default keeps an ordinary run short.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/presets/Manifest.h"
#include "FrameworkLib/render/RenderDriver.h"
#include "ipclib/ParameterBlob.h"
#include "look/filter/LookKeys.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"
#include "support/BusyLook.h"
#include "support/Files.h"
#include "support/MediaLibraryTest.h"
#include "support/Photographs.h"

#include <QDir>

#include <algorithm>
#include <functional>
#include <random>

namespace {

int MutationCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("VELUMINE_MUTATIONS", &ok);
    return ok && count > 0 ? count : 60;
}

/// A copy of `seed` with a few faults of the kinds that damaged files have: flipped bits, bytes set to values that
/// mean something to a parser (sizes, counts, offsets), cut or doubled runs, and a cut-off end.
QByteArray Mutated(const QByteArray& seed, std::mt19937& random)
{
    QByteArray bytes = seed;
    const auto position = [&] { return static_cast<int>(random() % std::max<qsizetype>(bytes.size(), 1)); };
    static constexpr std::uint8_t kTelling[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff};

    const int faults = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < faults && !bytes.isEmpty(); ++i) {
        const int at = position();
        switch (random() % 9) {
        case 0:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
            break;
        case 1:
            bytes[at] = static_cast<char>(kTelling[random() % std::size(kTelling)]);
            break;
        case 2: // A 16- or 32-bit field made huge or zero, in either byte order.
            for (int k = 0; k < (random() % 2 ? 2 : 4) && at + k < bytes.size(); ++k)
                bytes[at + k] = static_cast<char>(random() % 3 == 0 ? 0x00 : 0xff);
            break;
        case 3:
            bytes.remove(at, 1 + static_cast<int>(random() % 64));
            break;
        case 4:
            bytes.insert(at, bytes.mid(position(), 1 + static_cast<int>(random() % 64)));
            break;
        case 5:
            bytes.truncate(at);
            break;
        case 6:
            bytes[at] = static_cast<char>(random());
            break;
        default: { // A number in a text made odd, so that the values behind a well-formed text go wrong.
            static constexpr char kNumberish[] = "0123456789-+.eEnaif";
            const auto digit =
                std::find_if(bytes.begin() + at, bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digit != bytes.end())
                *digit = kNumberish[random() % (std::size(kNumberish) - 1)];
            break;
        }
        }
    }
    return bytes;
}

/// Feeds `MutationCount` damaged copies of `seed`, each written to `path` first when that is given, to `consume`.
/// The copies are the same on every run, so that a failure can be repeated.
void ForEachMutation(const QByteArray& seed, const QString& path, const std::function<void(const QByteArray&)>& consume)
{
    ASSERT_FALSE(seed.isEmpty());
    // Of the name alone, since the home folder differs from run to run; Qt's own hash is seeded afresh in every
    // process.
    std::uint32_t hash = 2166136261u;
    for (const char c : QFileInfo(path).fileName().toUtf8() + QByteArray::number(seed.size()))
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    std::mt19937 random(hash);
    for (int i = 0; i < MutationCount(); ++i) {
        const QByteArray bytes = Mutated(seed, random);
        if (!path.isEmpty())
            WriteFile(path, bytes);
        SCOPED_TRACE(testing::Message() << "mutation " << i);
        consume(bytes);
    }
}

/// Everything a reader can be asked of an image file. True when the whole picture was read.
bool ReadEveryWay(const QString& path)
{
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(path);
    if (!reader) {
        ADD_FAILURE() << "no reader";
        return false;
    }
    Vector2<int> size;
    reader->ReadImageSize(size, true);

    std::shared_ptr<OVImageBuffer> image;
    const ImageResultCode code = reader->ReadImage(image, 2).code;
    const bool read = code == ImageResultCode::Success || code == ImageResultCode::SuccessWithInfo;
    EXPECT_TRUE(!read || (image && !image->rect.IsEmpty()));

    std::shared_ptr<OVImageBuffer> small;
    reader->ReadImageScaled(small, 24, 16, 1, nullptr, true);
    ImageMediaItem item(path);
    MetaDataIO::ParseInto(item);
    return read;
}

QByteArray ImageFileOf(const QString& name)
{
    return ReadFile(WritePhotograph("seeds/" + name, {40, 30}));
}

/// A TIFF written by the program itself, as an export would.
QByteArray TiffFileOf(int sampleBytes)
{
    OVImageBuffer image(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 40, 30}, sampleBytes);
    for (std::size_t i = 0; i < image.ByteCount(); ++i)
        image.data[i] = static_cast<unsigned char>(i * 31 % 251);
    const QString path = HomePath(QString("seeds/%1.tif").arg(sampleBytes));
    const WriteImageResult written = CreateImageIO2ForType(FileType::Tiff)->WriteImage(image, path, {}, nullptr);
    EXPECT_EQ(written.code, ImageResultCode::Success);
    return ReadFile(path);
}

/// Renders a small picture with `set`, as a preview of a damaged preset would.
void RenderWith(const MediaParams& set)
{
    Image<std::uint16_t> picture(PixelOrganization::RGB(false, ColorSpaceId::ProPhotoRGB), {0, 0, 48, 32});
    for (int i = 0; i < 48 * 32 * 3; ++i)
        picture.data[i] = static_cast<std::uint16_t>(i * 977 % 32769);

    RenderJob job;
    job.SetFrames(picture.rect, picture.rect);
    job.source = std::make_shared<OVImageBuffer>(picture);
    job.params = set;
    VelumineRenderPipeline pipeline(0, std::uint64_t{1} << 30);
    RenderInBlocks(job, pipeline);
}

class MutatedInput : public MediaLibraryTest {
protected:
    static void SetUpTestSuite() { RegisterRawReader(); }
};

} // namespace

TEST_F(MutatedInput, ImageFilesFailOrGiveAPicture)
{
    struct Case {
        const char* name;
        QByteArray seed;
    };
    TestDng dng;
    dng.previewJpeg = JpegOfScene([](int x, int y) { return TestRgb{x * 4, y * 4, 128}; }, 32, 24);
    const Case cases[] = {
        {"photo.jpg", ImageFileOf("photo.jpg")},
        {"photo.png", ImageFileOf("photo.png")},
        {"photo.tif", TiffFileOf(1)},
        {"deep.tif", TiffFileOf(2)},
        {"photo.dng", dng.Bytes()},
    };
    int read = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = HomePath(QString("damaged/") + c.name);
        ForEachMutation(c.seed, path, [&](const QByteArray&) { read += ReadEveryWay(path); });
    }
    EXPECT_GT(read, 0) << "no damaged copy was readable, so the decoders were hardly exercised";
}

TEST_F(MutatedInput, SidecarsArePassedOverAndNeverReplaced)
{
    const QString photo = WritePhotograph("sidecar/IMG.jpg");
    ImageMediaItem item(photo);
    ASSERT_TRUE(MetaDataIO::ParseInto(item));
    item.SetValue(Key::CropAndRotation, "3,0.1,0.2,0.8,0.9");
    item.SetValue(Field::StarRating, 4);
    ASSERT_TRUE(MetaDataIO::WriteMetadata(item));
    const QString sidecar = photo + ".xmp";
    const QByteArray seed = ReadFile(sidecar);

    ForEachMutation(seed, sidecar, [&](const QByteArray& bytes) {
        ImageMediaItem damaged(photo);
        EXPECT_TRUE(MetaDataIO::ParseInto(damaged));
        EXPECT_EQ(ReadFile(sidecar), bytes);
    });
}

TEST_F(MutatedInput, PresetsLoadOrFailAndRenderCleanly)
{
    const MediaParams look = BusyLook();
    for (const SettingFormat format : {SettingFormat::Xml, SettingFormat::Json}) {
        const QByteArray seed = SerializeSetting(look, format).toUtf8();
        const QString path = HomePath(format == SettingFormat::Xml ? "presets/Look.f1s" : "presets/look.json");
        MediaParams whole;
        ASSERT_TRUE(ParseSetting(seed, format, whole)) << seed.toStdString();
        int parsed = 0;
        ForEachMutation(seed, path, [&](const QByteArray& bytes) {
            MediaParams set;
            if (ParseSetting(bytes, format, set)) {
                ++parsed;
                RenderWith(set);
            }
            MediaParams fromFile;
            if (format == SettingFormat::Xml && LoadSettingFile(path, fromFile))
                RenderWith(fromFile);
        });
        EXPECT_GT(parsed, 0);
    }
}

TEST_F(MutatedInput, DamagedManifestsAreRefused)
{
    PresetRoots roots{HomePath("factory"), HomePath("user")};
    QDir().mkpath(roots.factory + "/Color");
    QDir().mkpath(roots.user);
    ASSERT_TRUE(SaveSettingFile(BusyLook(), roots.factory + "/Color/Warm.f1s", "Velumine"));
    std::vector<SettingEntry> entries = roots.ListFactoryFiles();
    ASSERT_EQ(entries.size(), 1u);
    entries[0].name = "Warm";
    entries[0].category = "Color";
    WriteManifest(roots, entries);
    const QString manifest = roots.user + "/manifest.xml";

    ForEachMutation(ReadFile(manifest), manifest, [&](const QByteArray&) {
        if (const auto read = ReadManifest(roots)) {
            EXPECT_LE(read->size(), 1u);
        }
    });
}

TEST_F(MutatedInput, LinkBlobsGiveTheirWholeEntries)
{
    const SettingsMap settings{{FourCC("VLva"), 40.0},
                               {FourCC("CrRt"), QString("0,0.1,0.1,0.9,0.9")},
                               {FourCC("BW1s"), std::int32_t{20}},
                               {FourCC("EnS1"), true}};
    const std::vector<std::uint8_t> blob = FlattenParameters(settings);
    const QByteArray seed(reinterpret_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.size()));

    ForEachMutation(seed, {}, [&](const QByteArray& bytes) {
        const SettingsMap read = UnflattenParameters(
            {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
        // Every entry that came through travels again unchanged (compared as bytes, since NaN equals nothing).
        const std::vector<std::uint8_t> again = FlattenParameters(read);
        EXPECT_EQ(FlattenParameters(UnflattenParameters(again)), again);
    });
}
