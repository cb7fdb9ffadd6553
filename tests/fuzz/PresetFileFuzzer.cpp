// A preset file, read as the preset library and the preview read one: the set, its names and its display name.

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MediaParams set;
    if (!LoadSettingFile(WriteInput(ScratchPath("Look.f1s"), data, size), set))
        return 0;
    GetSettingHeader(set, "Velumine");
    LocalizeSettingHeader(set);
    LocalizedName(set);
    LocalizedCategory(set);
    SettingDisplayName("-", set);
    return 0;
}
