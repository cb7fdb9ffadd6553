#include "ipclib/MessageQueue.h"

#include "ipclib/InterProcessException.h"

#include <cstring>

using namespace std::chrono_literals;

namespace {

constexpr char kMutexSuffix[] = "_mutex";
constexpr char kSentSuffix[] = "_sentCond";
constexpr char kReceivedSuffix[] = "_receivedCond";

/// The 32-bit words at the start of the data.
enum Word { SlotCountWord, SlotSizeWord, ReadIndexWord, FirstFlagWord };

constexpr std::int64_t kWordSize = sizeof(std::int32_t);

std::int64_t DataSize(std::int64_t slotCount, std::int64_t slotSize)
{
    return FirstFlagWord * kWordSize + slotCount * (kWordSize + slotSize);
}

void RequireSound(bool condition)
{
    if (!condition)
        throw InterProcessException("IPC queue is damaged");
}

} // namespace

MessageQueue::MessageQueue(Create_Only tag, const std::string& name, int slotCount, int slotSize)
    : m_mutex(tag, name + kMutexSuffix), m_sent(tag, name + kSentSuffix), m_received(tag, name + kReceivedSuffix),
      m_slotCount(slotCount), m_slotSize(slotSize)
{
    const std::lock_guard lock(m_mutex);
    m_buffer.emplace(name, "", static_cast<int>(DataSize(slotCount, slotSize)), false);
    Words()[SlotCountWord] = slotCount;
    Words()[SlotSizeWord] = slotSize;
}

MessageQueue::MessageQueue(Open_Only tag, const std::string& name)
    : m_mutex(tag, name + kMutexSuffix), m_sent(tag, name + kSentSuffix), m_received(tag, name + kReceivedSuffix)
{
    const std::lock_guard lock(m_mutex);
    m_buffer.emplace(tag, name);
    RequireSound(m_buffer->GetSize() >= DataSize(0, 0));
    m_slotCount = Words()[SlotCountWord];
    m_slotSize = Words()[SlotSizeWord];
    RequireSound(m_slotCount > 0 && m_slotSize > 0 && m_buffer->GetSize() == DataSize(m_slotCount, m_slotSize));
}

bool MessageQueue::timed_send(std::span<const std::byte> message, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (Put(message))
        return true;
    m_received.timed_wait(timeout, lock);
    return Put(message);
}

bool MessageQueue::timed_receive(std::span<std::byte> message, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (Take(message))
        return true;
    m_sent.timed_wait(timeout, lock);
    return Take(message);
}

bool MessageQueue::try_send(std::span<const std::byte> message)
{
    const std::lock_guard lock(m_mutex);
    return Put(message);
}

bool MessageQueue::try_receive(std::span<std::byte> message)
{
    const std::lock_guard lock(m_mutex);
    return Take(message);
}

void MessageQueue::send(std::span<const std::byte> message)
{
    while (!timed_send(message, 1h)) {
    }
}

void MessageQueue::receive(std::span<std::byte> message)
{
    while (!timed_receive(message, 1h)) {
    }
}

void MessageQueue::setOwnership(bool owner)
{
    m_mutex.setOwnership(owner);
    m_sent.setOwnership(owner);
    m_received.setOwnership(owner);
    m_buffer->setOwnership(owner);
}

void MessageQueue::Remove(const std::string& name) noexcept
{
    NamedMutex::Remove(name + kMutexSuffix);
    for (const char* suffix : {"", kSentSuffix, kReceivedSuffix})
        RemoveLinkFile(name + suffix);
}

bool MessageQueue::Put(std::span<const std::byte> message)
{
    const int oldest = ReadIndex();
    for (int i = 0; i < m_slotCount; ++i) {
        const int index = (oldest + i) % m_slotCount;
        if (std::int32_t& full = Words()[FirstFlagWord + index]; full == 0) {
            std::memcpy(Slot(index, message.size()), message.data(), message.size());
            full = 1;
            m_sent.notify_one();
            return true;
        }
    }
    return false;
}

bool MessageQueue::Take(std::span<std::byte> message)
{
    const int index = ReadIndex();
    std::int32_t& full = Words()[FirstFlagWord + index];
    if (full != 1)
        return false;

    std::memcpy(message.data(), Slot(index, message.size()), message.size());
    full = 0;
    Words()[ReadIndexWord] = (index + 1) % m_slotCount;
    m_received.notify_one();
    return true;
}

std::int32_t* MessageQueue::Words() const
{
    return reinterpret_cast<std::int32_t*>(m_buffer->GetAddress());
}

int MessageQueue::ReadIndex() const
{
    const int index = Words()[ReadIndexWord];
    RequireSound(index >= 0 && index < m_slotCount);
    return index;
}

std::uint8_t* MessageQueue::Slot(int index, std::size_t bytesUsed) const
{
    if (bytesUsed > static_cast<std::size_t>(m_slotSize))
        throw InterProcessException("IPC message does not fit its slot");
    return m_buffer->GetAddress() + (FirstFlagWord + m_slotCount) * kWordSize + std::int64_t{index} * m_slotSize;
}
