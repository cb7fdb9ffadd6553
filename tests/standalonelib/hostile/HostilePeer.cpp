/*
 * Builds records for the link between a plug-in and its server, and plays a plug-in that sends
 * them, to see how the server takes them. MakeRandomSequence draws its records through
 * PlausibleRecord and RandomRecord from the caller's generator, so a seed fixes the sequence.
 * RunHostilePeer forks a peer, which spawns the server, sends the records and then idles; the peer
 * reports over a pipe, first a Launch and then one letter for each stage. The parent watches the
 * server's process, kills the peer, watches again, and gathers exit code, error text and leftover
 * files before it removes the queues.
 */
#include "standalonelib/hostile/HostilePeer.h"

#include "ipclib/IPCMemoryBuffer.h"
#include "ipclib/ServerProxy.h"

#include <QDir>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

/// Names that lead out of the link's folder, or nowhere.
const char* const kHostileNames[] = {"../outside", "/tmp/outside", "..", ".", "a/b", "In123456789 0", "SetParams\n"};

// Copies the record's memory as it lies into `size` bytes. A size above the record's leaves zeros
// behind it and a smaller one cuts it off: for a record of 8 bytes, 100 gives the 8 and 92 zeros,
// and 4 gives the first half.
template <typename Record>
RawRecord BytesOf(const Record& record, std::size_t size = sizeof(Record))
{
    RawRecord bytes(size);
    std::memcpy(bytes.data(), &record, std::min(size, sizeof(Record)));
    return bytes;
}

// Fills a name field in one of four equally likely ways: a name from kHostileNames, a field
// without a terminator, a well-formed name with a number from 0 to 999, or bytes of any value,
// which may hold a terminator anywhere or nowhere.
template <std::size_t N>
void SetName(WireText<N>& field, std::mt19937& random)
{
    switch (random() % 4) {
    case 0:
        field.Set(kHostileNames[random() % std::size(kHostileNames)]);
        break;
    case 1:
        field.bytes.fill('A'); // Unterminated.
        break;
    case 2:
        field.Set("SetParams" + std::to_string(random() % 1000));
        break;
    default:
        for (char& c : field.bytes)
            c = static_cast<char>(random());
    }
}

// Half the time two zeros and two numbers from 1 to 70, a small area; otherwise four numbers from
// the full range, which as int may be negative, in the wrong order, or so far apart that their
// difference overflows.
WireRect SomeRect(std::mt19937& random)
{
    if (random() % 2)
        return {0, static_cast<int>(random() % 70) + 1, 0, static_cast<int>(random() % 70) + 1};
    return {static_cast<int>(random()), static_cast<int>(random()), static_cast<int>(random()),
            static_cast<int>(random())};
}

template <typename Record>
Record Scrambled(std::mt19937& random)
{
    Record record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    // Starts past msgBase, so that the selector in it stays and the bytes still pass for this type
    // of record; only the fields behind it are random.
    for (std::size_t i = sizeof(msgBase); i < sizeof(Record); ++i)
        bytes[i] = static_cast<unsigned char>(random());
    return record;
}

/// A record that a plug-in might well send, with fields that make sense.
RawRecord PlausibleRecord(std::mt19937& random)
{
    // Images have two of the ten values and pings have 8 and 9, so these two come twice as often
    // as each of the other kinds.
    switch (random() % 10) {
    case 0: {
        msgSendEnvironment environment;
        environment.newLayerOutputAvailable = random() % 2;
        environment.playedBackInAction = random() % 2;
        environment.hasStoredParameters = random() % 2;
        return BytesOf(environment);
    }
    case 1:
    case 2: {
        msgSendOneImage image;
        image.bytesPerChannel = random() % 2 ? 1 : 2;
        image.hasMask = random() % 2;
        // Sides from 1 to 64, with document and selection equal to the layer, so that the three
        // areas agree with each other.
        image.layerArea = {0, static_cast<int>(random() % 64) + 1, 0, static_cast<int>(random() % 64) + 1};
        image.documentArea = image.layerArea;
        image.selectionBounds = image.layerArea;
        image.layout = random() % 2 ? WireLayout{3, 3, 0} : WireLayout{1, 1, 0};
        image.layout.hasAlpha = random() % 2;
        if (random() % 4 == 0)
            image.selector = msgBase::SendOneImageAttached;
        return BytesOf(image);
    }
    case 3: {
        static constexpr msgBase::enSelector kPlain[] = {msgBase::ShowUI,
                                                         msgBase::HideUI,
                                                         msgBase::BringToFront,
                                                         msgBase::RenderAll,
                                                         msgBase::GetParametersSize,
                                                         msgBase::GetNewLayerParameters};
        return BytesOf(msgBase{kPlain[random() % std::size(kPlain)]});
    }
    case 4: {
        msgApplyingInNewLayer applying;
        applying.applying = random() % 2;
        return BytesOf(applying);
    }
    case 5: {
        msgDetaching detaching;
        // Gives -1, 0, 1 or 2, so that a negative time is tried as well. The cast comes before the
        // subtraction, because 0 - 1 in the generator's unsigned type would wrap round to a huge
        // number.
        detaching.seconds = static_cast<int>(random() % 4) - 1;
        return BytesOf(detaching);
    }
    case 6:
        return BytesOf(msgProgressAndAbort{});
    case 7:
        return BytesOf(msgWriteOutputPixelsResponse(random() % 2 ? 0 : -1));
    default:
        return BytesOf(msgPing{});
    }
}

// One draw from 24 values picks the kind, and a kind with more case labels comes more often: pings
// have 0 and 15 to 17, so 4 in 24, while each kind of MakeBadRecord has 2 in 24.
RawRecord RandomRecord(std::mt19937& random)
{
    // Mostly records that a plug-in sends, so that sequences get far; now and then one that none would.
    switch (random() % 24) {
    case 0:
    case 15:
    case 16:
    case 17:
        return BytesOf(msgPing{});
    case 1:
        return BytesOf(Scrambled<msgSendEnvironment>(random));
    case 2:
    case 3: {
        auto image = Scrambled<msgSendOneImage>(random);
        if (random() % 4)
            image.profileBufferName.Set("");
        else
            SetName(image.profileBufferName, random);
        // Half of the scrambled images get a depth from 0 to 2, a rectangle from SomeRect, and 1
        // or 3 in the layout, values that bytes drawn at random would seldom hit together.
        if (random() % 2) {
            image.bytesPerChannel = static_cast<std::uint8_t>(random() % 3);
            image.layerArea = SomeRect(random);
            image.layout = {static_cast<std::uint8_t>(random() % 2 ? 3 : 1),
                            static_cast<std::uint8_t>(random() % 2 ? 3 : 1), static_cast<std::uint8_t>(random() % 2)};
        }
        if (random() % 3 == 0)
            image.selector = msgBase::SendOneImageAttached;
        return BytesOf(image);
    }
    case 4: {
        msgSetParameters parameters;
        SetName(parameters.bufferName, random);
        return BytesOf(parameters);
    }
    case 5: {
        msgGetParameters parameters;
        SetName(parameters.bufferName, random);
        return BytesOf(parameters);
    }
    case 6: {
        // Unlike the list in PlausibleRecord, this one holds Quit, so a sequence may ask the
        // server to end while more records are still to come.
        static constexpr msgBase::enSelector kPlain[] = {msgBase::ShowUI,
                                                         msgBase::HideUI,
                                                         msgBase::BringToFront,
                                                         msgBase::RenderAll,
                                                         msgBase::GetParametersSize,
                                                         msgBase::GetNewLayerParameters,
                                                         msgBase::Quit};
        return BytesOf(msgBase{kPlain[random() % std::size(kPlain)]});
    }
    case 7:
        return BytesOf(Scrambled<msgApplyingInNewLayer>(random));
    case 8: {
        msgDetaching detaching;
        detaching.seconds = static_cast<int>(random() % 3) - 1;
        return BytesOf(detaching);
    }
    case 9:
        return BytesOf(Scrambled<msgProgressAndAbort>(random));
    case 10:
        return BytesOf(msgWriteOutputPixelsResponse(static_cast<int>(random())));
    case 11:
    case 18: {
        // What only the application sends, and replies that nobody asked for.
        msgBase record{static_cast<msgBase::enSelector>(
            std::array{1, 5, 6, 11, 13, 15, 16, 17, 18, 19, 20, 29, 30, 31, 32, 33, 34, 35}[random() % 18])};
        // From 4 to 203 bytes, drawn without regard to the selector: the base record with zeros
        // behind it.
        return BytesOf(record, 4 + random() % 200);
    }
    case 12:
    case 19:
        return MakeBadRecord(BadRecord::UnknownSelector, random);
    case 13:
    case 20:
        return MakeBadRecord(BadRecord::NameOutsideTheFolder, random);
    case 14:
    case 21:
        return MakeBadRecord(BadRecord::UnterminatedName, random);
    default:
        return MakeBadRecord(BadRecord::RandomBytes, random);
    }
}

/// Whether the process has ended; it is reaped when it is ours to reap.
bool HasEnded(pid_t process, int& exitCode)
{
    // While the peer lives, the server is the peer's child and waitpid fails here, so the answer
    // comes from /proc. Once the peer is dead the server is ours, and its status can be fetched,
    // but only once. A later call finds no such process in /proc and says true again, with
    // `exitCode` left as it was.
    int status = 0;
    if (const pid_t reaped = waitpid(process, &status, WNOHANG); reaped == process) {
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }
    QFile file(QString("/proc/%1/stat").arg(process));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = file.readAll();
    // The process name stands in parentheses and may hold parentheses and spaces itself, so the
    // last closing one counts. In "42 (velumine) Z 1", `nameEnd` is 12 and the state is at 14. A
    // zombie, Z, has ended and only waits to be reaped.
    const int nameEnd = line.lastIndexOf(") ");
    return nameEnd < 0 || line[nameEnd + 2] == 'Z' || line[nameEnd + 2] == 'X';
}

/// Reads exactly `size` bytes unless `deadline` passes first.
bool ReadFromPeer(int pipe, void* data, std::size_t size, Clock::time_point deadline)
{
    auto* bytes = static_cast<char*>(data);
    for (std::size_t done = 0; done < size;) {
        pollfd ready{pipe, POLLIN, 0};
        // Worked out anew in each round, so that data arriving in small pieces cannot stretch the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0)
            return false;
        // Zero bytes mean that the write end is closed, as it is once the peer has died; waiting
        // longer would bring nothing.
        const ssize_t count = read(pipe, bytes + done, size - done);
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// The first thing on the pipe, sent as raw memory. Both ends are copies of one process, so they
// agree on its layout. `server` is 0 when the spawn failed.
struct Launch {
    pid_t server = 0;
    char name[16] = {};
};

/// The peer's side; it never returns.
[[noreturn]] void BeThePeer(int report, const QString& program, const std::vector<RawRecord>& records,
                            const QProcessEnvironment& environment, const QString& errorFile)
{
    try {
        // Never destroyed: a dying peer says no goodbye and tidies nothing.
        ServerProxy& link = *new ServerProxy;
        link.connect([&](const QStringList& arguments) -> int {
            std::vector<std::string> texts{program.toStdString()};
            for (const QString& argument : arguments)
                texts.push_back(argument.toStdString());
            std::vector<std::string> variables;
            for (const QString& variable : environment.toStringList())
                variables.push_back(variable.toStdString());
            // The pointers are taken only once `texts` and `variables` are complete, since a
            // vector that grows moves its strings and would leave the pointers dangling. Both
            // lists have to end in a null pointer.
            std::vector<char*> argv, envp;
            for (std::string& text : texts)
                argv.push_back(text.data());
            for (std::string& variable : variables)
                envp.push_back(variable.data());
            argv.push_back(nullptr);
            envp.push_back(nullptr);

            posix_spawn_file_actions_t files;
            posix_spawn_file_actions_init(&files);
            posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            const std::string errors = errorFile.toStdString();
            posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            pid_t server = 0;
            // posix_spawn does not search PATH, so `program` has to be a path.
            if (posix_spawn(&server, argv[0], &files, nullptr, argv.data(), envp.data()) != 0)
                server = 0;
            posix_spawn_file_actions_destroy(&files);

            Launch launch{server, {}};
            // `copy` writes no terminator. At most 15 of the 16 characters are filled, so the last
            // of the zeros that `name` starts with serves as one.
            link.serverName().copy(launch.name, sizeof launch.name - 1);
            // Reported from inside `connect`, before it returns, so that the parent knows which
            // process to watch and what to tidy even if the connection then fails.
            std::ignore = write(report, &launch, sizeof launch);
            return server;
        });
        // "S" says that `connect` has returned, and "F" that it or the sending threw.
        std::ignore = write(report, "S", 1);

        MessageQueue queue(Open_Only{}, link.requestQueueName(ProxyBase::processId()));
        for (const RawRecord& record : records) {
            if (!queue.timed_send(record, 10s))
                break; // Nobody reads any more.
        }
        // Sent after a timeout too, so "D" means that the sending is over, not that every record
        // went out.
        std::ignore = write(report, "D", 1);
    } catch (const std::exception&) {
        std::ignore = write(report, "F", 1);
    }
    // Keeps the process, and with it the link, in being until RunHostilePeer sends SIGKILL, which
    // runs no handler and no destructor.
    for (;;)
        pause();
}

/// The files and semaphores of the link named `serverName`: the server's and the peer's.
QStringList LeftoversOf(const std::string& serverName)
{
    QStringList found;
    // Every file name contains an empty text, so without this return a run that launched nothing
    // would claim all the files of both folders.
    if (serverName.empty())
        return found;
    const QString name = QString::fromStdString(serverName);
    const auto isLeftover = [&](const QString& file) { return file.contains(name); };
    for (const QString& file : QDir(QString::fromStdString(IPCGetSharedMemoryDir())).entryList(QDir::Files))
        if (isLeftover(file))
            found << file;
    for (const QString& file : QDir("/dev/shm").entryList(QDir::Files | QDir::System))
        if (isLeftover(file))
            found << "/dev/shm/" + file;
    return found;
}

} // namespace

RawRecord MakeBadRecord(BadRecord kind, std::mt19937& random)
{
    switch (kind) {
    case BadRecord::UnknownSelector: {
        const std::int32_t selectors[] = {26, 37, -1, 1000, INT32_MIN};
        return BytesOf(msgBase{static_cast<msgBase::enSelector>(selectors[random() % std::size(selectors)])});
    }
    case BadRecord::NameOutsideTheFolder: {
        msgSetParameters record;
        record.bufferName.Set(kHostileNames[random() % std::size(kHostileNames)]);
        return BytesOf(record);
    }
    case BadRecord::UnterminatedName: {
        msgSetParameters record;
        record.bufferName.bytes.fill('A');
        return BytesOf(record);
    }
    case BadRecord::RandomBytes:
        break;
    }
    // From 1 byte to a full slot, with nothing kept of any record, so that the selector is random
    // too.
    RawRecord bytes(1 + random() % ProxyChannel::kSlotSize);
    for (std::byte& byte : bytes)
        byte = static_cast<std::byte>(random());
    return bytes;
}

// Draws the share of bad records once for the sequence and then decides for each of its 1 to 12
// records. With 250, the draws from 0 to 249 out of 1000 go to RandomRecord, a quarter of them;
// with 0 none does, and with 1000 all do.
std::vector<RawRecord> MakeRandomSequence(std::mt19937& random)
{
    // Some runs are all plausible records in an odd order, some have a few bad ones among them, some many.
    const unsigned badInThousand = std::array{0u, 50u, 250u, 1000u}[random() % 4];
    std::vector<RawRecord> records(1 + random() % 12);
    for (RawRecord& record : records) {
        record = random() % 1000 < badInThousand ? RandomRecord(random) : PlausibleRecord(random);
        // Short records, and long ones whose tail is left from the slot's last message.
        if (random() % 8 == 0)
            record.resize(std::max<std::size_t>(1, random() % ProxyChannel::kSlotSize));
    }
    return records;
}

HostileRun RunHostilePeer(const QString& program, const std::vector<RawRecord>& records,
                          std::chrono::milliseconds peerLife, const QProcessEnvironment& environment,
                          std::chrono::milliseconds patience)
{
    // The server outlives its parent, the peer, and then comes to us to be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Atomic, so that runs in several threads get different numbers; the process number keeps
    // programs that run side by side apart.
    static std::atomic<int> runs = 0;
    const QString errorFile = QDir::temp().filePath(QString("hostile-server-%1-%2.err").arg(getpid()).arg(runs++));

    // Close-on-exec keeps the pipe out of the server. If the server held the write end as well,
    // the pipe would stay open after the peer's death, and the parent would sit out its deadline.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const pid_t peer = fork();
    if (peer == 0) {
        close(ends[0]);
        BeThePeer(ends[1], program, records, environment, errorFile);
    }
    // The parent's own copy of the write end has to go for the same reason.
    close(ends[1]);

    HostileRun run;
    Launch launch;
    char step = 0;
    // `launched` and `started` are kept apart, because a server that was spawned but did not
    // answer must still be watched, reaped and tidied after.
    const bool launched = ReadFromPeer(ends[0], &launch, sizeof launch, Clock::now() + 60s) && launch.server > 0;
    run.started = launched && ReadFromPeer(ends[0], &step, 1, Clock::now() + 60s) && step == 'S';
    // Waits for "D" or "F". Which of them comes makes no difference here, as it only marks the
    // moment from which `sent` counts.
    if (run.started)
        ReadFromPeer(ends[0], &step, 1, Clock::now() + 60s);
    close(ends[0]);

    const auto sent = Clock::now();
    while (launched && Clock::now() - sent < peerLife && !HasEnded(launch.server, run.exitCode))
        std::this_thread::sleep_for(5ms);
    // Asked afresh, because the loop may have ended on either condition. The exit code can still
    // be unknown when this is true, as the server is then the peer's zombie and not yet ours.
    run.endedWhilePeerLived = launched && HasEnded(launch.server, run.exitCode);
    if (run.endedWhilePeerLived)
        run.afterRecords = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);

    // The peer's death hands the server over to this process, and waiting for the peer makes sure
    // that this has happened before the server is waited for.
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    const auto killed = Clock::now();
    while (launched && Clock::now() - killed < patience && !HasEnded(launch.server, run.exitCode))
        std::this_thread::sleep_for(5ms);
    if (launched) {
        run.ended = HasEnded(launch.server, run.exitCode);
        if (!run.endedWhilePeerLived)
            run.afterPeer = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed);
        if (!run.ended)
            kill(launch.server, SIGKILL);
        // The server has ended or been killed by now, so the wait is short. It fetches the status
        // of a server that ended while the peer lived; where HasEnded has reaped it already,
        // waitpid fails and the code stays. A server killed just above gives 128 + 9 = 137.
        int status = 0;
        if (waitpid(launch.server, &status, 0) == launch.server)
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    QFile errors(errorFile);
    if (errors.open(QIODevice::ReadOnly))
        run.errors = QString::fromUtf8(errors.readAll());
    errors.remove();
    // However the server ended, and whether the peer outlived it, nothing of the link may remain.
    run.leftovers = LeftoversOf(launch.name);

    // Tidied here, so that the next run finds the folder as it was.
    for (const pid_t process : {peer, launch.server}) {
        // A queue's name is made of a prefix, the link's name and a process number, so both
        // processes are tried. LeftoversOf has to come first, or there would be nothing left for
        // it to report.
        for (const char* queue : {"ovipcreq", "ovipcrsp"})
            MessageQueue::Remove(queue + std::string(launch.name) + std::to_string(process));
    }
    return run;
}
