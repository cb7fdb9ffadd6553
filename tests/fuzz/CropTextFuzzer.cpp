// The crop text, as settings and sidecars hold it: read, sanitised, turned with the orientation, and laid on an image.

#include "fuzz/FuzzSupport.h"
#include "ovlib/geometry/CropAndRotationParameters.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(InputBytes(data, size));
    const QString sanitized = CropAndRotationParameters::sanitizeString(text);
    // The canonical form is a fixed point.
    if (!sanitized.isEmpty() && CropAndRotationParameters::sanitizeString(sanitized) != sanitized)
        std::abort();
    for (const bool sanitize : {false, true}) {
        const auto crop = CropAndRotationParameters::fromString(text, sanitize).withoutRoundingOvershoot();
        crop.toString(sanitize);
        for (const int orientation : {1, 6, 8}) {
            const auto turned = crop.fromMetadataOrientation(orientation, 4000, 3000);
            turned.toMetadataOrientation(orientation, 3000, 4000);
        }
        const IntRect image{0, 0, 4000, 3000};
        crop.getCroppedAndRotatedEdges(image);
        crop.getFinalRect(image);
    }
    return 0;
}
