#pragma once

#include <QString>

/// A place on the picture, as fractions of its width and height.
struct RelativePoint {
    float x = 0.5F;
    float y = 0.5F;

    bool operator==(const RelativePoint&) const = default;
};

/// Reads the "x y" of `Key::VignetteCenter` and `Key::TextureCenter`. Anything but two words gives the centre; a word
/// that is no number gives 0.
RelativePoint ParsePointText(const QString& text);
