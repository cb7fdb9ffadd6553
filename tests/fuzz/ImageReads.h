#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

/// Asks the reader of `path` for all it answers: the size both ways, the whole picture, and a small one (which lets a
/// raw file answer with its preview). A picture that is said to be read must have pixels.
inline void ReadImageEveryWay(const QString& path)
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
    std::shared_ptr<OVImageBuffer> image;
    check(reader->ReadImage(image, 1), image);
    image.reset();
    std::shared_ptr<OVImageBuffer> small;
    check(reader->ReadImageScaled(small, 24, 16, 1, nullptr, true), small);
}
