#pragma once

enum class SceneState {
    Grid = 0, ///< The browser fills the free area; there is no preview.
    OpeningPreview = 1,
    SinglePreview = 2, ///< One image, above the film strip.
    ClosingPreview = 3,
};

/// Where the preview shows the unprocessed image. The numbers are stored.
enum class SplitMode {
    None = 0,
    Horizontal = 1,   ///< In the upper half.
    Vertical = 2,     ///< In the left half.
    HorizontalBA = 3, ///< In the lower half.
    VerticalBA = 4,   ///< In the right half.
};
