#include "FrameworkLib/imageio/Exiv2Setup.h"

#include <exiv2/error.hpp>
#include <exiv2/properties.hpp>
#include <exiv2/xmp_exiv2.hpp>

std::recursive_mutex& Exiv2Mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

void InitializeExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize([](void*, bool lock) { lock ? Exiv2Mutex().lock() : Exiv2Mutex().unlock(); });
        Exiv2::XmpProperties::registerNs("http://ns.orvella.example/velumine/1.0/", "orvelumine");
    });
}
