// "Fav.dat", the favourites of the preset library, read as the library starts.

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PresetLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LookSet.h"

#include <cstdlib>

void SetUpFuzzTarget()
{
    if (!SaveSettingFile(FuzzLookSet(), PresetRoots::Current().user + "/Mine/Cold.f1s", "Velumine"))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInput(PresetRoots::Current().user + "/Fav.dat", data, size);
    const PresetLibrary library(PresetRoots::Current);
    library.Entries();
    return 0;
}
