// What a photograph's own metadata and its sidecar hold, kept through the shipped program in its window: a preset
// applied, as a person does, writes the sidecar; an export through the dialog renders the crop and carries the rating.

#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QtTest/qtestsystem.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kStartMs = 60'000; // For the program to start and show its photographs on a loaded machine.
constexpr int kStepMs = 10'000;  // For one key to show its effect.
constexpr int kTries = 3;

QString Xdo(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    const bool ran =
        process.waitForFinished(kStepMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ran ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

QString WaitForWindow(const QString& pattern, int milliseconds)
{
    QString window;
    return QTest::qWaitFor(
               [&] {
                   window = Xdo({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
                   return !window.isEmpty();
               },
               milliseconds)
               ? window
               : QString();
}

void Keys(const QString& window, const QStringList& keys)
{
    Xdo({"windowactivate", "--sync", window});
    Xdo(QStringList{"key", "--clearmodifiers"} + keys);
}

/// An XMP sidecar of another program that holds only the given properties.
QByteArray Packet(const QByteArray& attributes)
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
           "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
           "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:crs='http://ns.adobe.com/camera-raw-settings/1.0/' " +
           attributes + "/></rdf:RDF></x:xmpmeta>";
}

class WhatTheSidecarKeeps : public testing::Test {
protected:
    WhatTheSidecarKeeps()
    {
        Pref::AnalyticsEnabled.Set(false);
        // JPEG, whose export takes the metadata of the sidecar, where the original type would take the file's.
        constexpr Preference<int> exportedType{"FilterDialog/Velumine/File Type", 0};
        exportedType.Set(3);
        m_windowManager.start("openbox", QStringList());
        for (int round = 0; round < 300 && !m_display.HasWindowManager(); ++round)
            std::this_thread::sleep_for(100ms);
    }

    ~WhatTheSidecarKeeps() override
    {
        Quit();
        m_windowManager.kill();
        m_windowManager.waitForFinished();
        qputenv("DISPLAY", m_ownDisplay);
    }

    /// Starts the program on a folder and waits for its window and for the title of the first photograph's look.
    bool Start(const QString& folder)
    {
        m_program.setProcessEnvironment(ProgramEnvironment());
        m_program.start(BuildPath("bin/velumine"), {folder});
        m_window = WaitForWindow("^Orvella Velumine 7 ", kStartMs);
        return !m_window.isEmpty() && QTest::qWaitFor(
                                          [&] {
                                              return Xdo({"getwindowname", m_window}).contains("Factory Default");
                                          },
                                          kStartMs);
    }

    /// Applies the next preset of the browser to the selected photograph; true once the title names another look.
    bool ApplyNextPreset() const
    {
        for (int round = 0; round < kTries; ++round) {
            Keys(m_window, {"period"});
            if (QTest::qWaitFor([&] { return !Xdo({"getwindowname", m_window}).contains("Factory Default"); }, kStepMs))
                return true;
        }
        return false;
    }

    /// Exports the selected photograph as the dialog proposes, to the desktop folder; the file written, or empty.
    QString Export() const
    {
        const QDir desktop(HomePath("Desktop"));
        const bool asked = QTest::qWaitFor(
            [&] {
                Keys(m_window, {"ctrl+shift+e"});
                return !WaitForWindow("^Export To Folder$", 2000).isEmpty();
            },
            kStartMs);
        if (!asked)
            return {};
        Keys(WaitForWindow("^Export To Folder$", kStepMs), {"Return"});
        // Done once the file is there and no longer grows.
        QString path;
        qint64 size = -1;
        const bool written = QTest::qWaitFor(
            [&] {
                const QStringList files = desktop.entryList(QDir::Files);
                if (files.isEmpty())
                    return false;
                path = desktop.filePath(files.first());
                const qint64 now = QFileInfo(path).size();
                const bool settled = now > 0 && now == size && !QImage(path).isNull();
                size = now;
                return settled;
            },
            kStepMs);
        return written ? path : QString();
    }

    void Quit()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        Keys(m_window, {"ctrl+q"});
        if (!m_program.waitForFinished(kStepMs)) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    const QByteArray m_ownDisplay = qgetenv("DISPLAY");
    const VirtualDisplay m_display;
    QProcess m_windowManager;
    QProcess m_program;
    QString m_window;
};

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
