// The whole road with the program as it ships: the stand-in editor runs the real plug-in, which starts the real
// program on a screen of its own; a user picks a look in its window and presses OK.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/product/Preferences.h"
#include "hostapi/StandInHost.h"
#include "ovlib/image/Image.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <QScopeGuard>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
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

/// Runs xdotool and returns what it printed.
QString Xdo(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(30'000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/// At a point of the window, which fills the screen.
void Click(const QString& window, QPoint point)
{
    Xdo({"mousemove", "--window", window, "--sync", QString::number(point.x()), QString::number(point.y())});
    Xdo({"click", "1"});
}

/// The user, from another thread: waits for the window, switches the look to black and white with the button in its
/// Basic panel and presses OK ("Apply"). True when the window appeared.
bool PickBlackAndWhiteAndApply()
{
    const QString window = Xdo({"search", "--sync", "--onlyvisible", "--name", "Velumine 7"}).section('\n', 0, 0);
    if (window.isEmpty())
        return false;
    Xdo({"windowactivate", "--sync", window});
    std::this_thread::sleep_for(3s); // The preview and the panels fill.

    // Where the window puts them on this screen.
    Click(window, {1772, 334});
    std::this_thread::sleep_for(2s);
    Click(window, {1845, 1030});
    return true;
}

class ShippedServer : public testing::Test {
protected:
    ShippedServer()
    {
        qunsetenv("QT_QPA_PLATFORM");
        Pref::AnalyticsEnabled.Set(false); // Nobody is asked about usage reports.
        m_windowManager.start("openbox", QStringList());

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
        m_windowManager.kill();
        m_windowManager.waitForFinished();
        qunsetenv("DISPLAY");
    }

    /// What the program makes of the same pixels and the same look without a window.
    static OVImageBuffer BulkRendering(const OVImageBuffer& pixels, const ActionDescriptor& look)
    {
        const QString in = HomePath("bulk/in/layer.tif"), out = HomePath("bulk/out");
        QDir().mkpath(QFileInfo(in).path());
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

        bool acted = false;
        std::jthread user([&] { acted = PickBlackAndWhiteAndApply(); });
        EXPECT_EQ(host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
        user.join();
        EXPECT_TRUE(acted) << "the window did not appear";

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
    std::atomic<bool> done = false;
    std::jthread user([&] {
        PickBlackAndWhiteAndApply();
        // A message box would keep the editor waiting for ever; this ends it.
        for (int round = 0; round < 300 && !done; ++round)
            std::this_thread::sleep_for(100ms);
        if (!done)
            kill(ReadFile(m_processFile).trimmed().toInt(), SIGKILL);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(host.RunFilter(PlayInfo::ShowDialogs), HostError::None); // The first run; the second one fails.
    done = true;
    EXPECT_LT(clock.elapsed(), 25'000) << "the editor waited for a message to be closed";
    EXPECT_EQ(LargestDifference(host.document.layers[0].pixels, Photograph()), 0);
    user.join();
    host.SendToAutomation(layerRunner, "SP Access", "Unload");
}
