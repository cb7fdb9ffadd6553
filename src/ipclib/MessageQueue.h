#pragma once

#include "ipclib/NamedCondition.h"

#include <cstddef>
#include <optional>
#include <span>

/// A one-way, first-in first-out queue of fixed-size slots that two processes share.
///
/// The file holds the slot count, the slot size, the index of the oldest message, one full/free flag per slot (all
/// 32-bit) and then the slots. A message has no length of its own: what lies behind it in its slot is stale.
class MessageQueue {
public:
    MessageQueue(Create_Only, const std::string& name, int slotCount, int slotSize);
    MessageQueue(Open_Only, const std::string& name);

    /// Each returns whether a message was moved. More than a slot's worth of bytes throws InterProcessException.
    /// A timed one that finds no room, or nothing, waits on the other side's signal and tries once more: even with a
    /// timeout of 0, which waits the shortest wait of `NamedCondition::timed_wait`. The others never wait.
    bool timed_send(std::span<const std::byte> message, std::chrono::milliseconds timeout);
    bool timed_receive(std::span<std::byte> message, std::chrono::milliseconds timeout);
    bool try_send(std::span<const std::byte> message);
    bool try_receive(std::span<std::byte> message);

    /// These wait for as long as it takes.
    void send(std::span<const std::byte> message);
    void receive(std::span<std::byte> message);

    /// The owner removes the queue's three files and its semaphore when it is destroyed.
    void setOwnership(bool owner);

    /// Removes what a queue's dead owner left behind.
    static void Remove(const std::string& name) noexcept;

private:
    bool Put(std::span<const std::byte> message);
    bool Take(std::span<std::byte> message);

    std::int32_t* Words() const;
    int ReadIndex() const;
    std::uint8_t* Slot(int index, std::size_t bytesUsed) const;

    NamedMutex m_mutex;
    NamedCondition m_sent;
    NamedCondition m_received;
    std::optional<IPCMemoryBuffer> m_buffer;

    // Checked once and kept here, out of the peer's reach.
    int m_slotCount = 0;
    int m_slotSize = 0;
};
