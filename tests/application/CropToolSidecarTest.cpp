// The sidecar of a photograph on which the crop tool is open, through the shipped program in its window: the crop that
// the sidecar holds stays there while the tool shows the photograph whole, whatever ends the program, and a tool that
// is cancelled leaves the sidecar as it was.

#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "look/filter/VelumineFilter.h"
#include "support/ShippedProgram.h"

#include <csignal>

namespace {

/// Red on the left half and blue on the right, as `TestPicture`.
constexpr QSize kPhotograph{640, 480};
/// The right half: the crop leaves out all that is red.
constexpr char kRightHalf[] = "{0,0.5,0,1,1}";

enum class SidecarOf { ThisProgram, AnotherProgram };

/// A photograph cropped to its right half by its sidecar. Returns the sidecar's path.
QString WriteCroppedPhotograph(const QString& name, SidecarOf writer)
{
    const QString path = WriteCjpegPhotograph(name, TestPicture(kPhotograph));
    if (writer == SidecarOf::AnotherProgram) {
        RunExifTool(path,
                    {"-o", path + ".xmp", "-XMP-crs:HasCrop=True", "-XMP-crs:CropAngle=0", "-XMP-crs:CropLeft=0.5",
                     "-XMP-crs:CropTop=0", "-XMP-crs:CropRight=1", "-XMP-crs:CropBottom=1", "-XMP-xmp:Label=Kept"});
        return path + ".xmp";
    }
    // As the window writes it.
    SetFilterFactory(CreateFilter);
    const OwnedGeneralFilter facade = MakeGeneralFilter();
    ImageMediaItem item(path);
    EXPECT_TRUE(MetaDataIO::ParseInto(item));
    item.SetValue(Key::CropAndRotation, kRightHalf);
    EXPECT_TRUE(MetaDataIO::WriteMetadata(item));
    return path + ".xmp";
}

/// The crop and the other program's flag and label that the sidecar holds, or "-" for each that it lacks.
std::string CropIn(const QString& sidecar)
{
    return RunExifTool(sidecar, {"-CropLeft", "-CropRight", "-HasCrop", "-XMP-xmp:Rating", "-XMP-xmp:Label"})
        .toStdString();
}

std::string Expected(SidecarOf writer)
{
    return writer == SidecarOf::AnotherProgram ? "0.5|1|True|-|Kept" : "0.5|1|-|-|-";
}

class CropToolSidecar : public ShippedProgramTest, public testing::WithParamInterface<SidecarOf> {
protected:
    /// Whether the window shows the left half of the photograph, which its crop leaves out, anywhere: as the preview,
    /// in the navigator or as a thumbnail.
    bool ShowsTheWholePhotograph() const { return ShowsRed(m_display.Screenshot(m_window.toUInt())); }

    static bool ShowsRed(const QImage& shot)
    {
        int red = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                const QRgb pixel = shot.pixel(x, y);
                red += qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 100 ? 1 : 0;
            }
        }
        return red > 20;
    }

    /// Waits until the window shows the photograph cropped everywhere and has come to rest: the tool has ended and the
    /// browser is back.
    bool ShowsTheCropAtRest() const
    {
        QImage before;
        return QTest::qWaitFor(
            [&] {
                QTest::qWait(300);
                QImage now = m_display.Screenshot(m_window.toUInt());
                const bool rests = now == before && !ShowsRed(now);
                before = std::move(now);
                return rests;
            },
            kStepMs);
    }

    /// Expands "Crop And Rotate" by its header, below the navigator and the basic panel at the right of the window,
    /// and waits until the tool shows the current photograph whole.
    bool OpenCropPanel() const
    {
        // On a busy machine the window may still be laying out its panels: the header is clicked where it rests.
        if (!ShowsTheCropAtRest())
            return false;
        const int width =
            Xdo({"getwindowgeometry", "--shell", m_window}).section("WIDTH=", 1).section('\n', 0, 0).toInt();
        Xdo({"windowactivate", "--sync", m_window});
        Click({width - 213, 519});
        return QTest::qWaitFor([&] { return ShowsTheWholePhotograph(); }, kStartMs);
    }

    /// Ends the program by the signal and waits for its end.
    bool EndBy(int signal)
    {
        ::kill(static_cast<pid_t>(m_program.processId()), signal);
        return m_program.waitForFinished(kStartMs);
    }
};

} // namespace

/// Neither a kill nor the signal that a logout sends, while the tool shows the photograph whole, takes its crop off the
/// disk; the sidecar that a change of look writes meanwhile keeps it too.
TEST_P(CropToolSidecar, TheSidecarKeepsTheCropWhileTheToolIsOpenWhateverEndsTheProgram)
{
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "terminated");
        const QString folder = QString("photos-%1").arg(signal);
        const QString sidecar = WriteCroppedPhotograph(folder + "/a.jpg", GetParam());

        ASSERT_TRUE(Start(HomePath(folder)));
        ASSERT_TRUE(OpenCropPanel());
        ASSERT_TRUE(ApplyNextPreset());
        // The preset's name, which the title shows, in the look that the sidecar keeps.
        const QByteArray look = Title().section(" | ", -1).toUtf8();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(sidecar).contains(look); }, kStepMs)) << look.data();
        EXPECT_EQ(CropIn(sidecar), Expected(GetParam()));

        ASSERT_TRUE(EndBy(signal));
        EXPECT_EQ(CropIn(sidecar), Expected(GetParam()));
        EXPECT_TRUE(ReadFile(sidecar).contains(look));
    }
}

/// Cancelling the tool changes no value of the sidecar, which is therefore not written: another program's form of it
/// stays as it was, byte by byte, as does this program's own.
TEST_P(CropToolSidecar, ACancelledToolLeavesTheSidecarAsItWas)
{
    const QString sidecar = WriteCroppedPhotograph("photos/a.jpg", GetParam());
    QImage blue(kPhotograph, QImage::Format_RGB32);
    blue.fill(qRgb(40, 60, 200));
    WriteCjpegPhotograph("photos/b.jpg", blue);
    const QByteArray written = ReadFile(sidecar);

    ASSERT_TRUE(Start(HomePath("photos")));
    ASSERT_TRUE(OpenCropPanel());
    Keys(m_window, {"Escape"});
    ASSERT_TRUE(ShowsTheCropAtRest());
    // A look given to the next photograph is saved after whatever the tool has left to save of the first.
    Keys(m_window, {"Right"});
    ASSERT_TRUE(ApplyNextPreset());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(HomePath("photos/b.jpg.xmp")); }, kStepMs));
    EXPECT_EQ(ReadFile(sidecar), written);
    EXPECT_EQ(CropIn(sidecar), Expected(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EitherProgramsSidecar, CropToolSidecar,
                         testing::Values(SidecarOf::ThisProgram, SidecarOf::AnotherProgram),
                         [](const testing::TestParamInfo<SidecarOf>& info) {
                             return info.param == SidecarOf::ThisProgram ? "Own" : "Others";
                         });
