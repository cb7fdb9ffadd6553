// "manifest.xml" in the user root, read at start-up in place of the preset files, and checked against the folders.

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/Manifest.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LookSet.h"

#include <cstdlib>

namespace {

PresetRoots g_roots;

} // namespace

void SetUpFuzzTarget()
{
    // One preset in each root, so that a manifest can name files that exist.
    g_roots = {ScratchPath("factory"), ScratchPath("user")};
    if (!SaveSettingFile(FuzzLookSet(), g_roots.factory + "/Color/Warm.f1s", "Velumine") ||
        !SaveSettingFile(FuzzLookSet(), g_roots.user + "/Mine/Cold.f1s", "Velumine"))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInput(g_roots.user + "/manifest.xml", data, size);
    // Whether the files that it names exist is for the check to say.
    if (const auto entries = ReadManifest(g_roots))
        CheckManifest(g_roots, *entries);
    return 0;
}
