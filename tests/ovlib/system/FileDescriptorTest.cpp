#include "ovlib/system/FileDescriptor.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

bool IsOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

std::atomic<int> g_interruptions = 0;

void CountInterruption(int)
{
    ++g_interruptions;
}

/// Interrupts a thread that waits in a call to the system: its handler is installed without SA_RESTART, so that the
/// call ends with EINTR, or with what it has moved so far, as it would in a program that handles signals so.
class Interrupter {
public:
    Interrupter()
    {
        struct sigaction action {};
        action.sa_handler = CountInterruption;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGUSR1, &action, &m_previous);
    }
    ~Interrupter() { ::sigaction(SIGUSR1, &m_previous, nullptr); }
    Interrupter(const Interrupter&) = delete;
    Interrupter& operator=(const Interrupter&) = delete;

    /// Waits until the thread sleeps in the system, then signals it, `times` times over. Fails when the thread has
    /// ended meanwhile.
    static void Interrupt(std::thread& thread, const std::atomic<pid_t>& id, int times)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(WaitUntilAsleep(id)) << "the thread ended after " << i << " signals";
            const int before = g_interruptions;
            ::pthread_kill(thread.native_handle(), SIGUSR1);
            while (g_interruptions == before)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    /// Whether the thread came to sleep in the system; false once it has ended.
    static bool WaitUntilAsleep(const std::atomic<pid_t>& id)
    {
        for (;; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
            const pid_t thread = id;
            if (thread == 0)
                continue;
            std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/stat");
            const std::string line(std::istreambuf_iterator<char>(status), {});
            // The state follows the name, which is in brackets.
            const auto end = line.rfind(')');
            if (end == std::string::npos)
                return false;
            if (line.substr(end + 2, 1) == "S")
                return true;
        }
    }

    struct sigaction m_previous {};
};

struct Pipe {
    Pipe()
    {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        reading.Reset(ends[0]);
        writing.Reset(ends[1]);
    }

    std::size_t Capacity() const { return std::size_t(std::max(::fcntl(writing.Get(), F_GETPIPE_SZ), 0)); }

    FileDescriptor reading;
    FileDescriptor writing;
};

std::vector<std::byte> Pattern(std::size_t size)
{
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::byte>(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST(FileDescriptor, ClosesWhatItOwnsOnceAndNothingItGaveUp)
{
    const int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(first, 0);
    {
        FileDescriptor owner(first);
        const FileDescriptor moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.Get(), first);
        owner.Reset();
        EXPECT_TRUE(IsOpen(first)) << "closed by an owner that had given it on";
    }
    EXPECT_FALSE(IsOpen(first));

    FileDescriptor owner(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    FileDescriptor other(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int replaced = owner.Get();
    const int taken = other.Get();
    owner = std::move(other);
    EXPECT_FALSE(IsOpen(replaced));
    EXPECT_EQ(owner.Get(), taken);

    const int released = owner.Release();
    EXPECT_FALSE(owner);
    EXPECT_TRUE(IsOpen(released));
    FileDescriptor again(released);
    EXPECT_EQ(again.Close(), 0);
    EXPECT_FALSE(IsOpen(released));
    EXPECT_EQ(again.Close(), 0) << "nothing left to close";

    // A number that names no open file is reported as such.
    EXPECT_EQ(FileDescriptor(released).Close(), EBADF);
}

TEST(FileDescriptor, FullTransfersStopOnlyAtTheEndOfTheFileOrWithTheSystemsError)
{
    const QString path = HomePath("ten");
    WriteFile(path, "0123456789");
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    std::vector<std::byte> bytes(16);

    const TransferResult fromOffset = ReadFull(file.Get(), bytes, 4);
    EXPECT_EQ(fromOffset.count, 6U);
    EXPECT_EQ(fromOffset.error, 0);
    EXPECT_EQ(static_cast<char>(bytes[0]), '4');
    const TransferResult fromStart = ReadFull(file.Get(), bytes);
    EXPECT_EQ(fromStart.count, 10U) << "a read at an offset leaves the position where it was";
    EXPECT_EQ(static_cast<char>(bytes[0]), '0');
    EXPECT_EQ(ReadFull(file.Get(), bytes).count, 0U);

    const FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    EXPECT_EQ(WriteFull(full.Get(), bytes), ENOSPC);
    const TransferResult unreadable = ReadFull(full.Get(), bytes);
    EXPECT_EQ(unreadable.error, EBADF);
    EXPECT_EQ(unreadable.count, 0U);
    EXPECT_EQ(WriteFull(file.Get(), bytes), EBADF);
}

TEST(FileDescriptor, AFullWriteAndReadThroughAPipeOutlastSignalsThatInterruptThem)
{
    const Interrupter interrupter;
    {
        // Without a full read's help a waiting read ends with EINTR: the signals do interrupt.
        const Pipe pipe;
        std::atomic<pid_t> id = 0;
        ssize_t count = 0;
        int error = 0;
        std::byte byte{};
        std::thread plain([&] {
            id = ::gettid();
            count = ::read(pipe.reading.Get(), &byte, 1);
            error = errno;
        });
        Interrupter::Interrupt(plain, id, 1);
        plain.join();
        ASSERT_EQ(count, -1);
        ASSERT_EQ(error, EINTR);
    }
    {
        // The write fills the pipe and then waits for room, which comes only once the signals are over.
        Pipe pipe;
        ASSERT_GT(pipe.Capacity(), 0U);
        const std::vector<std::byte> payload = Pattern(pipe.Capacity() * 5 + 1234);
        std::atomic<pid_t> id = 0;
        int error = -1;
        std::thread writer([&] {
            id = ::gettid();
            error = WriteFull(pipe.writing.Get(), payload);
            pipe.writing.Reset();
        });
        Interrupter::Interrupt(writer, id, 4);
        std::vector<std::byte> received(payload.size() + 1);
        const TransferResult read = ReadFull(pipe.reading.Get(), received);
        writer.join();
        EXPECT_EQ(error, 0);
        EXPECT_EQ(read.error, 0);
        EXPECT_EQ(read.count, payload.size());
        received.resize(read.count);
        EXPECT_TRUE(received == payload) << "bytes lost or repeated across an interruption";
    }
    {
        // The read waits on the empty pipe, and takes what comes in pieces until it has all.
        const Pipe pipe;
        const std::vector<std::byte> payload = Pattern(pipe.Capacity() / 2);
        std::atomic<pid_t> id = 0;
        std::vector<std::byte> received(payload.size());
        TransferResult read{0, -1};
        std::thread reader([&] {
            id = ::gettid();
            read = ReadFull(pipe.reading.Get(), received);
        });
        Interrupter::Interrupt(reader, id, 4);
        EXPECT_EQ(WriteFull(pipe.writing.Get(), std::span(payload).first(100)), 0);
        Interrupter::Interrupt(reader, id, 2);
        EXPECT_EQ(WriteFull(pipe.writing.Get(), std::span(payload).subspan(100)), 0);
        reader.join();
        EXPECT_EQ(read.error, 0);
        EXPECT_EQ(read.count, payload.size());
        EXPECT_TRUE(received == payload);
    }
}
