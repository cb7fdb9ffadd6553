// The raw reader, through the program's own wrapper, on any bytes in a ".dng" file: the size, the developed picture,
// and the camera's embedded preview.

#include "fuzz/ImageReads.h"
#include "raw/develop/RawReader.h"

void SetUpFuzzTarget()
{
    RegisterRawReader();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadImageEveryWay(WriteInput(ScratchPath("input.dng"), data, size));
    return 0;
}
