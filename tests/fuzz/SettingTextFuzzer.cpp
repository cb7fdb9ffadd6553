// Setting text, XML or JSON as the first byte says. A text that reads must write a text that reads again.

#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/params/SettingText.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const SettingFormat format = data[0] % 2 ? SettingFormat::Xml : SettingFormat::Json;
    MediaParams set;
    if (!ParseSetting(InputBytes(data + 1, size - 1), format, set))
        return 0;
    GetSettingHeader(set, {});
    SettingDisplayName("-", set);
    MediaParams again;
    if (!ParseSetting(SerializeSetting(set, format).toUtf8(), format, again))
        std::abort();
    return 0;
}
