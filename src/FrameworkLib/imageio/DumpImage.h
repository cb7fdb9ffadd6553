#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

/// Writes any intermediate buffer to a file with the default options, to look at it while debugging. Floats become
/// 8-bit RGB, or grey when there are fewer than three channels. Only tests call it.
WriteImageResult DumpImage(const OVImageBuffer& buffer, const QString& path, FileType type);
