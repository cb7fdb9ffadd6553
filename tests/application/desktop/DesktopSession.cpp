#include "DesktopSession.h"

#include "support/Files.h"

#include <QElapsedTimer>
#include <QSettings>

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

/// For the program to start and fill its window on a loaded machine.
constexpr auto kStartPatience = 90s;
/// For one key to show its effect there.
constexpr auto kStepPatience = 30s;
constexpr int kQuitTries = 3;

} // namespace

DesktopSession::DesktopSession()
{
    // Nobody is asked about usage reports.
    QSettings().setValue("FilterDialog/AnalyticsEnabled", false);
    QSettings().sync();

    // Started first and waited for, so that it frames the program's window from the start, as a desktop does.
    m_windowManager.start("openbox", QStringList());
    WaitFor([this] { return m_display.HasWindowManager(); }, 30s);
}

DesktopSession::~DesktopSession()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

bool DesktopSession::Launch(const QStringList& arguments)
{
    m_window.clear();
    m_program.setWorkingDirectory(HomePath(""));
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(BuildPath("bin/velumine"), arguments);
    return WaitFor(
        [this] {
            m_window = Xdo({"search", "--onlyvisible", "--name", "Velumine 7"}).section('\n', 0, 0);
            return !Window().isNull();
        },
        kStartPatience);
}

bool DesktopSession::Quit()
{
    // The key reaches the main window only when nothing else of the program is open; a press that comes too early
    // is made again.
    const auto shown = [this] {
        return Xdo({"search", "--onlyvisible", "--pid", QString::number(m_program.processId())})
            .split('\n', Qt::SkipEmptyParts);
    };
    // Asked without an event loop, which would otherwise tell of the end.
    const auto running = [this] { return m_program.state() != QProcess::NotRunning && !m_program.waitForFinished(0); };
    for (int round = 0; round < kQuitTries && running(); ++round) {
        WaitFor([&] { return shown() == QStringList(m_window); }, kStepPatience);
        Key("ctrl+q");
        if (WaitFor([&] { return !running() || !shown().contains(m_window); }, kStepPatience))
            m_program.waitForFinished(int(std::chrono::milliseconds(kStartPatience).count()));
    }
    m_window.clear();
    return !running();
}

QImage DesktopSession::Window() const
{
    return m_window.isEmpty() ? QImage() : m_display.Screenshot(m_window.toUInt());
}

void DesktopSession::Click(QPoint point) const
{
    Xdo({"mousemove", "--window", m_window, QString::number(point.x()), QString::number(point.y()), "click", "1"});
}

void DesktopSession::Key(const QString& keys) const
{
    Xdo({"windowactivate", "--sync", m_window});
    Xdo({"key", "--clearmodifiers", keys});
}

bool DesktopSession::TypeInto(const QString& title, const QString& text) const
{
    QString window;
    if (!WaitFor([&] {
            return !(window = Xdo({"search", "--onlyvisible", "--name", title}).section('\n', 0, 0)).isEmpty();
        }))
        return false;
    Xdo({"windowactivate", "--sync", window});
    Xdo({"type", "--delay", "20", text});
    Xdo({"key", "--clearmodifiers", "Return"});
    return true;
}

bool DesktopSession::Shows(const QString& title, std::chrono::milliseconds patience) const
{
    return WaitFor([&] { return !Xdo({"search", "--onlyvisible", "--name", title}).isEmpty(); }, patience);
}

bool DesktopSession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > patience.count())
            return false;
        std::this_thread::sleep_for(200ms);
    }
    return true;
}

QString DesktopSession::Xdo(const QStringList& arguments) const
{
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(10'000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
