/*
 * Sets up and ends Exiv2's process-wide XMP state by counting the live containers under one shared
 * mutex, which Exiv2 also gets as its own lock.
 */
#include "FrameworkLib/imageio/XMPLibInitContainer.h"

#include <exiv2/error.hpp>
#include <exiv2/properties.hpp>
#include <exiv2/xmp_exiv2.hpp>

namespace {

constexpr char kNamespace[] = "http://ns.orvella.example/velumine/1.0/";
constexpr char kPrefix[] = "orvelumine";

/// How many containers live; guarded by the process's metadata mutex.
int living = 0;

/// The parser takes the mutex around its own work on the registry.
void XmpLockCallback(void* data, bool lock)
{
    if (!data)
        return;
    auto* mutex = static_cast<QRecursiveMutex*>(data);
    lock ? mutex->lock() : mutex->unlock();
}

} // namespace

const std::shared_ptr<MetaDataAccessMutex>& MetaDataAccessMutex::Instance()
{
    // Each container holds a share, so the mutex outlives this static for as long as one needs it.
    static const auto instance = std::make_shared<MetaDataAccessMutex>();
    return instance;
}

XMPLibInitContainer::XMPLibInitContainer()
{
    // Held through the whole setup, so that no second container returns before the parser is
    // ready. The mutex is recursive because the parser may lock it again on this thread.
    const QMutexLocker lock(&m_mutex->mutex);
    if (living++ > 0)
        return;
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize(XmpLockCallback, &m_mutex->mutex);
    Exiv2::XmpProperties::registerNs(kNamespace, kPrefix);
}

XMPLibInitContainer::~XMPLibInitContainer()
{
    const QMutexLocker lock(&m_mutex->mutex);
    if (--living > 0)
        return;
    // Goes first, while the parser is still initialized.
    Exiv2::XmpProperties::unregisterNs(kNamespace);
    Exiv2::XmpParser::terminate();
}
