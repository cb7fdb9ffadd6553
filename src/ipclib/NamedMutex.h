#pragma once

#include "ipclib/LinkFiles.h"

#include <semaphore.h>
#include <string>

/// A mutex between two processes of one user: a POSIX named semaphore.
class NamedMutex {
public:
    /// Replaces any semaphore of that name that a crashed process left behind.
    NamedMutex(Create_Only, const std::string& name);
    NamedMutex(Open_Only, const std::string& name);
    ~NamedMutex();

    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    /// The mutex is only ever held for a short copy. When it stays taken for seconds its holder has died, and this
    /// throws InterProcessException.
    void lock();
    void unlock();

    /// The owner removes the semaphore when it is destroyed.
    void setOwnership(bool owner) { m_owner = owner; }

    static void Remove(const std::string& name) noexcept;

private:
    std::string m_name;
    bool m_owner;
    sem_t* m_semaphore;
};
