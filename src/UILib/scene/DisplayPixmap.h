#pragma once

#include "FrameworkLib/imageio/ImageBufferToQImage.h"

#include <QPixmap>

#include <memory>

/// A result of the media cache, ready to draw; null when there is none.
inline QPixmap DisplayPixmap(const std::shared_ptr<OVImageBuffer>& image)
{
    return image ? QPixmap::fromImage(ImageBufferToQImage(*image)) : QPixmap();
}
