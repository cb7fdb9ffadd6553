#pragma once

#include "FrameworkLib/imageio/MetaDataAccessMutex.h"

/// While one lives, Exiv2's XMP parser is ready for every thread and knows our namespace, "orvelumine", without which
/// the look in a sidecar cannot be read or written. The first one prepares both; the last one to go unregisters the
/// namespace and ends the parser.
class XMPLibInitContainer {
public:
    XMPLibInitContainer();
    ~XMPLibInitContainer();

    XMPLibInitContainer(const XMPLibInitContainer&) = delete;
    XMPLibInitContainer& operator=(const XMPLibInitContainer&) = delete;

private:
    const std::shared_ptr<MetaDataAccessMutex> m_mutex = MetaDataAccessMutex::Instance();
};
