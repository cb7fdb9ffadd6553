// The whole road: the stand-in editor loads the real plug-in, which starts the application as its server.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/product/Preferences.h"
#include "hostapi/StandInHost.h"
#include "ipclib/LinkFiles.h"
#include "ovlib/color/OutputProfiles.h"
#include "ovlib/image/Image.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

#include "support/VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// Larger than one block of the link, and no multiple of it.
constexpr IntRect kBounds{0, 0, 641, 523};

// A layer with different gradients in its channels. Across kBounds the third sample reaches (640 +
// 522) / 5 = 232 and the opacity falls from 255 to 95, so the samples stay within 0 to 255 and no
// pixel is fully transparent.
OVImageBuffer ColourfulLayer(bool alpha, int sampleBytes)
{
    OVImageBuffer layer(PixelOrganization::RGB(alpha), kBounds, sampleBytes);
    WithSampleType(layer, [&]<typename T>(T) {
        for (int y = 0; y < kBounds.bottom; ++y) {
            for (int x = 0; x < kBounds.right; ++x) {
                const int samples[] = {x % 256, y % 256, (x + y) / 5, 255 - x / 4};
                // The fourth sample is used only when the layer has alpha. Dividing by 255 after
                // the multiplication makes 255 the exact full sample of either depth.
                for (int channel = 0; channel < layer.pixelStep; ++channel)
                    layer.At<T>(x, y)[channel] = static_cast<T>(samples[channel] * kFullSample<T> / 255);
            }
        }
    });
    return layer;
}

/// A grey layer with a little of everything: a ramp, noise and, with alpha, every opacity.
OVImageBuffer GreyLayer(bool alpha, int sampleBytes)
{
    OVImageBuffer layer(PixelOrganization::Gray(alpha), kBounds, sampleBytes);
    WithSampleType(layer, [&]<typename T>(T) {
        for (int y = 0; y < kBounds.bottom; ++y) {
            for (int x = 0; x < kBounds.right; ++x) {
                // The noise adds 0 to 36 to the ramp. The second sample is the opacity and, unlike
                // that of ColourfulLayer, goes down to 0.
                const int samples[] = {(x + (x * y) % 37) % 256, (x + y) % 256};
                for (int channel = 0; channel < layer.pixelStep; ++channel)
                    layer.At<T>(x, y)[channel] = static_cast<T>(samples[channel] * kFullSample<T> / 255);
            }
        }
    });
    return layer;
}

/// Grey as colour and back: equal red, green and blue, and their mean.
OVImageBuffer InColour(const OVImageBuffer& grey)
{
    OVImageBuffer colour(PixelOrganization::RGB(grey.organization.hasAlpha), grey.rect, grey.bytesPerChannel);
    WithSampleType(grey, [&]<typename T>(T) {
        for (int y = grey.rect.top; y < grey.rect.bottom; ++y) {
            for (int x = grey.rect.left; x < grey.rect.right; ++x) {
                // Opacity is channel 3 in colour but channel 1 in grey, so the index has to be
                // translated.
                for (int channel = 0; channel < colour.pixelStep; ++channel)
                    colour.At<T>(x, y)[channel] = grey.At<T>(x, y)[channel < 3 ? 0 : 1];
            }
        }
    });
    return colour;
}
OVImageBuffer InGrey(const OVImageBuffer& colour)
{
    OVImageBuffer grey(PixelOrganization::Gray(colour.organization.hasAlpha), colour.rect, colour.bytesPerChannel);
    WithSampleType(colour, [&]<typename T>(T) {
        for (int y = colour.rect.top; y < colour.rect.bottom; ++y) {
            for (int x = colour.rect.left; x < colour.rect.right; ++x) {
                const T* in = colour.At<T>(x, y);
                // The added 1 rounds the mean to the nearest value: 10, 11 and 11 give 33 / 3 =
                // 11, where plain division of 32 would give 10.
                grey.At<T>(x, y)[0] = static_cast<T>((in[0] + in[1] + in[2] + 1) / 3);
                if (grey.pixelStep == 2)
                    grey.At<T>(x, y)[1] = in[3];
            }
        }
    });
    return grey;
}

/// As a fraction of full scale, over the channels of `a`.
double LargestDifference(const OVImageBuffer& a, const OVImageBuffer& b)
{
    // Images of unlike bounds or depth count as wholly different. Starting at 1 also keeps the
    // loop below from running, so it does not read outside the smaller image, and the empty buffer
    // of a failed rendering cannot pass for a match.
    double largest = a.rect == b.rect && a.bytesPerChannel == b.bytesPerChannel ? 0 : 1;
    WithSampleType(a, [&]<typename T>(T) {
        for (int y = 0; y < a.Height() && largest < 1; ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                // Adding 0.0 makes the difference a double, without which the division by full
                // scale would lose the fraction. Channels that only `b` has are ignored, so the
                // order of the arguments matters.
                for (int channel = 0; channel < a.pixelStep; ++channel)
                    largest = std::max(largest, std::abs(a.At<T>(x, y)[channel] - b.At<T>(x, y)[channel] + 0.0) /
                                                    kFullSample<T>);
            }
        }
    });
    return largest;
}

/// The number of pixels whose opacity differs.
int AlphaChanges(const OVImageBuffer& a, const OVImageBuffer& b)
{
    int changes = 0;
    WithSampleType(a, [&]<typename T>(T) {
        // The two layers may place their opacity at different indices, so each is asked for its
        // own. Both must have alpha, and `b` must cover the bounds of `a`.
        const int alpha = a.organization.AlphaIndex(), alphaOfB = b.organization.AlphaIndex();
        for (int y = a.rect.top; y < a.rect.bottom; ++y) {
            for (int x = a.rect.left; x < a.rect.right; ++x)
                changes += a.At<T>(x, y)[alpha] != b.At<T>(x, y)[alphaOfB];
        }
    });
    return changes;
}

/// The samples of a layer as a file holds them: 16 bits run to 65535, not to 32768.
OVImageBuffer OnFullScale(const OVImageBuffer& layer)
{
    // Works on a copy, because the tests go on comparing with the layer itself. Images that are
    // not 16-bit come back unchanged.
    OVImageBuffer image = layer.Clone();
    if (image.bytesPerChannel != 2)
        return image;
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        for (int x = image.rect.left; x < image.rect.right; ++x) {
            for (int channel = 0; channel < image.pixelStep; ++channel) {
                std::uint16_t& sample = image.At<std::uint16_t>(x, y)[channel];
                // The product is an int: 32768 x 65535 = 2147450880 just fits, so the samples must
                // not exceed 32768. The middle value 16384 becomes 32767.
                sample = static_cast<std::uint16_t>(std::min(sample * 65535 / 32768, 65535));
            }
        }
    }
    image.maxValue = 65535;
    return image;
}

/// The other way.
OVImageBuffer OnHostScale(const OVImageBuffer& file)
{
    OVImageBuffer image = file.Clone();
    // The scale is read from maxValue, so an image already on the host's scale is not shrunk a
    // second time.
    if (image.bytesPerChannel != 2 || image.maxValue != 65535)
        return image;
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        for (int x = image.rect.left; x < image.rect.right; ++x) {
            for (int channel = 0; channel < image.pixelStep; ++channel) {
                std::uint16_t& sample = image.At<std::uint16_t>(x, y)[channel];
                // Adding 32767 rounds to the nearest step, so 32767 returns to 16384 and undoes
                // OnFullScale. For 65535 the sum is 2147483647, the largest int there is, and the
                // result 32768.
                sample = static_cast<std::uint16_t>((sample * 32768 + 32767) / 65535);
            }
        }
    }
    image.maxValue = 32768;
    return image;
}

// Polls a condition that another process or thread brings about, for at least 30 seconds (3000
// rounds of 10 ms) before giving up. The condition is asked once more at the end, so it must bear
// being called again after it has held.
template <typename Condition>
bool Soon(Condition holds)
{
    for (int round = 0; round < 3000 && !holds(); ++round)
        std::this_thread::sleep_for(10ms);
    return holds();
}

class FilterRun : public testing::Test {
protected:
    /// The registered program notes its process, then becomes the application with a scripted window.
    FilterRun()
    {
        // exec keeps the process number of the shell, so the number written by echo is that of the
        // application. The redirection empties the output file at each start, so what it holds
        // comes from the latest server.
        const QString launcher = WriteFile(HomePath("velumine"),
                                           QString("#!/bin/sh\necho $$ > '%1'\nexec '%2' \"$@\" > '%3'\n")
                                               .arg(m_processFile, BuildPath("testbin/scripted_velumine"), m_outputFile)
                                               .toUtf8());
        QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner);
        WriteFile(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) +
                      "/com.orvella.velumine7.desktop",
                  "[Desktop Entry]\nTryExec=" + launcher.toUtf8());
        // Output left by an earlier test would make WindowIsOpen true before this test has started
        // a server.
        QFile::remove(m_outputFile);
        // The server is started by the plug-in, not by RunProgram, so it gets its settings from
        // the environment of this process. They have to be set before a run.
        qputenv("LSAN_OPTIONS", ProgramEnvironment().value("LSAN_OPTIONS").toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("WINDOW_SCRIPT", "ok");
        Open(ColourfulLayer(false, 1));
    }

    ~FilterRun() override
    {
        // The server must end while m_host still exists, since members are destroyed after this
        // body. The link files are looked at only once it has had the time to end.
        EXPECT_TRUE(Soon([this] { return !ServerIsRunning(); }));
        EXPECT_EQ(QDir(QString::fromStdString(IPCGetSharedMemoryDir())).entryList(QDir::Files), QStringList());
    }

    // Replaces the whole document, so selection, profile and transparency lock are cleared and
    // must be set after this call. The callbacks and the stored descriptor of the host stay, which
    // lets a later silent run replay the settings.
    void Open(const OVImageBuffer& pixels)
    {
        m_host.document = {};
        m_host.document.layers = {{"Photo", pixels.Clone()}};
    }
    // This refers to the layer in the open document, which the next Open replaces; a test that
    // needs the pixels for longer clones them.
    const OVImageBuffer& Pixels() { return m_host.document.Layer().pixels; }

    int Server() const { return ReadFile(m_processFile).trimmed().toInt(); }
    bool WindowIsOpen() const { return ReadFile(m_outputFile).contains("kind 3, images 1"); }
    // The link is also gone for a process that has ended but has not been reaped yet, so such a
    // server counts as ended.
    bool ServerIsRunning() const { return !QFile::symLinkTarget(QString("/proc/%1/exe").arg(Server())).isEmpty(); }

    /// What the same edit gives when the pixels come in a file.
    static OVImageBuffer RenderedAsFile(const OVImageBuffer& pixels)
    {
        // The application writes its result over the file it was given, so the same path is read
        // back. It is started directly and not through the launcher, which leaves the process and
        // output files of the plug-in's server untouched.
        const QString path = HomePath("layer.tif");
        EXPECT_TRUE(CreateImageIO2ForType(FileType::Tiff)->WriteImage(pixels, path, {}, nullptr).Succeeded());
        EXPECT_EQ(RunProgram(BuildPath("testbin/scripted_velumine"), {"-launchmode:external", path}).exitCode, 0);
        std::shared_ptr<OVImageBuffer> rendered;
        CreateImageIO2ForPath(path)->ReadImage(rendered);
        return rendered ? *rendered : OVImageBuffer();
    }

    const QString m_processFile = HomePath("server.pid");
    const QString m_outputFile = HomePath("server.out");
    StandInHost m_host;
};

} // namespace

TEST_F(FilterRun, GivesTheApplicationsOwnRenderingAndReplaysIt)
{
    // The selection only guides the lens blur: the whole layer is rendered all the same.
    OVImageBuffer selection(PixelOrganization::Gray(), {100, 80, 300, 200}, 1);
    Image<std::uint8_t>(selection).Fill(255);
    const struct {
        bool alpha;
        int sampleBytes;
        bool selected;
    } cases[] = {{false, 1, false}, {true, 1, false}, {false, 2, false},
                 {true, 2, false},  {true, 1, true},  {false, 2, true}};
    for (const auto& [alpha, sampleBytes, selected] : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", bytes " << sampleBytes << ", selection "
                                        << selected);
        const OVImageBuffer source = ColourfulLayer(alpha, sampleBytes);
        Open(source);
        if (selected)
            m_host.document.selection = selection.Clone();
        ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
        const OVImageBuffer filtered = Pixels().Clone();
        // Without a visible change the comparisons below could pass on a filter that did nothing.
        EXPECT_GT(LargestDifference(filtered, source), 0.3);
        if (alpha) {
            EXPECT_EQ(AlphaChanges(filtered, source), 0);
        }
        // One step of 8 bits is allowed, for 16-bit layers too, because the pixels reach the
        // renderer by two different ways.
        EXPECT_LE(LargestDifference(filtered, RenderedAsFile(source)), 1.0 / 255);

        // The replay starts from the untouched source, and the selection is set again because Open
        // has dropped it.
        Open(source);
        if (selected)
            m_host.document.selection = selection.Clone();
        ASSERT_EQ(m_host.RunFilter(PlayInfo::Silent), HostError::None);
        // The run with the window left its line in the output file, so this also shows that the
        // silent run started a server of its own.
        EXPECT_FALSE(WindowIsOpen());
        EXPECT_EQ(LargestDifference(filtered, Pixels()), 0);
    }
    EXPECT_TRUE(std::ranges::any_of(m_host.progress, [](int value) { return value > 0; }));
}

TEST_F(FilterRun, RendersGreyDocuments)
{
    for (const bool alpha : {false, true}) {
        for (const int sampleBytes : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", bytes " << sampleBytes);
            const OVImageBuffer source = GreyLayer(alpha, sampleBytes);
            Open(source);
            ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
            EXPECT_EQ(Pixels().organization.colorModel, ColorModel::Gray);
            if (alpha) {
                EXPECT_EQ(AlphaChanges(Pixels(), source), 0);
            }
            // The reference takes the detour through colour: the grey layer is rendered as an RGB
            // file with equal channels, and the result is averaged back to grey.
            EXPECT_LE(LargestDifference(Pixels(), InGrey(RenderedAsFile(InColour(source)))), 1.0 / 255);
        }
    }
}

TEST_F(FilterRun, WorksInTheDocumentsColourSpace)
{
    for (const int sampleBytes : {1, 2}) {
        const OVImageBuffer source = ColourfulLayer(false, sampleBytes);
        Open(source);
        ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
        // The rendering of a document without a profile, kept to show below that a profile has an
        // effect.
        const OVImageBuffer inSrgb = Pixels().Clone();

        for (const ColorSpaceId space : {ColorSpaceId::AdobeRGB, ColorSpaceId::ProPhotoRGB}) {
            SCOPED_TRACE(testing::Message() << "bytes " << sampleBytes << ", space " << int(space));
            Open(source);
            m_host.document.profile = *OutputProfiles::ProfileFor(space);
            ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
            EXPECT_GT(LargestDifference(Pixels(), inSrgb), 0.1) << "the profile made no difference";

            // The file needs the full 16-bit scale and the same profile embedded, and its
            // rendering is brought back to the host's scale before comparing. 8-bit samples pass
            // through both conversions unchanged.
            OVImageBuffer file = OnFullScale(source);
            file.organization.colorSpace = ColorSpaceId::Embedded;
            file.organization.iccProfile = OutputProfiles::ProfileFor(space);
            EXPECT_LE(LargestDifference(Pixels(), OnHostScale(RenderedAsFile(file))), 1.0 / 255);
        }
    }
}

TEST_F(FilterRun, PutsTheLookOnANewLayerWithOneServer)
{
    AutomationMessage layerRunner;
    // Once the automation has started, the same call of the filter leaves the source layer alone
    // and puts the rendering on a second one.
    ASSERT_EQ(m_host.SendToAutomation(layerRunner, "SP Interface", "Startup"), 0);
    const OVImageBuffer source = Pixels().Clone();
    int firstServer = 0;
    m_host.onPixelRequest = [&](auto&) { return firstServer = firstServer ? firstServer : Server(), HostError::None; };

    ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
    ASSERT_EQ(m_host.document.layers.size(), 2u);
    EXPECT_EQ(LargestDifference(source, m_host.document.layers[0].pixels), 0);
    // The file's rendering comes first, so only its channels are compared and an opacity channel
    // of the new layer would not count.
    EXPECT_LE(LargestDifference(RenderedAsFile(source), m_host.document.layers[1].pixels), 1.0 / 255);
    // A second start through the launcher would have emptied the output file, and the line about
    // the window would be gone.
    EXPECT_TRUE(WindowIsOpen()) << "a second server was started";
    m_host.SendToAutomation(layerRunner, "SP Access", "Unload");
}

TEST_F(FilterRun, LeavesTheLayerAloneUnlessTheRenderIsComplete)
{
    const OVImageBuffer source = ColourfulLayer(true, 1);
    std::thread killer;
    // Each case pairs what the scripted window does with a disturbance of the host or server. A
    // callback set by one case stays for the next, since Open does not clear it, so the last case
    // resets it; the transparency lock goes with the document.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"cancel", [] {}},
        {"fail", [] {}},
        {"ok", [&] { m_host.document.transparencyLocked = true; }},
        {"ok", [&] { m_host.onPixelRequest = [](auto&) { return HostError::UserCancelled; }; }},
        {"ok", [&] { m_host.onPixelRequest = [&](auto&) { return kill(Server(), SIGKILL), HostError::None; }; }},
        {"wait",
         [&] {
             // The application dies while its window is open and the plug-in waits for OK.
             m_host.onPixelRequest = {};
             // Without removing both files the thread could see the window of the case before and
             // kill by its old process number.
             QFile::remove(m_processFile);
             QFile::remove(m_outputFile);
             killer = std::thread([this] {
                 if (Soon([this] { return WindowIsOpen(); }))
                     kill(Server(), SIGKILL);
             });
         }},
    };
    for (const auto& [script, interfere] : cases) {
        SCOPED_TRACE(&script - &cases[0].first);
        Open(source);
        qputenv("WINDOW_SCRIPT", script);
        // Comes after Open, which would undo the transparency lock, and before the run, which the
        // disturbance is meant for.
        interfere();
        EXPECT_NE(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
        // Only the last case starts the thread. It has to be joined before the test ends, as
        // destroying a running std::thread ends the program.
        if (killer.joinable())
            killer.join();
        EXPECT_EQ(LargestDifference(source, Pixels()), 0);
        // Waiting here keeps the server of one case from reaching into the next.
        EXPECT_TRUE(Soon([this] { return !ServerIsRunning(); }));
    }
}

TEST_F(FilterRun, AScriptsSizeKeepsTheRequestsOnTheLayer)
{
    const OVImageBuffer source = Pixels().Clone();
    // This run stores the descriptor that the silent runs below start from, and gives the
    // rendering they must match.
    ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
    const OVImageBuffer filtered = Pixels().Clone();

    std::vector<IntRect> outside;
    m_host.onPixelRequest = [&](const BigDocumentRecord& geometry) {
        // Both the area read and the area written are checked; an empty one means that the request
        // does not use that direction.
        for (const VRect& area : {geometry.inRect, geometry.outRect}) {
            const IntRect rect{area.left, area.top, area.right, area.bottom};
            if (!rect.IsEmpty() && !rect.EnclosedBy(kBounds))
                outside.push_back(rect);
        }
        return HostError::None;
    };
    // The layer is 641 x 523. The first size is too large both ways, the second has the right
    // width and is too large in height alone.
    for (const auto& [width, height] : {std::pair{2000, 1500}, std::pair{kBounds.right, 9000}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        Open(source);
        // A fresh copy each round, so that just the two size entries differ from what the editor
        // has stored.
        ActionDescriptor script = m_host.storedDescriptor;
        script[FourCC("SSow")] = std::int32_t{width};
        script[FourCC("SSoh")] = std::int32_t{height};
        EXPECT_EQ(m_host.RunFilter(PlayInfo::Silent, script), HostError::None);
        EXPECT_EQ(outside, std::vector<IntRect>());
        EXPECT_EQ(LargestDifference(filtered, Pixels()), 0);
    }
}

TEST_F(FilterRun, TheRenderingGoesBackInOneWriteAndTheLayerInBlocksOfItsOwnRows)
{
    // 40 MB of 16-bit colour with transparency, read in blocks of 500 x 500 and written back at once.
    const IntRect bounds{0, 0, 2600, 2000};
    OVImageBuffer layer(PixelOrganization::RGB(true), bounds, 2);
    for (int y = 0; y < bounds.bottom; ++y) {
        for (int x = 0; x < bounds.right; ++x) {
            const int samples[] = {x % 256, y % 256, (x + y) % 256, 255};
            for (int channel = 0; channel < 4; ++channel)
                layer.At<std::uint16_t>(x, y)[channel] = static_cast<std::uint16_t>(samples[channel] * 32768 / 255);
        }
    }
    layer.maxValue = 32768;
    Open(layer);
    std::vector<IntRect> written;
    int reads = 0;
    m_host.onPixelRequest = [&](const BigDocumentRecord& geometry) {
        const auto rect = [](const VRect& area) { return IntRect{area.left, area.top, area.right, area.bottom}; };
        if (!rect(geometry.outRect).IsEmpty())
            written.push_back(rect(geometry.outRect));
        // Counts a request as a read when its input area is not empty; one request may count as
        // read and write.
        reads += !rect(geometry.inRect).IsEmpty();
        return HostError::None;
    };
    ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);
    EXPECT_EQ(written, std::vector<IntRect>{bounds});
    // 2600 columns need six blocks of 500 and 2000 rows need four. More reads are allowed, fewer
    // would mean larger blocks.
    EXPECT_GE(reads, 6 * 4);
    EXPECT_GT(LargestDifference(layer, Pixels()), 0);
}

TEST_F(FilterRun, ARunWithoutDialogsShowsNoneAndGivesEveryFailureBackAtOnce)
{
    // On a screen, where a message box would wait for somebody to close it.
    const auto forgetDisplay = qScopeGuard([] { qunsetenv("DISPLAY"); });
    // Declared after forgetDisplay and so destroyed before it: DISPLAY is unset only when the
    // screen is gone.
    const VirtualDisplay display;
    qunsetenv("QT_QPA_PLATFORM");
    // The silent runs need the settings that this run stores.
    ASSERT_EQ(m_host.RunFilter(PlayInfo::ShowDialogs), HostError::None);

    const OVImageBuffer source = ColourfulLayer(true, 1);
    // Pairs what the host answers to a pixel request with what the plug-in must return: lack of
    // scratch space comes back as lack of memory, and a bad parameter as a general error.
    const std::pair<HostResult, HostResult> refusals[] = {{HostError::General, HostError::General},
                                                          {HostError::BadParameter, HostError::General},
                                                          {HostError::OutOfScratchSpace, HostError::OutOfMemory},
                                                          {HostError::OutOfMemory, HostError::OutOfMemory}};
    for (const auto& [refusal, result] : refusals) {
        SCOPED_TRACE(refusal);
        Open(source);
        m_host.onPixelRequest = [refusal](auto&) { return refusal; };
        std::atomic<bool> done = false;
        // If the run hangs, this ends the server after about 30 seconds so that RunFilter can
        // return. The thread is joined at the end of the round, before `done` goes, and setting
        // `done` spares the wait.
        const std::jthread watchdog([&] {
            if (!Soon([&] { return done.load(); }))
                kill(Server(), SIGKILL);
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(m_host.RunFilter(PlayInfo::Silent), result);
        done = true;
        // The limit lies well below the watchdog's 30 seconds, so a run that only the watchdog
        // released still fails.
        EXPECT_LT(clock.elapsed(), 10'000);
        EXPECT_EQ(LargestDifference(source, Pixels()), 0);
        EXPECT_TRUE(Soon([this] { return !ServerIsRunning(); }));
    }
}

TEST_F(FilterRun, TheServerEndsAndClearsUpWhenTheEditorIsKilled)
{
    qputenv("WINDOW_SCRIPT", "wait");
    // The child plays the editor and shares the process and output files with the test, which
    // watches from the parent. _exit skips the destructors, so the checks of the fixture run in
    // the parent alone.
    const pid_t editor = fork();
    if (editor == 0)
        _exit(m_host.RunFilter(PlayInfo::ShowDialogs));

    EXPECT_TRUE(Soon([this] { return WindowIsOpen(); }));
    // SIGKILL leaves the editor no chance to tell the server or to tidy up. Whether the server
    // then ends by itself and removes its link files is checked in the destructor of the fixture.
    kill(editor, SIGKILL);
    waitpid(editor, nullptr, 0);
}
