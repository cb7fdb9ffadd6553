// The whole road with the program as it ships: the stand-in editor runs the real plug-in, which starts the real
// program on a screen of its own; a user picks a look in its window and presses OK.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/product/Preferences.h"
#include "hostapi/StandInHost.h"
#include "ipclib/LinkFiles.h"
#include "ovlib/image/Image.h"
#include "support/Files.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSize>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr IntRect kBounds{0, 0, 640, 480};

OVImageBuffer Photograph()
{
    OVImageBuffer layer(PixelOrganization::RGB(), kBounds, 1);
    for (int y = 0; y < kBounds.bottom; ++y) {
        for (int x = 0; x < kBounds.right; ++x) {
            const int samples[] = {x * 255 / kBounds.right, y * 255 / kBounds.bottom, (x * y / 7 + 40) % 256};
            for (int channel = 0; channel < 3; ++channel)
                layer.At<std::uint8_t>(x, y)[channel] = static_cast<std::uint8_t>(samples[channel]);
        }
    }
    return layer;
}

int LargestDifference(const OVImageBuffer& a, const OVImageBuffer& b)
{
    if (a.rect != b.rect || a.pixelStep != b.pixelStep || a.bytesPerChannel != 1)
        return 256;
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            for (int channel = 0; channel < a.pixelStep; ++channel)
                largest =
                    std::max(largest, std::abs(a.At<std::uint8_t>(x, y)[channel] - b.At<std::uint8_t>(x, y)[channel]));
        }
    }
    return largest;
}

/// A preset file of the look that the plug-in stored in the editor: the settings that differ from the defaults.
QByteArray PresetOf(const ActionDescriptor& look)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<setting set=\"Velumine 7\" filter=\"Velumine\" ovxml_version=\"1\">\n"
                      "<languages><lang locale=\"en_us\" name=\"Picked\" category=\"Test\" desc=\"\"/></languages>\n"
                      "<parameters>\n";
    for (const auto& [key, value] : look) {
        QString shown;
        if (const auto* number = std::get_if<std::int32_t>(&value))
            shown = QString::number(*number);
        else if (const auto* real = std::get_if<double>(&value))
            shown = QString::number(*real, 'g', 17);
        else if (const auto* flag = std::get_if<bool>(&value))
            shown = *flag ? "true" : "false";
        else
            continue;
        text += QString("<param keyid=\"%1\">%2</param>\n").arg(key.Value()).arg(shown).toUtf8();
    }
    return text + "</parameters>\n</setting>\n";
}

/// What an xdotool command printed, and whether it succeeded.
struct XdoResult {
    bool ok = false;
    QString output;
};

XdoResult Xdo(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    const bool finished = process.waitForFinished(10'000);
    return {finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

/// What the preview of a window shows: nothing yet, the photograph in colour, or in grey. The frame of the window is
/// grey and dark, so that lots of saturated pixels or of light grey ones can come from the pictures alone.
enum class Preview { NotYet, Colour, Grey };

Preview PreviewIn(const QImage& window)
{
    qsizetype saturated = 0, lightGrey = 0;
    for (int y = 0; y < window.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(window.constScanLine(y));
        for (int x = 0; x < window.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            const int spread = std::max({r, g, b}) - std::min({r, g, b});
            saturated += spread > 48;
            lightGrey += spread <= 12 && std::max({r, g, b}) > 150;
        }
    }
    const qsizetype area = qsizetype{window.width()} * window.height();
    if (saturated > area / 40)
        return Preview::Colour;
    if (lightGrey > area / 40 && saturated < area / 200)
        return Preview::Grey;
    return Preview::NotYet;
}

/// The user of the shipped window, from another thread. Each step waits for what it should bring about, repeats a
/// click or key that did not take, and gives up at a deadline; a window still up then is ended with its program, so
/// that the editor's run returns and the test fails in seconds, with the reason, instead of waiting for ever.
class WindowUser {
public:
    WindowUser(const VirtualDisplay& display, QString processFile)
        : m_display(display), m_processFile(std::move(processFile))
    {}

    /// Waits for the window, switches the look to black and white with the button in its Basic panel and presses OK
    /// ("Apply") by its key, Enter. Empty when the window took all that and closed, else what went wrong.
    std::string PickBlackAndWhiteAndApply()
    {
        std::string failure = Act();
        if (!failure.empty())
            EndTheProgram();
        return failure;
    }

private:
    static constexpr auto kWindowDeadline = 60s; // For the program to start and fill its preview on a loaded machine.
    static constexpr auto kStepDeadline = 10s;   // For one click or key to show its effect.
    static constexpr int kTries = 3;

    std::string Act()
    {
        QElapsedTimer starting;
        starting.start();
        const QString window = WaitForWindow();
        if (window.isEmpty())
            return "the window did not appear";
        const auto left = kWindowDeadline - std::chrono::milliseconds(starting.elapsed());
        Preview preview = WaitForPreview(window, left, [](Preview shown) { return shown != Preview::NotYet; });
        if (preview == Preview::NotYet)
            return "the window showed no preview";

        // The mode buttons lie in the control pane, which keeps its width at the right edge of the window.
        for (int round = 0; preview == Preview::Colour && round < kTries; ++round) {
            const auto size = WindowSize(window);
            if (!size)
                return "the window went before OK was pressed";
            Xdo({"mousemove", "--window", window, QString::number(size->width() - 146), "321", "click", "1"});
            preview = WaitForPreview(window, kStepDeadline, [](Preview shown) { return shown == Preview::Grey; });
        }
        if (preview != Preview::Grey)
            return "the preview did not turn black and white";

        for (int round = 0; round < kTries; ++round) {
            Xdo({"windowactivate", "--sync", window});
            Xdo({"key", "--clearmodifiers", "Return"});
            if (WaitFor(kStepDeadline, [&] { return !ShownWindows().contains(window); }))
                return {};
        }
        return "the window did not close on Enter";
    }

    /// The program's main windows that are on the screen.
    static QStringList ShownWindows()
    {
        return Xdo({"search", "--onlyvisible", "--name", "Velumine 7"}).output.split('\n', Qt::SkipEmptyParts);
    }

    /// The program's main window, once it is shown.
    static QString WaitForWindow()
    {
        QString window;
        WaitFor(kWindowDeadline, [&] {
            window = ShownWindows().value(0);
            return !window.isEmpty();
        });
        return window;
    }

    static std::optional<QSize> WindowSize(const QString& window)
    {
        const XdoResult shell = Xdo({"getwindowgeometry", "--shell", window});
        QSize size;
        for (const QString& line : shell.output.split('\n')) {
            if (line.startsWith("WIDTH="))
                size.setWidth(line.mid(6).toInt());
            else if (line.startsWith("HEIGHT="))
                size.setHeight(line.mid(7).toInt());
        }
        return shell.ok && !size.isEmpty() ? std::optional(size) : std::nullopt;
    }

    template <typename Wanted>
    Preview WaitForPreview(const QString& window, std::chrono::milliseconds deadline, Wanted wanted) const
    {
        Preview shown = Preview::NotYet;
        WaitFor(deadline, [&] {
            shown = PreviewIn(m_display.Screenshot(window.toUInt()));
            return wanted(shown);
        });
        return shown;
    }

    template <typename Condition>
    static bool WaitFor(std::chrono::milliseconds deadline, Condition condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > deadline.count())
                return false;
            std::this_thread::sleep_for(200ms);
        }
        return true;
    }

    void EndTheProgram() const
    {
        if (const int process = ReadFile(m_processFile).trimmed().toInt(); process > 0)
            kill(process, SIGKILL);
    }

    const VirtualDisplay& m_display;
    const QString m_processFile;
};

class ShippedServer : public testing::Test {
protected:
    ShippedServer()
    {
        qunsetenv("QT_QPA_PLATFORM");
        Pref::AnalyticsEnabled.Set(false); // Nobody is asked about usage reports.
        // Started first and waited for, so that it frames the program's window from the start, as a desktop does.
        m_windowManager.start("openbox", QStringList());
        for (int round = 0; round < 300 && !m_display.HasWindowManager(); ++round)
            std::this_thread::sleep_for(100ms);

        const QString launcher =
            WriteFile(HomePath("velumine"), QString("#!/bin/sh\necho $$ > '%1'\nexec '%2' \"$@\"\n")
                                                .arg(m_processFile, BuildPath("bin/velumine"))
                                                .toUtf8());
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner);
        WriteFile(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
                      "/com.orvella.velumine7.desktop",
                  "[Desktop Entry]\nTryExec=" + launcher.toUtf8());
    }

    ~ShippedServer() override
    {
        // The last run's program ends by itself and takes every file of its link with it.
        const auto linkFiles = [] {
            return QDir(QString::fromStdString(IPCGetSharedMemoryDir())).entryList(QDir::Files);
        };
        const auto running = [this] {
            const QString pid = QString::fromUtf8(ReadFile(m_processFile)).trimmed();
            return !pid.isEmpty() && !QFile::symLinkTarget("/proc/" + pid + "/exe").isEmpty();
        };
        for (int round = 0; round < 300 && (running() || !linkFiles().isEmpty()); ++round)
            std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(running());
        EXPECT_EQ(linkFiles(), QStringList());
        m_windowManager.kill();
        m_windowManager.waitForFinished();
        qunsetenv("DISPLAY");
    }

    /// What the program makes of the same pixels and the same look without a window.
    static OVImageBuffer BulkRendering(const OVImageBuffer& pixels, const ActionDescriptor& look)
    {
        const QString in = HomePath("bulk/in/layer.tif"), out = HomePath("bulk/out");
        QDir().mkpath(QFileInfo(in).path());
        QDir(out).removeRecursively(); // A bulk run never writes over an earlier one's output.
        QDir().mkpath(out);
        EXPECT_TRUE(CreateImageIO2ForType(FileType::Tiff)->WriteImage(pixels, in, {}, nullptr).Succeeded());
        const QString looks = HomePath("bulk/look");
        WriteFile(looks + "/Picked.f1s", PresetOf(look));
        const ProgramRun run =
            RunProgram(BuildPath("bin/velumine"), {"-bulk=" + QFileInfo(in).path() + ':' + looks + ':' + out});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QStringList written = QDir(out).entryList(QDir::Files);
        std::shared_ptr<OVImageBuffer> rendered;
        if (!written.isEmpty())
            CreateImageIO2ForPath(QDir(out).filePath(written.first()))->ReadImage(rendered);
        return rendered ? *rendered : OVImageBuffer();
    }

    /// The user of the window that the next run of the plug-in shows.
    WindowUser User()
    {
        QFile::remove(m_processFile); // The program of the run before is gone.
        return WindowUser(m_display, m_processFile);
    }

    const VirtualDisplay m_display;
    QProcess m_windowManager;
    const QString m_processFile = HomePath("server.pid");
};

} // namespace

TEST_F(ShippedServer, ALookPickedInTheWindowComesBackOnTheLayerOrOnANewOne)
{
    const OVImageBuffer source = Photograph();
    for (const bool newLayer : {false, true}) {
        SCOPED_TRACE(testing::Message() << "new layer " << newLayer);
        // An editor of its own each time, in which the layer automation has started or not.
        StandInHost host;
        host.document.layers = {{"Photo", source.Clone()}};
        AutomationMessage layerRunner;
        if (newLayer) {
            ASSERT_EQ(host.SendToAutomation(layerRunner, "SP Interface", "Startup"), 0);
        }

        std::string failure;
        std::jthread user([&, user = User()]() mutable { failure = user.PickBlackAndWhiteAndApply(); });
        EXPECT_EQ(host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
        user.join();
        ASSERT_EQ(failure, "");

        ASSERT_EQ(host.document.layers.size(), newLayer ? 2U : 1U);
        const OVImageBuffer& rendered = host.document.layers.back().pixels;
        EXPECT_GT(LargestDifference(rendered, source), 50);
        EXPECT_LE(LargestDifference(rendered, BulkRendering(source, host.storedDescriptor)), 1);
        if (newLayer) {
            EXPECT_EQ(LargestDifference(host.document.layers[0].pixels, source), 0);
        }
        if (newLayer) {
            host.SendToAutomation(layerRunner, "SP Access", "Unload");
        }
    }
}

TEST_F(ShippedServer, TheLayerAutomationsRunShowsNoMessageThoughTheFirstRunHadTheWindow)
{
    StandInHost host;
    host.document.layers = {{"Photo", Photograph()}};
    AutomationMessage layerRunner;
    ASSERT_EQ(host.SendToAutomation(layerRunner, "SP Interface", "Startup"), 0);

    // Only the second run writes pixels, and the editor refuses them.
    host.onPixelRequest = [](const BigDocumentRecord& geometry) {
        return geometry.outRect.right > geometry.outRect.left ? HostError::BadParameter : HostError::None;
    };
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done = false;
    std::atomic<qint64> closedAt = 0;
    std::string failure;
    std::jthread user([&, user = User()]() mutable {
        failure = user.PickBlackAndWhiteAndApply();
        closedAt = clock.elapsed();
        // A message box would keep the editor waiting for ever; this ends it.
        for (int round = 0; round < 300 && !done; ++round)
            std::this_thread::sleep_for(100ms);
        if (!done)
            kill(ReadFile(m_processFile).trimmed().toInt(), SIGKILL);
    });
    EXPECT_EQ(host.RunFilter(PlayInfo::ShowDialogs), HostError::None); // The first run; the second one fails.
    done = true;
    const qint64 returnedAt = clock.elapsed();
    user.join();
    ASSERT_EQ(failure, "");
    EXPECT_LT(returnedAt - closedAt, 25'000) << "the editor waited for a message to be closed";
    EXPECT_EQ(LargestDifference(host.document.layers[0].pixels, Photograph()), 0);
    host.SendToAutomation(layerRunner, "SP Access", "Unload");
}
