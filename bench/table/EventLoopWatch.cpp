// Preloaded into the application by the speed table's folder row. Once the event loop runs, it writes every message
// of the program to standard error behind the time it was sent and its category, and each time that the main thread's
// event loop was held up for longer than ever before in the run, so that the table can tell when each thumbnail was
// shown and how long the window stalled. Times are milliseconds of the monotonic clock, the one that the table starts
// its clock on.

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

/// The timer's period; a tick that comes later than this by more than the longest hold-up so far is reported.
constexpr int kTickMs = 5;

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Stamped(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    std::fprintf(stderr, "%.1f %s %s\n", Now(), context.category, qPrintable(message));
}

void Start()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kTickMs);
    // The first tick comes when the event loop first runs, once the window is built; the hold-ups count from there.
    QObject::connect(timer, &QTimer::timeout, [last = -1.0, longest = 0.0]() mutable {
        const double now = Now();
        // The program has set up its own message handler by now, which this one takes the place of.
        if (last < 0) {
            qInstallMessageHandler(Stamped);
            std::fprintf(stderr, "%.1f watch event loop running\n", now);
        } else if (const double held = now - last - kTickMs; held > longest) {
            longest = held;
            std::fprintf(stderr, "%.1f watch event loop held %.1f ms\n", now, held);
        }
        last = now;
    });
    timer->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
