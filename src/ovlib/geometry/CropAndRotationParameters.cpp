/*
 * Converts crops to and from text, puts their corners in order, turns them with the image and
 * works out their sides in pixels. Parsing and printing can each go through the sanitiser, which
 * itself calls both with sanitising off, so the recursion ends there. The quarter turns, the size
 * and the final rectangle all build on the four edges, whose y is negative inside the image.
 * `inOrder` instead computes in pixels with y running down.
 */
#include "ovlib/geometry/CropAndRotationParameters.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

using Crop = CropAndRotationParameters;

constexpr int kTurnedRight = 6;
constexpr int kTurnedLeft = 8;

// The order is that of the numbers in the text, and the parser goes by it. The angle must stay
// first, because the corner fields are taken as everything after it.
constexpr float Crop::*kTextFields[] = {&Crop::angle, &Crop::left, &Crop::top, &Crop::right, &Crop::bottom};
constexpr auto kCornerFields = std::span(kTextFields).subspan<1>();

QStringList PartsOf(QString text)
{
    return text.remove('{').remove('}').split(',');
}

bool IsInRange(const Crop& crop)
{
    // Once both values are known to lie in 0..1, a sum of 0 means both are 0 and a sum of 2 means
    // both are 1. Equal values elsewhere, such as 0.5 and 0.5, pass, and so do reversed ones.
    const auto onOneBorder = [](float a, float b) { return a + b == 0 || a + b == 2; };
    return std::ranges::all_of(kCornerFields, [&](auto field) { return crop.*field >= 0 && crop.*field <= 1; }) &&
           std::abs(crop.angle) <= Crop::kLargestAngle && !onOneBorder(crop.left, crop.right) &&
           !onOneBorder(crop.top, crop.bottom);
}

CroppedAndRotatedEdges::Edge EdgeBetween(const Vector2<float>& from, const Vector2<float>& to)
{
    return {{from, to}, 0, (to - from).Length()};
}

/// The same crop once the image, of `width` x `height` before, has been given a quarter turn.
Crop QuarterTurned(const Crop& crop, bool clockwise, int width, int height)
{
    if (!crop.isModified() || width <= 0 || height <= 0)
        return crop;

    const CroppedAndRotatedEdges edges = crop.getCroppedAndRotatedEdges({0, 0, width, height});
    // Undoes the edge frame's negative y, so that fractions run down from the top again.
    const auto asFractions = [&](const Vector2<float>& p) { return Vector2(p.x / float(width), -p.y / float(height)); };
    const Vector2<float> topRight = asFractions(edges.top.SecondCorner());
    const Vector2<float> bottomLeft = asFractions(edges.left.SecondCorner());

    // Clockwise, a point (x, y) moves to (1 - y, x), so the old bottom left becomes the new top
    // left and the old top right the new bottom right. An unturned crop with left 0.1, top 0.2,
    // right 0.6, bottom 0.8 becomes 0.2, 0.1, 0.8, 0.6. The angle stays, since the axes turn
    // along.
    const Crop turned =
        clockwise ? Crop{crop.angle, 1 - bottomLeft.y, std::min(bottomLeft.x, 1.F), 1 - topRight.y, topRight.x}
                  : Crop{crop.angle, topRight.y, 1 - std::min(topRight.x, 1.F), bottomLeft.y, 1 - bottomLeft.x};
    Crop result = turned.withoutRoundingOvershoot();
    // The five values above leave `valid` at false, so it has to be carried over.
    result.valid = crop.valid;
    return result;
}

} // namespace

Crop CropAndRotationParameters::fromString(const QString& text, bool sanitize)
{
    const QStringList parts = PartsOf(sanitize ? sanitizeString(text) : text);
    if (parts.size() != std::ssize(kTextFields))
        return {};

    Crop crop;
    for (int i = 0; i < parts.size(); ++i) {
        crop.*kTextFields[i] = parts[i].toFloat(&crop.valid);
        // Each part overwrites `valid`, so a failure must return at once, or the next readable
        // number would hide it.
        if (!crop.valid || !std::isfinite(crop.*kTextFields[i]))
            return {};
    }
    return crop;
}

QString CropAndRotationParameters::toString(bool sanitize) const
{
    if (!valid)
        return {};
    const QString text = QStringLiteral("{%1,%2,%3,%4,%5}").arg(angle).arg(left).arg(top).arg(right).arg(bottom);
    return sanitize ? sanitizeString(text) : text;
}

QString CropAndRotationParameters::sanitizeString(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (PartsOf(text).size() != std::ssize(kTextFields))
        return Crop{.valid = true}.toString(false);
    // An unreadable number gives the default crop, which is in range; the text still ends up empty
    // because `toString` prints nothing for a crop that is not valid.
    const Crop crop = fromString(text, false);
    return IsInRange(crop) ? crop.toString(false) : QString();
}

bool CropAndRotationParameters::isModified() const
{
    // Copying `valid` into the default leaves only the angle and corners to compare.
    return *this != Crop{.valid = valid};
}

namespace {

/// Half a pixel: the output's size rounds it up to one.
constexpr double kSmallestSide = 0.5;

} // namespace

Crop CropAndRotationParameters::inOrder(int width, int height) const
{
    if (!valid)
        return *this;
    // The sign of a turned side's length depends on the image's shape; an image of unknown size is taken as square.
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    const double turn = double(angle) * double(kRadiansPerDegree);
    const double cosine = std::cos(turn);
    const double sine = std::sin(turn);
    // The corners' diagonal in pixels, split below along the turned axes. At 45 degrees the whole
    // of a 200 x 100 image gives across = (200 - 100) * 0.707 = 70.7, but that of a 100 x 200
    // image gives -70.7, which is reversed.
    const double dx = (double(right) - double(left)) * w;
    const double dy = (double(bottom) - double(top)) * h;
    const double across = dx * cosine - dy * sine; // Along the top side.
    const double down = dx * sine + dy * cosine;   // Along the left side.
    // A crop that leaves no pixel of the picture across or down is no crop, as one without area is.
    const double smallest = width > 0 && height > 0 ? kSmallestSide : 0;
    const auto isSide = [smallest](double length) {
        return std::isfinite(length) && (smallest > 0 ? std::abs(length) >= smallest : length != 0);
    };
    // The whole of a 100 x 100 image at 45 degrees has across = 0 and becomes the default. An
    // angle that is not finite ends here too.
    if (!isSide(across) || !isSide(down))
        return {};
    if (across > 0 && down > 0)
        return *this;

    // The same centre, and half the sides' lengths along the turned axes back to the top-left corner.
    const double centreX = (double(left) + double(right)) * 0.5 * w;
    const double centreY = (double(top) + double(bottom)) * 0.5 * h;
    const double halfAcross = std::abs(across) * 0.5;
    const double halfDown = std::abs(down) * 0.5;
    // Turns the half sides back into image axes. For the 100 x 200 case at 45 degrees the halves
    // are 35.4 and 106.1, so the reach is 100 and 50 about the centre (50, 100): left -0.5, top
    // 0.25, right 1.5, bottom 0.75. The corners may thus leave 0..1.
    const double reachX = halfAcross * cosine + halfDown * sine;
    const double reachY = halfDown * cosine - halfAcross * sine;
    Crop crop = *this;
    crop.left = float((centreX - reachX) / w);
    crop.top = float((centreY - reachY) / h);
    crop.right = float((centreX + reachX) / w);
    crop.bottom = float((centreY + reachY) / h);
    return crop;
}

Crop CropAndRotationParameters::withoutRoundingOvershoot() const
{
    // Well above what the six digits of the text form lose, and under a pixel of any picture.
    constexpr float kOvershoot = 2e-5F;
    Crop crop = *this;
    for (const auto field : kCornerFields) {
        // 1.00001 becomes 1, while 1.001 is a real overshoot and stays.
        if (const float inside = ClampToUnit(crop.*field); std::abs(crop.*field - inside) <= kOvershoot)
            crop.*field = inside;
    }
    return crop;
}

Crop CropAndRotationParameters::fromMetadataOrientation(int orientation, int width, int height) const
{
    if (orientation != kTurnedRight && orientation != kTurnedLeft)
        return *this;
    // The size given is that of the displayed image; before the turn its sides were the other way
    // round, hence height first.
    return QuarterTurned(*this, orientation == kTurnedRight, height, width);
}

Crop CropAndRotationParameters::toMetadataOrientation(int orientation, int width, int height) const
{
    if (orientation != kTurnedRight && orientation != kTurnedLeft)
        return *this;
    // The inverse turn starts from the displayed image, so the direction flips and the size is
    // passed as it is.
    return QuarterTurned(*this, orientation == kTurnedLeft, width, height);
}

CroppedAndRotatedEdges CropAndRotationParameters::getCroppedAndRotatedEdges(const IntRect& image) const
{
    const Vector2<float> size(image.Size());
    const Vector2<float> topLeft(left * size.x, top * -size.y);
    const Vector2<float> bottomRight(right * size.x, bottom * -size.y);

    Vector2<float> bottomLeft(topLeft.x, bottomRight.y);
    Vector2<float> topRight(bottomRight.x, topLeft.y);
    if (angle != 0) {
        const Vector2<float> down(std::sin(angle * kRadiansPerDegree), -std::cos(angle * kRadiansPerDegree));
        // The diagonal's projection on the unit vector `down` is the left side. Taking it from one
        // corner and adding it to the opposite one closes the rectangle at any angle.
        const Vector2<float> leftSide = down * (bottomRight - topLeft).Dot(down);
        bottomLeft = topLeft + leftSide;
        topRight = bottomRight - leftSide;
    }
    return {EdgeBetween(topLeft, topRight), EdgeBetween(bottomLeft, bottomRight), EdgeBetween(topLeft, bottomLeft),
            EdgeBetween(topRight, bottomRight)};
}

Vector2<float> CropAndRotationParameters::getCenter(const IntRect& image) const
{
    const Vector2<float> size(image.Size());
    // The middle of the diagonal is the centre whatever the angle, so the angle plays no part.
    return {(right * size.x + left * size.x) * 0.5F, (bottom * size.y + top * size.y) * -0.5F};
}

Vector2<float> CropAndRotationParameters::getWidthAndHeightinImageCoordinates(const IntRect& image) const
{
    const CroppedAndRotatedEdges edges = getCroppedAndRotatedEdges(image);
    // Lengths carry no sign, so reversed corners give the same size as ordered ones.
    return {edges.top.end, edges.left.end};
}

IntRect CropAndRotationParameters::getFinalRect(const IntRect& image) const
{
    const Vector2<float> size = getWidthAndHeightinImageCoordinates(image);
    return {0, 0, RoundToInt(size.x), RoundToInt(size.y)};
}
