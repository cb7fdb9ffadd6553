#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/imageio/RowsInProgress.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Printers.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

using Picture = std::shared_ptr<OVImageBuffer>;

Picture Noise(int sampleBytes, int width, int height, quint32 seed = 3)
{
    auto picture = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(false, ColorSpaceId::SRGB),
                                                   IntRect{0, 0, width, height}, sampleBytes);
    picture->maxValue = sampleBytes == 1 ? kMaxValue8 : kMaxValue16;
    QRandomGenerator random(seed);
    // Smooth enough for a JPEG to code it in a few bytes a block, with noise enough to tell two apart.
    for (int y = 0; y < height; ++y) {
        auto* row = picture->At<unsigned char>(0, y);
        for (int i = 0; i < width * picture->bytesPerPixel; ++i)
            row[i] = static_cast<unsigned char>((i / 7 + y * 3) % 256 ^ (random.generate() & 7));
    }
    return picture;
}

std::shared_ptr<ImageIO2> WriterFor(const QString& name, const ImageWriteOptions& options)
{
    const std::shared_ptr<ImageIO2> writer = CreateImageIO2ForType(FileTypeOfPath(name));
    writer->SetWriteOptions(options);
    return writer;
}

/// Hands the picture over as a render does: named, then its tiles finished in a jumbled order from another thread,
/// while the writer waits for them. `stopAfter` tiles, and then the render ends with `result`.
class Render {
public:
    Render(Picture picture, std::size_t stopAfter = SIZE_MAX) : m_picture(std::move(picture)), m_stopAfter(stopAfter) {}

    void Run(RowsInProgress& rows, const Picture& result, const std::function<void()>& atStop = {})
    {
        m_thread = std::jthread([this, &rows, result, atStop] {
            std::vector<IntRect> tiles;
            for (int y = 0; y < m_picture->Height(); y += 37) {
                for (int x = 0; x < m_picture->Width(); x += 53)
                    tiles.push_back(IntRect{x, y, x + 53, y + 37}.Intersection(m_picture->rect));
            }
            // Later rows mostly after earlier ones, as the look's tiles finish, but not in order.
            QRandomGenerator random(7);
            for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
                if (random.bounded(3) == 0)
                    std::swap(tiles[i], tiles[std::min(tiles.size() - 1, i + 1 + random.bounded(8))]);
            }
            rows.Begin(m_picture);
            for (std::size_t i = 0; i < tiles.size() && i < m_stopAfter; ++i) {
                rows.Finished(tiles[i]);
                if (i % 16 == 0)
                    std::this_thread::yield();
            }
            if (atStop)
                atStop();
            rows.End(result);
        });
    }

    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    Picture m_picture;
    std::size_t m_stopAfter;
    std::jthread m_thread;
};

struct Abort final : AbortTester {
    bool IsAborted() const override { return aborted; }
    std::atomic<bool> aborted = false;
};

QString ExifTool(const QString& path, const QStringList& arguments)
{
    QProcess tool;
    tool.start("exiftool", QStringList{"-s3", "-f", "-m"} + arguments + QStringList{path});
    tool.waitForFinished();
    return QString(tool.readAllStandardOutput()).trimmed().replace('\n', '|');
}

} // namespace

TEST(RowsAsTheyCome, AFileWrittenFromRowsAsTheyComeIsTheFileOfTheWholePicture)
{
    // A source with metadata, whose tables a JPEG export takes where it keeps the source's type.
    const Picture model = Noise(1, 64, 48);
    ASSERT_TRUE(WriterFor("source.jpg", {})->WriteImage(*model, HomePath("source.jpg"), {}, nullptr).Succeeded());
    ExifTool(HomePath("source.jpg"), {"-Artist=Ada", "-overwrite_original"});

    struct Case {
        const char* name;
        int sampleBytes;
        int width;
        int height;
        ImageWriteOptions options;
    };
    // Heights of one band and of several with a short last one, no multiple of a block; strips of TIFFs long and
    // short, one of which is too long for lengths of two bytes; a compressed TIFF, which waits for the whole.
    const Case cases[] = {
        {"a.jpg", 1, 301, 653, {.fileType = FileType::Jpeg}},
        {"a.jpg", 1, 301, 653, {}},
        {"a.jpg", 1, 17, 5, {.fileType = FileType::Jpeg}},
        {"a.jpg", 1, 1000, 1031, {.fileType = FileType::Jpeg, .jpegQuality = 80}},
        {"a.tif", 2, 301, 653, {}},
        {"a.tif", 1, 300, 653, {}},
        {"a.tif", 2, 11000, 3, {}},
        {"a.tif", 1, 301, 653, {.tiffCompression = "zip"}},
    };
    for (const Case& c : cases) {
        const Picture picture = Noise(c.sampleBytes, c.width, c.height);
        for (const QString& source : {QString(), HomePath("source.jpg")}) {
            const QString trace = QString("%1 %2 x %3 %4").arg(c.name).arg(c.width).arg(c.height).arg(source);
            ASSERT_TRUE(
                WriterFor(c.name, c.options)->WriteImage(*picture, HomePath("whole"), source, nullptr).Succeeded())
                << trace.toStdString();

            RowsInProgress rows;
            Render render(picture);
            render.Run(rows, picture);
            const auto writer = WriterFor(c.name, c.options);
            EXPECT_TRUE(writer->WriteImageAsRowsCome(rows, HomePath("rows"), source, nullptr).Succeeded())
                << trace.toStdString();
            render.Wait();
            EXPECT_TRUE(ReadFile(HomePath("rows")) == ReadFile(HomePath("whole"))) << trace.toStdString();
            QFile::remove(HomePath("whole"));
            QFile::remove(HomePath("rows"));
        }
    }
}

TEST(RowsAsTheyCome, ARenderOrAWriteThatFailsHalfWayLeavesTheTargetAsItWas)
{
    // With a source of metadata, so that a TIFF too begins its file before the last row.
    const Picture picture = Noise(2, 640, 700);
    const Picture eightBit = Noise(1, 640, 700);
    ASSERT_TRUE(WriterFor("source.jpg", {})->WriteImage(*eightBit, HomePath("source.jpg"), {}, nullptr).Succeeded());
    // The render fails, or is cancelled, after a few rows, or names no picture; or the disk fills while the rows come.
    enum class Ending { Fails, Cancelled, NeverNamed, DiskFills };
    for (const char* name : {"a.jpg", "a.tif"}) {
        for (const Ending ending : {Ending::Fails, Ending::Cancelled, Ending::NeverNamed, Ending::DiskFills}) {
            for (const bool replace : {true, false}) {
                const QString folder = HomePath("half");
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                const QString target = folder + "/target";
                if (replace)
                    WriteFile(target, "old");

                RowsInProgress rows;
                Abort abort;
                const Picture rendered = QString(name).endsWith("jpg") ? eightBit : picture;
                const bool diskFills = ending == Ending::DiskFills;
                Render render(rendered, diskFills ? SIZE_MAX : 60);
                if (ending == Ending::NeverNamed)
                    std::jthread([&] { rows.End(nullptr); }).join();
                else
                    render.Run(rows, diskFills ? rendered : nullptr,
                               [&] { abort.aborted = ending == Ending::Cancelled; });
                const WriteImageResult result = [&] {
                    std::optional<FullDisk> disk;
                    if (diskFills)
                        disk.emplace(100'000);
                    return WriterFor(name, {.replaceExisting = replace})
                        ->WriteImageAsRowsCome(rows, target, HomePath("source.jpg"), &abort);
                }();
                render.Wait();

                const auto trace = QString("%1 %2 %3").arg(name).arg(int(ending)).arg(replace).toStdString();
                EXPECT_FALSE(result.Succeeded()) << trace;
                EXPECT_EQ(result.code == ImageResultCode::Aborted, ending == Ending::Cancelled) << trace;
                // A file that may grow no further, as the limit makes it, is a write that failed, not an encode.
                if (diskFills) {
                    EXPECT_EQ(result.failReason, WriteFailReason::WriteError) << trace;
                }
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                          replace ? QStringList{"target"} : QStringList{})
                    << trace;
                if (replace) {
                    EXPECT_EQ(ReadFile(target), "old") << trace;
                }
            }
        }
    }
}

TEST(RowsAsTheyCome, ARenderThatEndsWithAnotherPictureHasThatOneWritten)
{
    // Half the rows of one picture, or all of them, have come when the render gives another as its result. With a
    // source of metadata, which an uncompressed TIFF needs to take its rows as they come.
    const Picture model = Noise(1, 64, 48);
    ASSERT_TRUE(WriterFor("source.jpg", {})->WriteImage(*model, HomePath("source.jpg"), {}, nullptr).Succeeded());
    const QString source = HomePath("source.jpg");
    for (const char* name : {"a.jpg", "a.tif"}) {
        for (const std::size_t tilesCome : {std::size_t{30}, SIZE_MAX}) {
            const int sampleBytes = QString(name).endsWith("jpg") ? 1 : 2;
            const Picture begun = Noise(sampleBytes, 300, 400, 1);
            const Picture result = Noise(sampleBytes, 300, 400, 2);
            ASSERT_TRUE(WriterFor(name, {})->WriteImage(*result, HomePath("whole"), source, nullptr).Succeeded());

            RowsInProgress rows;
            Render render(begun, tilesCome);
            render.Run(rows, result);
            EXPECT_TRUE(WriterFor(name, {})->WriteImageAsRowsCome(rows, HomePath("rows"), source, nullptr).Succeeded());
            render.Wait();
            EXPECT_TRUE(ReadFile(HomePath("rows")) == ReadFile(HomePath("whole"))) << name << ' ' << tilesCome;
            QFile::remove(HomePath("whole"));
            QFile::remove(HomePath("rows"));
        }
    }
}
