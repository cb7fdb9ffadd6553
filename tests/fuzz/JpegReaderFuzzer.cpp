// The JPEG reader on any bytes in a ".jpg" file: sizes, the whole picture and a scaled one, and the whole picture by
// eight decoders at once, each starting part of the way down, which must give what one decoder gives.

#include "fuzz/ImageReads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadImageEveryWay(WriteInput(ScratchPath("input.jpg"), data, size), 8);
    return 0;
}
