/*
 * Derives the one picture size the thumbnails share from the view's width, the number of columns
 * and the image's shape.
 */
#include "UILib/presets/browser/ThumbnailLayout.h"

#include <algorithm>

void ThumbnailLayout::FitPictures(QSize imageSize)
{
    constexpr int kMostExtremeAspect = 10;

    // Two columns in a view 340 wide leave 340 - 10 * 4 = 300, so each picture is 150 wide.
    const int width = NamesOnly() ? viewWidth : qRound(double(viewWidth - kGap * (columns + 2)) / columns);
    const QSize image = imageSize.isEmpty() ? QSize(80, 60) : imageSize;
    const double height = double(width) * image.height() / image.width();

    if (width < 1) {
        pictureSize = {};
    } else if (image.height() >= qint64{kMostExtremeAspect} * image.width()) {
        const int narrow = std::min(width, image.width());
        pictureSize = {narrow, kMostExtremeAspect * narrow};
    } else if (image.width() > qint64{kMostExtremeAspect} * image.height()) {
        // Here the picture never gets taller than the image itself.
        pictureSize = {width, std::clamp(static_cast<int>(height), 1, image.height())};
    } else {
        pictureSize = {width, std::max(1, qRound(height))};
    }
}
