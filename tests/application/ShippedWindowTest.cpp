// The program as it ships, in its own window under a window manager, used through xdotool as a person would: keys,
// the menu, the title bar's button. Each step waits for what it should bring about, and for nothing else to be open
// that could take its keys; it gives up only at a deadline that a machine busy with other work stays well within.

#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QtTest/qtestsystem.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kStartMs = 90'000; // For the program to start and show its photographs on a loaded machine.
constexpr int kStepMs = 30'000;  // For one key or click to show its effect.
constexpr int kTries = 3;

const QString kNeutralTitle = "Orvella Velumine 7 | Default | Factory Default";

/// What an xdotool command printed; empty when it failed.
QString Xdo(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    const bool ran =
        process.waitForFinished(kStepMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ran ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

/// The first window on the screen whose title matches; empty when there is none.
QString WindowNamed(const QString& pattern)
{
    return Xdo({"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
}

QString WaitForWindow(const QString& pattern, int milliseconds = kStepMs)
{
    QString window;
    return QTest::qWaitFor([&] { return !(window = WindowNamed(pattern)).isEmpty(); }, milliseconds) ? window
                                                                                                     : QString();
}

QString Title(const QString& window)
{
    return Xdo({"getwindowname", window});
}

int Width(const QString& window)
{
    for (const QString& line : Xdo({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("WIDTH="))
            return line.mid(6).toInt();
    }
    return 0;
}

int Height(const QString& window)
{
    for (const QString& line : Xdo({"getwindowgeometry", "--shell", window}).split('\n')) {
        if (line.startsWith("HEIGHT="))
            return line.mid(7).toInt();
    }
    return 0;
}

void Keys(const QStringList& keys)
{
    Xdo(QStringList{"key", "--clearmodifiers"} + keys);
}

/// A click at a place of the window, measured from the top-left corner of its content; above it lies the title bar.
void Click(const QString& window, int x, int y)
{
    Xdo({"mousemove", "--window", window, QString::number(x), QString::number(y), "click", "1"});
}

/// Saturated pixels, as a photograph has them and the program's own dark grey frame does not.
qsizetype ColourfulPixels(const QImage& image, QRect area)
{
    qsizetype count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            count += std::max({r, g, b}) - std::min({r, g, b}) > 60;
        }
    }
    return count;
}

enum class Quit { CtrlQ, FileMenu, TitleBarButton };

class ShippedWindowTest : public testing::Test {
protected:
    ShippedWindowTest()
    {
        Pref::AnalyticsEnabled.Set(false); // Nobody is asked about usage reports.
        // Started first and waited for, so that it frames the program's window from the start, as a desktop does.
        m_windowManager.start("openbox", QStringList());
        for (int round = 0; round < 300 && !m_display.HasWindowManager(); ++round)
            std::this_thread::sleep_for(100ms);
        WritePhotograph("photos/a.jpg", {640, 480});
        WritePhotograph("photos/b.jpg", {480, 640});
    }

    ~ShippedWindowTest() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
        m_windowManager.kill();
        m_windowManager.waitForFinished();
        qputenv("DISPLAY", m_ownDisplay);
    }

    /// Starts the program on the photographs' folder and waits for its window. Empty when none came.
    QString Start()
    {
        m_program.setProcessEnvironment(ProgramEnvironment());
        m_program.start(BuildPath("bin/velumine"), {HomePath("photos")});
        m_window = WaitForWindow("^Orvella Velumine 7 ", kStartMs);
        return m_window;
    }

    /// The title once it has settled to something other than `before`.
    QString TitleAfter(const QString& before) const
    {
        QString title;
        return QTest::qWaitFor([&] { return (title = Title(m_window)) != before && !title.isEmpty(); }, kStepMs)
                   ? title
                   : before;
    }

    /// Exports the selected photograph as the dialog proposes: to the desktop folder. True once the file is there.
    bool Export() const
    {
        const QDir desktop(HomePath("Desktop"));
        QString dialog;
        // The first photograph is selected once the browser has it; until then there is nothing to export.
        const bool asked = QTest::qWaitFor(
            [&] {
                Xdo({"windowactivate", "--sync", m_window});
                Keys({"ctrl+shift+e"});
                return !(dialog = WaitForWindow("^Export To Folder$", 5000)).isEmpty();
            },
            kStartMs);
        if (!asked)
            return false;
        Xdo({"windowactivate", "--sync", dialog});
        Keys({"Return"});
        // Written, and the export over: its progress goes away only after its last file.
        const bool written = QTest::qWaitFor([&] { return !desktop.entryList(QDir::Files).isEmpty(); }, kStepMs);
        const bool ended = WaitUntilAlone();
        for (const QString& file : desktop.entryList(QDir::Files))
            QFile::remove(desktop.filePath(file));
        return written && ended;
    }

    /// The program's windows on the screen: its main window, and any dialog, menu or progress that it shows.
    QStringList ShownWindows() const
    {
        return Xdo({"search", "--onlyvisible", "--pid", QString::number(m_program.processId())})
            .split('\n', Qt::SkipEmptyParts);
    }

    /// Waits until the main window is all that the program shows, so that the next key reaches it. False when
    /// something else stayed open.
    bool WaitUntilAlone() const
    {
        return QTest::qWaitFor([&] { return ShownWindows() == QStringList(m_window); }, kStepMs);
    }

    /// Waits until the program has ended, or has begun to: its main window has gone from the screen.
    bool WaitForTheEnd()
    {
        const bool going = QTest::qWaitFor(
            [&] { return m_program.state() == QProcess::NotRunning || !ShownWindows().contains(m_window); }, kStepMs);
        return going && (m_program.state() == QProcess::NotRunning || m_program.waitForFinished(kStartMs));
    }

    /// Ends the run the given way. True once the program has ended.
    bool QuitBy(Quit way)
    {
        for (int round = 0; round < kTries && m_program.state() != QProcess::NotRunning; ++round) {
            WaitUntilAlone();
            Xdo({"windowactivate", "--sync", m_window});
            switch (way) {
            case Quit::CtrlQ:
                Keys({"ctrl+q"});
                break;
            case Quit::FileMenu: {
                // The menu is a window of the program's own; on a busy machine it may take a while to come. Its last
                // entry, below the line, is "Quit".
                const QStringList before = ShownWindows();
                Click(m_window, 12, 10); // "File", at the left end of the menu bar.
                QString menu;
                if (QTest::qWaitFor(
                        [&] {
                            for (const QString& window : ShownWindows())
                                menu = before.contains(window) ? menu : window;
                            return !menu.isEmpty();
                        },
                        kStepMs))
                    Click(menu, Width(menu) / 2, Height(menu) - 12);
                else
                    Keys({"Escape"});
                break;
            }
            case Quit::TitleBarButton:
                Click(m_window, Width(m_window) - 10, -10);
                break;
            }
            WaitForTheEnd();
        }
        return m_program.state() == QProcess::NotRunning && m_program.exitStatus() == QProcess::NormalExit;
    }

    /// How the program ended, or that it has not, with what it wrote on standard error.
    QString HowItEnded()
    {
        const QString errors = QString::fromLocal8Bit(m_program.readAllStandardError());
        if (m_program.state() != QProcess::NotRunning)
            return "still running\n" + errors;
        return QString("%1 %2\n")
                   .arg(m_program.exitStatus() == QProcess::NormalExit ? "exit code" : "killed by signal")
                   .arg(m_program.exitCode()) +
               errors;
    }

    static QStringList RecentPresets()
    {
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    "/Orvella/Velumine 7/Velumine/Recently Used")
            .entryList({"*.f1s"}, QDir::Files);
    }

    const QByteArray m_ownDisplay = qgetenv("DISPLAY");
    const VirtualDisplay m_display;
    QProcess m_windowManager;
    QProcess m_program;
    QString m_window;
};

TEST_F(ShippedWindowTest, EveryWayOfQuittingAfterAnExportKeepsTheLookAmongTheRecentOnes)
{
    const std::pair<Quit, const char*> ways[] = {
        {Quit::CtrlQ, "Ctrl+Q"}, {Quit::FileMenu, "File > Quit"}, {Quit::TitleBarButton, "the title bar's button"}};
    int runs = 0;
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(Start().isEmpty());
        ASSERT_TRUE(Export());
        ASSERT_TRUE(QuitBy(way)) << HowItEnded().toStdString();
        EXPECT_EQ(RecentPresets().size(), ++runs);
        // The presets are named by the second: the next run's comes in a later one.
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > second; }));
    }

    // The presets panel lies at the left; its "Recent" tab in the row below its title.
    ASSERT_FALSE(Start().isEmpty());
    const QRect presets(15, 75, 235, 400);
    qsizetype shown = 0;
    bool thumbnails = false;
    for (int round = 0; round < kTries && !thumbnails; ++round) {
        Click(m_window, 278, 63);
        thumbnails = QTest::qWaitFor(
            [&] {
                std::this_thread::sleep_for(200ms);
                shown = ColourfulPixels(m_display.Screenshot(m_window.toUInt()), presets);
                // Three thumbnails of about 130 x 100 pixels, red and blue as the photograph, not grey boxes.
                return shown > 30'000;
            },
            kStepMs);
    }
    EXPECT_TRUE(thumbnails) << shown << " colourful pixels";
    EXPECT_TRUE(QuitBy(Quit::CtrlQ)) << HowItEnded().toStdString();
}

TEST_F(ShippedWindowTest, ALookSavedAsAPresetIsUnmodifiedWhenItsPhotographIsChosenAgainAndAfterARestart)
{
    ASSERT_FALSE(Start().isEmpty());
    ASSERT_EQ(TitleAfter({}), kNeutralTitle);

    // The next preset of the browser, then the mode buttons of the Basic panel, at the right of the window.
    QString title = kNeutralTitle;
    for (int round = 0; round < kTries && title == kNeutralTitle; ++round) {
        Xdo({"windowactivate", "--sync", m_window});
        Keys({"period"});
        title = TitleAfter(kNeutralTitle);
    }
    ASSERT_NE(title, kNeutralTitle);
    for (const int fromRight : {226, 146}) {
        if (!title.endsWith(" (modified)")) {
            Click(m_window, Width(m_window) - fromRight, 340);
            title = TitleAfter(title);
        }
    }
    ASSERT_TRUE(title.endsWith(" (modified)")) << title.toStdString();

    Keys({"ctrl+s"});
    const QString dialog = WaitForWindow("^Save Preset$");
    ASSERT_FALSE(dialog.isEmpty());
    // What is typed goes to the dialog once it has the keyboard.
    Xdo({"windowactivate", "--sync", dialog});
    Xdo({"type", "--delay", "20", "Bridge Blur"});
    Keys({"Tab", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "20", "Session"});
    Keys({"Return"});
    const QString saved = "Orvella Velumine 7 | Session | Bridge Blur";
    ASSERT_EQ(TitleAfter(title), saved);

    Xdo({"windowactivate", "--sync", m_window});
    Keys({"Right"});
    ASSERT_EQ(TitleAfter(saved), kNeutralTitle);
    Keys({"Left"});
    EXPECT_EQ(TitleAfter(kNeutralTitle), saved);

    ASSERT_TRUE(QuitBy(Quit::CtrlQ)) << HowItEnded().toStdString();
    ASSERT_FALSE(Start().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Title(m_window) == saved; }, kStartMs)) << Title(m_window).toStdString();
    EXPECT_TRUE(QuitBy(Quit::CtrlQ)) << HowItEnded().toStdString();
}

} // namespace
