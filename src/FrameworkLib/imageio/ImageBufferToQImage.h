#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <QImage>

/// An 8-bit or full-range 16-bit RGB buffer as a Qt image; a null image for any other. 8-bit pixels without alpha are
/// shared rather than copied, and stay alive as long as the image does.
QImage ImageBufferToQImage(const OVImageBuffer& buffer);
