#include "ipclib/IPCMemoryBuffer.h"

#include "ipclib/InterProcessException.h"
#include "ovlib/system/FileDescriptor.h"

#include <QScopeGuard>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileDescriptor OpenLinkFile(const std::string& name, int flags)
{
    FileDescriptor descriptor(
        open(LinkFilePath(name).c_str(), flags | O_RDWR | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!descriptor)
        throw InterProcessException("IPC cannot create file mapping");
    return descriptor;
}

} // namespace

IPCMemoryBuffer::IPCMemoryBuffer(const std::string& name, const std::string& suffix, int size, bool unique)
    : m_stem(name + suffix), m_unique(unique), m_owner(true)
{
    Create(size);
}

IPCMemoryBuffer::IPCMemoryBuffer(Open_Only, std::string fullName) : m_fullName(std::move(fullName))
{
    const FileDescriptor descriptor = OpenLinkFile(m_fullName, 0);

    std::int32_t size = 0;
    struct stat status {};
    if (ReadFull(descriptor.Get(), std::as_writable_bytes(std::span(&size, 1))).count != kHeaderSize ||
        fstat(descriptor.Get(), &status) != 0 || size < 0 || size > status.st_size - off_t{kHeaderSize})
        throw InterProcessException("IPC cannot map view of file");
    Map(descriptor.Get(), size);
}

IPCMemoryBuffer::~IPCMemoryBuffer()
{
    Release();
}

bool IPCMemoryBuffer::ResizeIfNeeded(int size)
{
    if (!m_owner || m_size >= size)
        return false;
    Release();
    Create(size);
    return true;
}

void IPCMemoryBuffer::Create(int size)
{
    m_fullName = m_unique ? m_stem + std::to_string(m_counter++) : m_stem;

    RemoveLinkFile(m_fullName);
    const FileDescriptor descriptor = OpenLinkFile(m_fullName, O_CREAT | O_EXCL);
    auto removeFile = qScopeGuard([this] { RemoveLinkFile(m_fullName); });

    // Real blocks: writing to a hole on a full file system would kill either process with SIGBUS.
    if (size < 0 || posix_fallocate(descriptor.Get(), 0, off_t{kHeaderSize} + size + 1) != 0)
        throw InterProcessException("IPC cannot initialize file contents");
    Map(descriptor.Get(), size);
    std::memcpy(m_mapping, &size, kHeaderSize);
    removeFile.dismiss();
}

void IPCMemoryBuffer::Map(int descriptor, int size)
{
    void* mapping = mmap(nullptr, kHeaderSize + size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (mapping == MAP_FAILED)
        throw InterProcessException("IPC cannot map view of file");
    m_mapping = static_cast<std::uint8_t*>(mapping);
    m_size = size;
}

void IPCMemoryBuffer::Release()
{
    if (!m_mapping)
        return;
    munmap(m_mapping, kHeaderSize + m_size);
    m_mapping = nullptr;
    m_size = 0;
    if (m_owner)
        RemoveLinkFile(m_fullName);
}
