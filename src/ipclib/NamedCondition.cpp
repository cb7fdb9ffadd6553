#include "ipclib/NamedCondition.h"

#include "ipclib/InterProcessException.h"

#include <atomic>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace std::chrono;

NamedCondition::NamedCondition(Create_Only, const std::string& name) : m_buffer(name, "", sizeof(std::uint32_t), false)
{}

NamedCondition::NamedCondition(Open_Only, const std::string& name) : m_buffer(Open_Only{}, name)
{
    if (m_buffer.GetSize() != sizeof(std::uint32_t))
        throw InterProcessException("IPC cannot map view of file");
}

void NamedCondition::notify_one()
{
    ++std::atomic_ref(Counter());
    syscall(SYS_futex, &Counter(), FUTEX_WAKE, INT_MAX);
}

bool NamedCondition::timed_wait(milliseconds timeout, std::unique_lock<NamedMutex>& lock)
{
    const auto deadline = steady_clock::now() + timeout;
    const std::atomic_ref counter(Counter());
    const std::uint32_t before = counter;

    lock.unlock();
    for (nanoseconds left = timeout; left > 0ns && counter == before; left = deadline - steady_clock::now()) {
        const timespec wait{left / 1s, (left % 1s).count()};
        syscall(SYS_futex, &Counter(), FUTEX_WAIT, before, &wait);
    }
    lock.lock();
    return counter != before;
}

std::uint32_t& NamedCondition::Counter() const
{
    return *reinterpret_cast<std::uint32_t*>(m_buffer.GetAddress());
}
