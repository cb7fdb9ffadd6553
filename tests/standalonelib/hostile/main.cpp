// Runs the program as the server of a hostile plug-in many times over, with random records, and sums up how it fared:
//   hostile_link PROGRAM [RUNS] [SEED] [PEER_LIFE_MS]
// Each run has a home of its own and no display. A run fails when the server outlives the peer by more than the
// bound, ends without a reason, or leaves a file or semaphore of its link behind.

#include "standalonelib/hostile/HostilePeer.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTextStream>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The longest that a server may live on after its peer. It is below the 60 seconds of patience
// that each run gets, so a server that ends after 30 seconds is counted as a fault with its time
// measured, rather than killed at the bound with its time unknown.
constexpr auto kBound = 22s;

/// The server's reason, as it gave it on standard error: the text after the program's name.
QString ReasonOf(const QString& errors)
{
    // Takes the first line that begins with "Velumine" and has a ": " in it, and passes over the
    // others. In "Velumine: No link" the colon is at 8, so the reason starts at 10. Without such a
    // line the reason is empty.
    for (const QString& line : errors.split('\n', Qt::SkipEmptyParts)) {
        if (const int colon = line.indexOf(": "); line.startsWith("Velumine") && colon > 0)
            return line.mid(colon + 2);
    }
    return {};
}

// Sorts its own copy and picks by index, without interpolation. Of four values, 0.5 takes index 2;
// 1 would give 4, one past the end, and is held to 3.
qint64 Percentile(std::vector<qint64> values, double fraction)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: hostile_link PROGRAM [RUNS] [SEED] [PEER_LIFE_MS]\n";
        return 2;
    }
    const QString program = arguments[1];
    const int runs = arguments.value(2, "1000").toInt();
    const unsigned seed = arguments.value(3, "1").toUInt();
    const auto peerLife = std::chrono::milliseconds(arguments.value(4, "1500").toInt());

    const TestHome home;
    // "../outside" is among the names that the records carry, and a file here is taken as a sign
    // that one of them was followed.
    const QString outside = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("outside");
    auto environment = QProcessEnvironment::systemEnvironment();
    // Where LeakSanitizer is built into the program, its report would mix with the standard error
    // and the exit code that the runs are judged by.
    environment.insert("LSAN_OPTIONS", "detect_leaks=0");

    // One generator serves all the runs, so run 37 gets the same records again only with the same
    // seed and with all the runs before it.
    std::mt19937 random(seed);
    QMap<QString, int> reasons;
    std::vector<qint64> afterRecords, afterPeer;
    int started = 0, refused = 0, quit = 0, outlived = 0, failures = 0;
    QTextStream out(stdout);
    for (int run = 0; run < runs; ++run) {
        const std::vector<RawRecord> records = MakeRandomSequence(random);
        const HostileRun result = RunHostilePeer(program, records, peerLife, environment, 60s);
        started += result.started;
        const QString reason = ReasonOf(result.errors);
        // A server that ends first has either quit, with 0, or refused, with any other code.
        // Neither is a failure by itself.
        if (result.endedWhilePeerLived) {
            afterRecords.push_back(result.afterRecords.count());
            if (result.exitCode == 0)
                ++quit;
            else
                ++refused, ++reasons["while the peer lived: " + (reason.isEmpty() ? "(none)" : reason)];
        } else {
            ++outlived;
            afterPeer.push_back(result.afterPeer.count());
            ++reasons["after the peer's death: " + (reason.isEmpty() ? "(none)" : reason)];
        }

        QStringList faults;
        if (!result.started)
            faults << "did not answer the first ping";
        // `afterPeer` stays zero when the server ended first, so the bound bears only on servers
        // that outlived the peer.
        if (!result.ended || result.afterPeer > kBound)
            faults << QString("outlived the peer by %1 ms").arg(result.afterPeer.count());
        if (result.endedWhilePeerLived && result.exitCode != 0 && reason.isEmpty())
            faults << QString("ended with %1 and no reason").arg(result.exitCode);
        if (result.exitCode > 128)
            faults << QString("ended by signal %1").arg(result.exitCode - 128);
        if (!result.leftovers.isEmpty())
            faults << "left " + result.leftovers.join(' ');
        if (QFile::exists(outside))
            faults << "wrote outside the link's folder";
        if (!faults.isEmpty()) {
            ++failures;
            // Qt::endl flushes, so that a failure shows at once during a long run.
            out << "run " << run << " (" << records.size() << " records): " << faults.join("; ") << '\n'
                << result.errors << Qt::endl;
        }
    }

    out << "runs " << runs << ", seed " << seed << ", started " << started << ", failed " << failures << '\n'
        << "refused while the peer lived " << refused << ", quit on its request " << quit
        << ", still serving when it died " << outlived << '\n'
        << "ms from the last record to the end: median " << Percentile(afterRecords, 0.5) << ", 99% "
        << Percentile(afterRecords, 0.99) << ", max " << Percentile(afterRecords, 1) << '\n'
        << "ms from the peer's death to the end: median " << Percentile(afterPeer, 0.5) << ", 99% "
        << Percentile(afterPeer, 0.99) << ", max " << Percentile(afterPeer, 1) << '\n'
        << "reasons:\n";
    // QMap keeps its keys sorted, so reports of different runs can be compared line by line.
    for (auto reason = reasons.cbegin(); reason != reasons.cend(); ++reason)
        out << "  " << reason.value() << "  " << reason.key() << '\n';
    return failures == 0 ? 0 : 1;
}
