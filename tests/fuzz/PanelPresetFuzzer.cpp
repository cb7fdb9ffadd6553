// A panel preset file: its header for the panel's folder, and each stored value as the panel's control takes it.

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PanelPresetFiles.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MediaParams set;
    if (!LoadSettingFile(WriteInput(ScratchPath("Grain/Fine.f1s"), data, size), set))
        return 0;
    GetSettingHeader(set, "Grain");
    const MediaParams::ValueMap& values = set.Values();
    for (auto value = values.begin(); value != values.end(); ++value)
        PanelPresetValue(value.key(), value.value());
    return 0;
}
