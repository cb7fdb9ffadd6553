/*
 * Works out which way a raw picture must be turned, whether it is mirrored, and how large its
 * visible part is before the turn. Resolve takes the size from the headers, then weighs the file's
 * flip, the library's EXIF code and the portrait hint. Nothing is kept between calls.
 */
#include "raw/develop/RawGeometry.h"

#include <numbers>

namespace {

using enum RawOrientation;

// The mirrored EXIF codes 2, 4, 5 and 7 give nothing, so the file's own flip decides.
std::optional<RawOrientation> OrientationFromExif(int code)
{
    switch (code) {
    case 1:
        return Upright;
    case 3:
        return HalfTurn;
    case 6:
        return Clockwise;
    case 8:
        return CounterClockwise;
    default:
        return std::nullopt;
    }
}

RawOrientation ResolveOrientation(RawOrientation ofFile, std::optional<RawOrientation> ofLibrary, PortraitHint hint)
{
    if (hint == PortraitHint::Landscape) {
        // A quarter turn contradicts the hint: the library's yields to the file's, and the file's
        // ends as Upright.
        const RawOrientation stated = ofLibrary && !IsQuarterTurn(*ofLibrary) ? *ofLibrary : ofFile;
        return stated == HalfTurn ? HalfTurn : Upright;
    }
    // Upright from the library does not overrule a turn that the file states.
    const RawOrientation stated = ofLibrary && ofLibrary != Upright ? *ofLibrary : ofFile;
    return hint == PortraitHint::Portrait && !IsQuarterTurn(stated) ? CounterClockwise : stated;
}

} // namespace

RawOrientation OrientationFromFlip(int flip)
{
    // Values above 7 are degrees: 450 becomes 90, Clockwise.
    switch (flip > 7 ? flip % 360 : flip) {
    case 2:
    case 3:
    case 180:
        return HalfTurn;
    case 6:
    case 7:
    case 90:
        return Clockwise;
    case 4:
    case 5:
    case 270:
        return CounterClockwise;
    default:
        return Upright;
    }
}

bool IsMirroredFlip(int flip)
{
    // Each of the three bits is one reflection, so an odd number mirrors: 4 does, 6 (4 + 2) only
    // turns.
    return flip == 1 || flip == 2 || flip == 4 || flip == 7;
}

RawGeometry RawGeometry::Resolve(const RawFileInfo& info, PortraitHint hint, int exifOrientation)
{
    RawGeometry geometry;
    geometry.heightDoubled = info.CameraKey().find("Nikon D1X") != std::string::npos;
    const Vector2<int> available = info.rawSize - info.margins;
    geometry.visibleSize = {std::min(available.x, info.size.x),
                            std::min(available.y, info.size.y) * (geometry.heightDoubled ? 2 : 1)};
    if (info.fujiWidth != 0)
        geometry.visibleSize = FujiUprightSize(info.fujiWidth, info.size.y);

    // The hint's reasoning holds only for a sensor that is wider than tall.
    const bool landscapeSensor = geometry.visibleSize.x > geometry.visibleSize.y;
    const RawOrientation ofFile = OrientationFromFlip(info.flip);
    geometry.orientation = ResolveOrientation(ofFile, OrientationFromExif(exifOrientation),
                                              landscapeSensor ? hint : PortraitHint::Undecided);
    // The library knows only turns: the file's mirror holds while its turn does.
    geometry.mirrored = IsMirroredFlip(info.flip) && geometry.orientation == ofFile;
    return geometry;
}

Vector2<int> FujiUprightSize(int fujiWidth, int gridHeight)
{
    // Grid steps run diagonally, so a fujiWidth of 1000 in a grid 2500 high gives 1414 x 2121,
    // fractions dropped.
    constexpr float kDiagonalStep = std::numbers::sqrt2_v<float> / 2;
    return {static_cast<int>(static_cast<float>(fujiWidth) / kDiagonalStep),
            static_cast<int>(static_cast<float>(gridHeight - fujiWidth) / kDiagonalStep)};
}
