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

namespace {

/// A timed wait looks for the signal for at least this long, also with a timeout of 0: the peer's polling interval.
constexpr nanoseconds kShortestWait = 250us;

} // namespace

bool NamedCondition::timed_wait(milliseconds timeout, std::unique_lock<NamedMutex>& lock)
{
    const nanoseconds longest = std::max<nanoseconds>(timeout, kShortestWait);
    const auto deadline = steady_clock::now() + longest;
    const std::atomic_ref counter(Counter());
    const std::uint32_t before = counter;

    lock.unlock();
    for (nanoseconds left = longest; left > 0ns && counter == before; left = deadline - steady_clock::now()) {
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
