// The PNG reader on any bytes in a ".png" file: sizes, the whole picture and a scaled one.

#include "fuzz/ImageReads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadImageEveryWay(WriteInput(ScratchPath("input.png"), data, size));
    return 0;
}
