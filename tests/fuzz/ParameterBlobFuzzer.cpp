// A parameter blob, as it crosses the link and as the image editor stores it. What comes through travels again
// unchanged.

#include "fuzz/FuzzSupport.h"
#include "ipclib/ParameterBlob.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SettingsMap read = UnflattenParameters({data, size});
    // Compared as bytes, since NaN equals nothing.
    const std::vector<std::uint8_t> again = FlattenParameters(read);
    if (FlattenParameters(UnflattenParameters(again)) != again)
        std::abort();
    return 0;
}
