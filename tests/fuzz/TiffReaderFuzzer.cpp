// The TIFF reader on any bytes in a ".tif" file: sizes, the whole picture and a scaled one.

#include "fuzz/ImageReads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadImageEveryWay(WriteInput(ScratchPath("input.tif"), data, size));
    return 0;
}
