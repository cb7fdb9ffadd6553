#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

/// Owns an open file descriptor of the system and closes it when it goes. It moves, and is never copied. An owner of
/// a negative number owns nothing.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_descriptor(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }

    int Get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }

    /// Closes the descriptor held, if any, and takes `descriptor`.
    void Reset(int descriptor = -1);

    /// Gives the descriptor up without closing it; the caller owns it now.
    int Release() { return std::exchange(m_descriptor, -1); }

    /// Closes the descriptor now. The system's error number, or 0: some file systems tell only here that they could
    /// not store what was written.
    int Close();

private:
    int m_descriptor = -1;
};

/// How a full read or write ended: the bytes moved, and the system's error number, 0 when none came.
struct TransferResult {
    std::size_t count = 0;
    int error = 0;
};

/// Reads until `bytes` is full or the file ends, at the descriptor's position or, when given, from `offset` on
/// without moving it. A read that a signal interrupts is taken up again. The count falls short of the size without
/// an error only at the end of the file.
TransferResult ReadFull(int descriptor, std::span<std::byte> bytes, std::optional<std::int64_t> offset = {});

/// Writes all of `bytes`, taking up again a write that a signal interrupts. The system's error number, or 0 when all
/// were written; a write that takes nothing counts as EIO.
int WriteFull(int descriptor, std::span<const std::byte> bytes);
