#pragma once

#include "ipclib/LinkFiles.h"

#include <cstdint>
#include <span>
#include <string>

/// Memory shared with the other process: a mapped file of a 32-bit size, the data and one closing byte.
/// Failures throw InterProcessException.
class IPCMemoryBuffer {
public:
    /// Creates and owns a zero-filled file named `name` + `suffix`. A `unique` buffer appends a counter, so that every
    /// file it makes has a new name.
    IPCMemoryBuffer(const std::string& name, const std::string& suffix, int size, bool unique);

    /// Maps a file that the other process has made.
    IPCMemoryBuffer(Open_Only, std::string fullName);

    ~IPCMemoryBuffer();

    IPCMemoryBuffer(const IPCMemoryBuffer&) = delete;
    IPCMemoryBuffer& operator=(const IPCMemoryBuffer&) = delete;

    /// The name under which the other process opens the buffer.
    const std::string& FullName() const { return m_fullName; }

    std::uint8_t* GetAddress() const { return m_mapping ? m_mapping + kHeaderSize : nullptr; }
    int GetSize() const { return m_size; }
    std::span<std::uint8_t> Bytes() const { return {GetAddress(), static_cast<std::size_t>(m_size)}; }

    /// Replaces an owner's file by a larger one, losing the contents. Returns whether it did.
    bool ResizeIfNeeded(int size);

    /// The owner deletes the file when it is destroyed.
    void setOwnership(bool owner) { m_owner = owner; }

private:
    static constexpr std::size_t kHeaderSize = sizeof(std::int32_t);

    void Create(int size);
    void Map(int descriptor, int size);
    void Release();

    std::string m_stem;
    std::string m_fullName;
    bool m_unique = false;
    bool m_owner = false;
    int m_counter = 0;
    int m_size = 0;
    std::uint8_t* m_mapping = nullptr;
};
