#pragma once

#include <QPixmap>
#include <QSize>

/// What all of the browser's items are laid out and drawn by. The scene keeps it.
struct ThumbnailLayout {
    static constexpr int kNamesOnly = 1;
    static constexpr int kGap = 10;
    static constexpr int kNameHeight = 20;

    int viewWidth = -1;
    int columns = 2;   ///< 2, 3, or `kNamesOnly`.
    QSize pictureSize; ///< In logical pixels; invalid until the view is wide enough for a picture.
    QPixmap source;    ///< The image without any preset, shown until a render arrives; null for plain grey.

    bool NamesOnly() const { return columns == kNamesOnly; }

    /// Sizes the pictures for the view and an image of `imageSize`, which may be empty.
    void FitPictures(QSize imageSize);
};
