#include "ipclib/MessageQueue.h"

#include "ipclib/BlockView.h"
#include "support/Files.h"

#include <QDir>
#include <QFileInfo>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

/// Semaphores are shared with the tests that run beside this one.
const std::string kQueue = "testqueue" + std::to_string(getpid());

QString PathOf(const std::string& name)
{
    return QString::fromStdString(LinkFilePath(name));
}

QByteArray Words(std::initializer_list<std::int32_t> words)
{
    return {reinterpret_cast<const char*>(words.begin()), static_cast<int>(words.size() * 4)};
}

bool Send(MessageQueue& queue, int value, std::chrono::milliseconds timeout = 0ms)
{
    return queue.timed_send(std::as_bytes(std::span(&value, 1)), timeout);
}

int Receive(MessageQueue& queue, std::chrono::milliseconds timeout = 0ms)
{
    int value = -1;
    queue.timed_receive(std::as_writable_bytes(std::span(&value, 1)), timeout);
    return value;
}

int ModeOf(const QString& path)
{
    struct stat status {};
    lstat(qPrintable(path), &status);
    return status.st_mode & ACCESSPERMS;
}

/// The tests that plant a link or give the folder away put it back, so that the tests after them find it sound.
class LinkFolder : public testing::Test {
protected:
    ~LinkFolder() override
    {
        if (QFileInfo(m_folder).isSymLink())
            QFile::remove(m_folder);
        chown(qPrintable(m_folder), geteuid(), getegid());
        QDir().mkdir(m_folder);
        chmod(qPrintable(m_folder), S_IRWXU);
    }

    const QString m_folder = QString::fromStdString(IPCGetSharedMemoryDir());
};

} // namespace

TEST(MessageQueue, KeepsOrderAcrossTheWrapAndRefusesWhenFull)
{
    MessageQueue sender(Create_Only{}, kQueue, 10, 768);
    MessageQueue receiver(Open_Only{}, kQueue);
    EXPECT_EQ(ReadFile(PathOf(kQueue)), Words({7732, 10, 768, 0}) + QByteArray(7737 - 16, 0));

    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Send(sender, i));
    EXPECT_FALSE(Send(sender, 10, 20ms));

    const std::jthread producer([&] {
        for (int i = 10; i < 500; ++i)
            sender.send(std::as_bytes(std::span(&i, 1)));
    });
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(Receive(receiver, 10s), i);
    EXPECT_EQ(Receive(receiver, 20ms), -1);
}

TEST_F(LinkFolder, IsPrivateToTheUserAndGoesWithItsOwner)
{
    const QString semaphore = QString::fromStdString("/dev/shm/sem." + kQueue + "_mutex");
    const QString& folder = m_folder;
    MessageQueue(Create_Only{}, kQueue, 10, 768).setOwnership(false);
    EXPECT_EQ(ModeOf(folder), 0700);
    EXPECT_EQ(ModeOf(PathOf(kQueue)), 0600);
    EXPECT_EQ(ModeOf(semaphore), 0600);

    MessageQueue(Open_Only{}, kQueue).setOwnership(true);
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_FALSE(QFile::exists(semaphore));
    EXPECT_THAT([] { MessageQueue(Open_Only{}, kQueue); },
                testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("Cannot open mutex 2 ")));

    QDir().rmdir(folder);
    QFile::link(HomePath("."), folder);
    EXPECT_THROW(IPCGetSharedMemoryDir(), std::runtime_error);
}

TEST_F(LinkFolder, RefusesWhatAnotherUserOwns)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the administrator can give a file away";
    constexpr uid_t kSomebodyElse = 65534;
    const std::string semaphore = "/dev/shm/sem." + kQueue + "_mutex";
    const std::string folder = IPCGetSharedMemoryDir();
    {
        const MessageQueue owner(Create_Only{}, kQueue, 10, 768);
        ASSERT_EQ(chown(semaphore.c_str(), kSomebodyElse, kSomebodyElse), 0);
        EXPECT_THAT([] { MessageQueue(Open_Only{}, kQueue); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("Cannot open mutex 13 ")));
    }

    // A folder that somebody else made first is not used, whatever its mode.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(IPCGetSharedMemoryDir(), folder);
    EXPECT_EQ(ModeOf(QString::fromStdString(folder)), 0700);
    ASSERT_EQ(chown(folder.c_str(), kSomebodyElse, kSomebodyElse), 0);
    EXPECT_THROW(IPCGetSharedMemoryDir(), std::runtime_error);
    EXPECT_THROW(MessageQueue(Create_Only{}, kQueue, 10, 768), std::runtime_error);
}

TEST(MessageQueue, RefusesADamagedFile)
{
    const MessageQueue owner(Create_Only{}, kQueue, 10, 768);
    const QByteArray body(7737 - 16, 0);
    for (const QByteArray& header : {Words({9999, 10, 768, 0}), Words({-1, 10, 768, 0}), Words({7732, 11, 768, 0}),
                                     Words({7732, -10, -776, 0}), Words({4, 10, 768, 0}), Words({7732, 10, 768, 10}),
                                     Words({7732, 10, 768, -1}), Words({7732, INT32_MAX, INT32_MAX, 0})}) {
        WriteFile(PathOf(kQueue), header + body);
        EXPECT_THROW(
            {
                MessageQueue queue(Open_Only{}, kQueue);
                Receive(queue);
            },
            InterProcessException)
            << header.toHex().data();
    }
}

TEST(IPCMemoryBuffer, GrowsUnderANewName)
{
    IPCMemoryBuffer buffer("OutData", "16807", 100, true);
    buffer.Bytes()[99] = 7;
    EXPECT_EQ(IPCMemoryBuffer(Open_Only{}, "OutData168070").Bytes().back(), 7);
    EXPECT_FALSE(buffer.ResizeIfNeeded(100));

    EXPECT_TRUE(buffer.ResizeIfNeeded(101));
    EXPECT_EQ(ReadFile(PathOf("OutData168071")).size(), 106);
    EXPECT_FALSE(QFile::exists(PathOf("OutData168070")));
}

TEST(IPCMemoryBuffer, FollowsNoNameOutOfItsFolder)
{
    const QString precious = WriteFile(HomePath("precious"), Words({0, 0}));
    QFile::link(precious, PathOf("link"));
    for (const char* name : {"../home/precious", "", "link"})
        EXPECT_THROW(IPCMemoryBuffer(Open_Only{}, name), InterProcessException) << name;

    const IPCMemoryBuffer overLink("link", "", 100, false);
    EXPECT_EQ(ReadFile(precious), Words({0, 0}));

    WireText<4> unterminated{{'a', 'b', 'c', 'd'}};
    EXPECT_THROW(unterminated.BufferName(), InterProcessException);
}

TEST(BlockView, ExistsOnlyForBlocksThatFit)
{
    const IPCMemoryBuffer buffer("block", "", 600, false);
    const struct {
        IntRect block;
        int channels, depth, rowBytes;
        bool fits;
    } cases[] = {
        {{5, 5, 15, 15}, 3, 2, 0, true},
        {{5, 5, 15, 16}, 3, 2, 0, false},
        {{0, 0, 10, 10}, 3, 2, 62, false},
        {{0, 0, 10, 5}, 3, 2, 61, false},
        {{0, 0, 10, 5}, 3, 3, 0, false},
        {{0, 0, 10, 5}, 0, 1, 0, false},
        {{10, 0, 0, 5}, 3, 1, 0, false},
        {{0, 0, 1, 1}, INT_MAX, 1, 0, false},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 4, 4, -4, false},
    };
    for (const auto& c : cases) {
        const PixelOrganization layout(ColorModel::RGB, c.channels);
        EXPECT_EQ(ViewOfBlock(buffer, c.block, layout, c.depth, c.rowBytes).has_value(), c.fits) << &c - cases;
    }
}
