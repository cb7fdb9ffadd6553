#pragma once

// What the textures are made with. All places and lengths are millimetres on a frame of 36 x 24, and everything random
// comes from a seed.

#include "look/lensblur/FBMField.h"
#include "ovlib/image/Image.h"

#include <QImage>
#include <QPainter>

#include <functional>

using Point = Vector2<float>;

inline constexpr float kFrameWidth = 36;
inline constexpr float kFrameHeight = 24;

/// For textures with fine detail: 24 megapixels.
inline constexpr QSize kScanSize(6000, 4000);

/// The middle of a pixel in a picture of the frame that is `width` pixels wide.
inline Point PlaceOf(int x, int y, int width)
{
    const float pitch = kFrameWidth / float(width);
    return {(float(x) + 0.5F) * pitch, (float(y) + 0.5F) * pitch};
}

/// Rises smoothly from 0 at `from` to 1 at `to`, whichever is the larger.
inline float Ramp(float from, float to, float value)
{
    const float t = std::clamp((value - from) / (to - from), 0.F, 1.F);
    return t * t * (3 - 2 * t);
}

/// 1 at a distance of 0, and about a third at `width`.
inline float Bell(float distance, float width)
{
    return std::exp(-distance * distance / (width * width));
}

inline int ToByte(float value)
{
    return static_cast<int>(std::clamp(value, 0.F, 1.F) * 255 + 0.5F);
}

/// Irregularity between -1 and 1, with features of a given size and, the rougher it is, of finer sizes too.
class Noise {
public:
    Noise(int seed, Point featureSize, float roughness = 0.5F);
    Noise(int seed, float featureSize, float roughness = 0.5F) : Noise(seed, {featureSize, featureSize}, roughness) {}

    float operator()(Point p) const;

private:
    FBMField m_field;
};

/// Between -1 and 1, and unrelated from one pixel to the next.
float Grain(int x, int y);

/// White on black, drawn with a painter that measures in millimetres.
QImage DrawOnFrame(QSize size, const std::function<void(QPainter&)>& draw);

/// An amount of something for every place on the frame, sampled coarsely and read smoothly.
class Field {
public:
    static Field Computed(const std::function<float(Point)>& amount);

    /// What `draw` covers, blurred by `softness`.
    static Field Drawn(float softness, const std::function<void(QPainter&)>& draw);

    float operator()(Point p) const;

private:
    explicit Field(int width);

    Image<float> m_samples;
};

/// Draws the two rows of holes of 35 mm film, their middles `inset` from the long edges.
void DrawPerforations(QPainter& painter, float inset);
