// What the plug-in's side of the link hands the application, as the application takes it. The first byte picks:
//   0  the whole file of a message queue, which the application opens and empties;
//   1  records, each a 16-bit length and its bytes, sent through a sound queue and taken out again;
//   2  the file of a shared buffer, such as the one a parameter blob comes in.
// Every record that comes out is read as the application reads one of its selector. Refusals throw, as they do on
// the link, and end only that input.

#include "fuzz/FuzzSupport.h"
#include "ipclib/IPCMemoryBuffer.h"
#include "ipclib/MessageQueue.h"
#include "ipclib/ParameterBlob.h"
#include "ipclib/ProxyChannel.h"
#include "standalonelib/remote/RemoteImage.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <optional>

namespace {

constexpr char kQueueName[] = "fuzz_queue";
constexpr char kDamagedQueueName[] = "fuzz_damaged";
constexpr char kBufferName[] = "fuzz_buffer";
constexpr int kSlotCount = 4;
constexpr int kSlotSize = ProxyChannel::kSlotSize;

using Slot = std::array<std::byte, kSlotSize>;

std::optional<MessageQueue> g_queue;
std::optional<MessageQueue> g_damaged; ///< Its file is the input's; the queue itself is never used.
std::optional<IPCMemoryBuffer> g_buffer;

template <typename Record>
Record RecordIn(const Slot& slot)
{
    std::array<std::byte, sizeof(Record)> bytes;
    std::copy_n(slot.begin(), bytes.size(), bytes.begin());
    return std::bit_cast<Record>(bytes);
}

void TakeParameters(const WireText<32>& bufferName)
{
    const IPCMemoryBuffer buffer(Open_Only{}, bufferName.BufferName());
    UnflattenParameters(buffer.Bytes());
}

void Take(const Slot& slot)
{
    switch (RecordIn<msgBase>(slot).selector) {
    case msgBase::SendOneImage:
    case msgBase::SendOneImageAttached: {
        const auto record = RecordIn<msgSendOneImage>(slot);
        HostImageDescription::From(record);
        if (!record.profileBufferName.IsEmpty())
            IPCMemoryBuffer(Open_Only{}, record.profileBufferName.BufferName());
        break;
    }
    case msgBase::SetParameters:
        TakeParameters(RecordIn<msgSetParameters>(slot).bufferName);
        break;
    case msgBase::GetParameters:
        TakeParameters(RecordIn<msgGetParameters>(slot).bufferName);
        break;
    case msgBase::SendEnvironment:
        RecordIn<msgSendEnvironment>(slot);
        break;
    case msgBase::Detaching:
        RecordIn<msgDetaching>(slot);
        break;
    default:
        break;
    }
}

void Empty(MessageQueue& queue)
{
    Slot slot{};
    for (int i = 0; i < 2 * kSlotCount && queue.try_receive(slot); ++i)
        Take(slot);
}

} // namespace

void SetUpFuzzTarget()
{
    // Made once: their semaphores and files outlive the inputs, as the peer's do on the link.
    g_queue.emplace(Create_Only{}, kQueueName, kSlotCount, kSlotSize);
    g_queue->setOwnership(true);
    g_damaged.emplace(Create_Only{}, kDamagedQueueName, kSlotCount, kSlotSize);
    g_damaged->setOwnership(true);
    g_buffer.emplace(kBufferName, "", 64, false);
    g_buffer->setOwnership(true);
    // Before the link folder's own statics go, which their removal needs.
    std::atexit([] {
        g_queue.reset();
        g_damaged.reset();
        g_buffer.reset();
    });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t restSize = size - 1;
    try {
        switch (data[0] % 3) {
        case 0: {
            WriteInput(QString::fromStdString(LinkFilePath(kDamagedQueueName)), rest, restSize);
            MessageQueue queue(Open_Only{}, kDamagedQueueName);
            Empty(queue);
            break;
        }
        case 1: {
            MessageQueue queue(Open_Only{}, kQueueName);
            Empty(queue);
            for (std::size_t at = 0; at + 2 <= restSize;) {
                const std::size_t length = std::min<std::size_t>(
                    {std::size_t(rest[at] | rest[at + 1] << 8), restSize - at - 2, std::size_t(kSlotSize)});
                at += 2;
                if (!g_queue->try_send(std::as_bytes(std::span(rest + at, length))))
                    Empty(queue);
                at += length;
            }
            Empty(queue);
            break;
        }
        default:
            WriteInput(QString::fromStdString(LinkFilePath(g_buffer->FullName())), rest, restSize);
            TakeParameters([] {
                WireText<32> name;
                name.Set(kBufferName);
                return name;
            }());
            break;
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
