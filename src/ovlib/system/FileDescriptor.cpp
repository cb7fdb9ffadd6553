/*
 * Closes descriptors, and moves whole buffers through system calls that may transfer only a part,
 * by repeating the call on the rest.
 */
#include "ovlib/system/FileDescriptor.h"

#include <cerrno>

#include <unistd.h>

// On a self-move `Release` has already emptied the owner, so nothing is closed and the descriptor
// returns.
void FileDescriptor::Reset(int descriptor)
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = descriptor;
}

int FileDescriptor::Close()
{
    // Not taken up again after a signal: Linux has let the descriptor go by then, and it may already be another's.
    if (m_descriptor >= 0 && ::close(Release()) != 0)
        return errno;
    return 0;
}

TransferResult ReadFull(int descriptor, std::span<std::byte> bytes, std::optional<std::int64_t> offset)
{
    TransferResult result;
    while (result.count < bytes.size()) {
        const std::span<std::byte> rest = bytes.subspan(result.count);
        // Given offset 100 and 30 bytes read, the next call starts at 130.
        const ssize_t count =
            offset ? ::pread(descriptor, rest.data(), rest.size(), static_cast<off_t>(*offset + result.count))
                   : ::read(descriptor, rest.data(), rest.size());
        if (count < 0 && errno == EINTR)
            continue;
        // Bytes that arrived before the error stay counted in the result.
        if (count < 0) {
            result.error = errno;
            break;
        }
        if (count == 0)
            break;
        result.count += static_cast<std::size_t>(count);
    }
    return result;
}

int WriteFull(int descriptor, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        // Without this a write that takes nothing would repeat for ever.
        if (written == 0)
            return EIO;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}
