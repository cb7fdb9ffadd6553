#pragma once

#include "ovlib/geometry/IntRect.h"
#include "ovlib/image/PixelOrganization.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class RowsInProgress;

/// Who is asking, which decides a job's place in the queue and the way its source is read.
enum class JobKind {
    Export = 0,           ///< One at a time; always reads the file, at full size.
    Preview = 2,          ///< The visible part. It goes ahead, and nothing else starts while it runs.
    FitPreview = 3,       ///< The whole image at the preview's fit size.
    PresetThumbnail = 4,  ///< Goes ahead.
    Thumbnail = 5,        ///< For the film strip and the grid.
    Navigator = 6,        ///< Goes ahead.
    PreloadSource = 7,    ///< Only decodes a neighbour's source; delivers no image.
    PreloadFitPreview = 8 ///< A neighbour at fit size, to have it cached.
};

/// The native id of the window whose screen's profile images for display are converted to, unless a job names
/// another: that of the main window, once it has told it (`SetMainWindowId`), else 0, the first screen's.
quintptr MainWindowId();
void SetMainWindowId(quintptr window);

/// What a request to the media cache asks for.
struct MediaCacheJob {
    JobKind kind = JobKind::Preview;

    /// With `fit`, the whole image is scaled into `size`, never enlarged. Without, `region` is taken out of the whole
    /// image scaled to `renderRect`.
    bool fit = true;
    QSize size{0, 0};
    IntRect region{};
    IntRect renderRect{};

    bool render = false;      ///< Apply the item's look...
    QString presetKey{};      ///< ...or this preset's, with the item's crop.
    bool fullQuality = false; ///< A raw file's embedded preview, which is never rendered, will not do.

    std::optional<ColorSpaceId> colorSpace{}; ///< Of an export; none keeps the source's. Other kinds get `window`'s.
    int maxOutputValue = -1;                  ///< 255, 32768 or 65535; -1 keeps an export's source depth, else 8 bits.
    bool dropAlpha = false;

    /// The next export is of the same file, which need not be decoded again.
    bool keepSource = false;

    quintptr window = MainWindowId();

    /// Of an export that writes its file while the picture is rendered: told of the rows of the output as they are
    /// converted. May be null.
    std::shared_ptr<RowsInProgress> rows{};
};

/// The whole of `source` scaled into `target`, at least one pixel each way; the whole target for an empty source.
struct FittedRect {
    IntRect rect;
    double scale = 1;
};
FittedRect ScaleRectToFit(const IntRect& source, QSize target, bool allowEnlarge = false);
