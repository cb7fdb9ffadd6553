// Exif and XMP inside an image file, as the library reads them into an item. The first byte picks the file type, so
// that each reader's way to the metadata is taken.

#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "fuzz/FuzzSupport.h"
#include "raw/develop/RawReader.h"

#include <array>

void SetUpFuzzTarget()
{
    RegisterRawReader();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::array kSuffixes{"jpg", "tif", "png", "dng"};
    if (size < 1)
        return 0;
    const QString path = ScratchPath(QString("IMG.") + kSuffixes[data[0] % kSuffixes.size()]);
    WriteInput(path, data + 1, size - 1);
    ImageMediaItem item(path);
    MetaDataIO::ParseInto(item);
    MetaDataIO::GetPixelSize(path);
    return 0;
}
