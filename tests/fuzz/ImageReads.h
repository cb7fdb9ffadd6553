#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"
#include "fuzz/FuzzSupport.h"
#include "support/Pictures.h"

#include <algorithm>
#include <cstdlib>

/// Asks the reader of `path` for all it answers: the size both ways, the whole picture, and a small one (which lets a
/// raw file answer with its preview). A picture that is said to be read must have pixels. With `parts` above 1 the
/// whole picture is read once more by that many decoders at once, which must give what one gives.
inline void ReadImageEveryWay(const QString& path, int parts = 1)
{
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(path);
    if (!reader)
        std::abort();
    Vector2<int> size;
    reader->ReadImageSize(size, true);
    reader->ReadImageSize(size, false);

    const auto check = [](const ReadImageResult& result, const std::shared_ptr<OVImageBuffer>& image) {
        const bool read = result.code == ImageResultCode::Success || result.code == ImageResultCode::SuccessWithInfo;
        if (read && (!image || image->rect.IsEmpty() || !image->data))
            std::abort();
    };
    // A few bytes can declare a picture of tens of megapixels, which the reader is right to decode whole; such inputs
    // are read small only, so that the fuzzer spends its time on the many ways a file can be damaged.
    constexpr long long kLargestWholeRead = 4 << 20;
    constexpr long long kLargestScaledRead = 64 << 20;
    const long long pixels = static_cast<long long>(std::max(size.x, 0)) * std::max(size.y, 0);
    if (pixels <= kLargestWholeRead) {
        std::shared_ptr<OVImageBuffer> image;
        const ReadImageResult whole = reader->ReadImage(image, 1);
        check(whole, image);
        if (parts > 1) {
            std::shared_ptr<OVImageBuffer> inParts;
            const ReadImageResult split = reader->ReadImage(inParts, parts);
            check(split, inParts);
            if (split.code != whole.code || split.endsEarly != whole.endsEarly || !image != !inParts ||
                (image && !SameRows(*image, *inParts)))
                std::abort();
        }
    }
    if (pixels <= kLargestScaledRead) {
        std::shared_ptr<OVImageBuffer> small;
        check(reader->ReadImageScaled(small, 24, 16, 1, nullptr, true), small);
    }
}
