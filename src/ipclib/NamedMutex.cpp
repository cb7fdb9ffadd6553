#include "ipclib/NamedMutex.h"

#include "ipclib/InterProcessException.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kLockTimeoutSeconds = 5;

[[noreturn]] void Fail(const char* what, int error)
{
    throw std::runtime_error(what + std::to_string(error) + ' ' + std::strerror(error));
}

/// Semaphores live in a folder that all users share, so one that exists need not be the peer's.
bool BelongsToAnotherUser(const std::string& name)
{
    struct stat status {};
    return lstat(("/dev/shm/sem." + name).c_str(), &status) == 0 && status.st_uid != geteuid();
}

} // namespace

NamedMutex::NamedMutex(Create_Only, const std::string& name) : m_name(CheckedLinkName(name)), m_owner(true)
{
    Remove(name);
    m_semaphore = sem_open(('/' + name).c_str(), O_CREAT | O_EXCL, S_IRUSR | S_IWUSR, 1);
    if (m_semaphore == SEM_FAILED)
        Fail("Cannot create mutex ", errno);
}

NamedMutex::NamedMutex(Open_Only, const std::string& name) : m_name(CheckedLinkName(name)), m_owner(false)
{
    if (BelongsToAnotherUser(name))
        Fail("Cannot open mutex ", EACCES);
    m_semaphore = sem_open(('/' + name).c_str(), 0);
    if (m_semaphore == SEM_FAILED)
        Fail("Cannot open mutex ", errno);
}

NamedMutex::~NamedMutex()
{
    sem_close(m_semaphore);
    if (m_owner)
        Remove(m_name);
}

void NamedMutex::lock()
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += kLockTimeoutSeconds;
    while (sem_clockwait(m_semaphore, CLOCK_MONOTONIC, &deadline) != 0) {
        if (errno != EINTR)
            throw InterProcessException("Coms are broken");
    }
}

void NamedMutex::unlock()
{
    sem_post(m_semaphore);
}

void NamedMutex::Remove(const std::string& name) noexcept
{
    sem_unlink(('/' + name).c_str());
}
