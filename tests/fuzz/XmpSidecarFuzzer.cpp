// An XMP sidecar beside a sound photograph, as the library reads it into an item; it must never be replaced.

#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QImage>

#include <cstdlib>

namespace {

QString g_photo;

} // namespace

void SetUpFuzzTarget()
{
    g_photo = ScratchPath("IMG_1.jpg");
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(qRgb(200, 60, 40));
    if (!picture.save(g_photo, nullptr, 90))
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString sidecar = WriteInput(g_photo + ".xmp", data, size);
    ImageMediaItem item(g_photo);
    if (!MetaDataIO::ParseInto(item))
        std::abort(); // The photograph itself is sound.
    QFile file(sidecar);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != InputBytes(data, size))
        std::abort();
    return 0;
}
