#pragma once

// What the readers and writers of this folder share.

#include "FrameworkLib/imageio/ImageIO2.h"

#include <string_view>

/// Asks the tester, if there is one, every hundred rows of an image large enough to be worth cancelling.
inline bool ShouldStopAtRow(const AbortTester* abort, const IntRect& rect, int row)
{
    constexpr std::int64_t kLargestUncancellable = 2'000'000;
    return abort && row % 100 == 0 && rect.Area() > kLargestUncancellable && abort->IsAborted();
}

/// Gives the organisation the profile, if that can be used.
void AdoptProfile(PixelOrganization& organization, std::vector<unsigned char> bytes);

/// Turns the image by an Exif orientation of 3, 6 or 8, keeping depth, range and colour space. Others leave it alone.
void TurnUpright(OVImageBuffer& image, int orientation);

/// Replaces the target by `bytes`, unless the work was cancelled.
WriteImageResult CommitImageFile(const QString& targetPath, std::string_view bytes, const AbortTester* abort);
