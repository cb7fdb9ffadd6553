#pragma once

#include "ovlib/geometry/IntRect.h"
#include "ovlib/geometry/Line2.h"

#include <QString>

/// The sides of a crop in the edge frame: x runs right from the image's left edge, y runs up from its top edge.
struct CroppedAndRotatedEdges {
    struct Edge {
        Line2<float> line;
        float start = 0;
        float end = 0; ///< The length.

        Vector2<float> FirstCorner() const { return line.PointAlongLine(start); }
        Vector2<float> SecondCorner() const { return line.PointAlongLine(end); }
    };

    Edge top; ///< These two run from left to right.
    Edge bottom;
    Edge left; ///< These two run from top to bottom.
    Edge right;
};

/// A crop: a rectangle, perhaps turned, that cuts the picture out of the image. The default is the whole image.
///
/// The four fractions of the image's size place two opposite corners; the other two follow from the angle. Nothing here
/// keeps a crop inside the image or from being empty; `inOrder` gives the rectangle that the render and the tool use.
struct CropAndRotationParameters {
    static constexpr float kRadiansPerDegree = 0.017453292F;
    static constexpr float kLargestAngle = 45;

    float angle = 0; ///< In degrees; positive turns the rectangle counter-clockwise, and so the picture clockwise.
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
    bool valid = false; ///< A crop that is not valid has the empty text.

    bool operator==(const CropAndRotationParameters&) const = default;

    /// Reads "{angle,left,top,right,bottom}". Anything but five finite numbers gives the default, which is not valid.
    static CropAndRotationParameters fromString(const QString& text, bool sanitize);
    QString toString(bool sanitize) const;

    /// The text in its canonical form; empty when a number is unreadable or out of range. A text that has not five
    /// parts becomes that of the whole image.
    static QString sanitizeString(const QString& text);

    /// Whether this is anything but the whole image, unturned.
    bool isModified() const;

    /// The rectangle as the crop tool reads it on an image of `width` x `height`: one whose corners are given in
    /// reversed order along its sides comes back with them in order, and one without area, or so thin that it leaves
    /// no pixel of that image across or down, is no crop (the default).
    /// A crop in order comes back as it is.
    [[nodiscard]] CropAndRotationParameters inOrder(int width, int height) const;

    /// Pulls in corners that rounding has left just outside 0..1, which the sanitiser would refuse.
    [[nodiscard]] CropAndRotationParameters withoutRoundingOvershoot() const;

    /// Between the camera's unturned frame, in which XMP holds a crop, and the image as displayed, whose uncropped
    /// size is `width` x `height`. Only the Exif orientations 6 and 8 make a difference.
    CropAndRotationParameters fromMetadataOrientation(int orientation, int width, int height) const;
    CropAndRotationParameters toMetadataOrientation(int orientation, int width, int height) const;

    // Of `image`, only the size counts.

    CroppedAndRotatedEdges getCroppedAndRotatedEdges(const IntRect& image) const;

    /// In the edge frame, so y is negative.
    Vector2<float> getCenter(const IntRect& image) const;

    Vector2<float> getWidthAndHeightinImageCoordinates(const IntRect& image) const;

    /// The pixels of the cropped and straightened picture, from the origin.
    IntRect getFinalRect(const IntRect& image) const;
};
